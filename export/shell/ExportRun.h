// The body of the export worker without its windows: authenticate, write the
// version line and the sections of the checked items, and put the file in
// the target's place once it is whole (ExportTarget.h). The worker thread runs
// it and tells the progress dialog of the outcome.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ExportBatch.h"
#include "ExportTarget.h"

namespace vantrel {

enum class ExportOutcome {
    Done,             // every section written and the file in place ("成功"; "警告" when
                      // stored secrets that could not be read are missing from it)
    AuthRefused,      // nothing created; the worker ends with -1
    NoItems,          // failure code 2; nothing created
    SharingViolation, // 22096; the target as it was
    CreateFailed,     // 22098; the target as it was
    WriteFailed,      // a writer, the encoder or the file failed; the target as it was
    TextNotWritable,  // 22106: a field holds a character the code page cannot hold;
                      // the target as it was
};

struct ExportRequest {
    std::wstring path;
    std::vector<SectionWrite> sections; // one per checked item, in tree order
    // Answers 0 when the user is authenticated (case 1, export).
    std::function<int()> authenticate;
    std::function<void(size_t)> progress; // after each section, may be empty
    std::function<void()> started;        // after authentication, may be empty
    ExportFileCalls file;
};

// The field that ended an export with TextNotWritable.
struct UnwritableText {
    std::wstring item;  // as the tree shows it, down to the control or slot
    std::wstring field; // the field's name in the record
};

// The store's export passphrase is wiped when the run ends, whatever the
// outcome: it is needed only while the sections are sealed. unwritable (may
// be null) receives the field of a TextNotWritable outcome.
ExportOutcome RunExport(CExportStore& store, const ExportRequest& request,
                        UnwritableText* unwritable = nullptr);

// The string id shown for an outcome that failed at creation (0 otherwise).
unsigned CreateErrorMessageId(ExportOutcome outcome);

// The message that names the field which could not be written (22106).
std::wstring UnwritableTextMessage(const UnwritableText& text);

} // namespace vantrel
