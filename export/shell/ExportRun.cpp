#include "ExportRun.h"

#include "FormLabels.h"
#include "ResourceStrings.h"

namespace vantrel {

namespace {

ExportOutcome RunExportSteps(const CExportStore& store, const ExportRequest& request,
                             UnwritableText* unwritable);

ExportOutcome TargetErrorOutcome(DWORD error) {
    return error == ERROR_SHARING_VIOLATION ? ExportOutcome::SharingViolation
                                            : ExportOutcome::CreateFailed;
}

} // namespace

ExportOutcome RunExport(CExportStore& store, const ExportRequest& request,
                        UnwritableText* unwritable) {
    const ExportOutcome outcome = RunExportSteps(store, request, unwritable);
    store.SetExportPassphrase(std::wstring());
    return outcome;
}

namespace {

ExportOutcome RunExportSteps(const CExportStore& store, const ExportRequest& request,
                             UnwritableText* unwritable) {
    // Authentication comes before anything touches the target, so a refused
    // user leaves an existing file as it was.
    if (!request.authenticate || request.authenticate() != 0) return ExportOutcome::AuthRefused;
    if (request.started) request.started();
    if (request.sections.empty()) return ExportOutcome::NoItems;

    // From here every return but the last leaves the target as it was.
    ExportTarget target(request.path);
    if (const DWORD error = target.Open()) return TargetErrorOutcome(error);

    ExportSink sink(target.File());
    {
        CExportWriter writer(store, sink);
        // A version line that cannot be written is a failed export, never a
        // success with an unreadable file.
        if (writer.WriteVersionLine() != WriteResult::Written) return ExportOutcome::WriteFailed;
    }
    // Nothing from a writer (a policy of -1, no filled slot) is no failure;
    // Failed from a writer or the encoder ends the export as failed.
    const BatchOutcome outcome = WriteSections(store, sink, request.sections, request.progress);
    if (outcome.result == WriteResult::Failed) {
        const WriteFault& fault = outcome.fault;
        if (fault.status != EncodeStatus::Unconvertible) return ExportOutcome::WriteFailed;
        if (unwritable) {
            unwritable->item = fault.part.empty() ? fault.item : fault.item + L" > " + fault.part;
            unwritable->field = fault.field;
        }
        return ExportOutcome::TextNotWritable;
    }
    if (!target.Close(request.file)) return ExportOutcome::WriteFailed;
    if (const DWORD error = target.Replace()) return TargetErrorOutcome(error);
    return ExportOutcome::Done;
}

} // namespace

unsigned CreateErrorMessageId(ExportOutcome outcome) {
    switch (outcome) {
    case ExportOutcome::SharingViolation:
        return 22096;
    case ExportOutcome::CreateFailed:
        return 22098;
    default:
        return 0;
    }
}

std::wstring UnwritableTextMessage(const UnwritableText& text) {
    return FillFormat(GetResourceString(22106), {text.item, text.field});
}

} // namespace vantrel
