// The export's target file. The export is written under a temporary name
// beside the target (the target's name followed by ".tmp", or ".1.tmp",
// ".2.tmp" ... when a file of that name is there: never a file this export
// did not make) and put in the target's place only once it is whole, flushed
// and closed: an export that fails leaves the target as it was (absent, or
// the earlier file), never a file that starts like an export and passes for
// a whole one. The temporary file is removed on every other path, also when
// the object goes unused, and by the system when the process is killed
// while writing it (it is marked for deletion until it is closed whole).
#pragma once

#include <windows.h>

#include <string>

#include "Win32Handles.h"

namespace vantrel {

// The calls that end the writing of the file: the system's own, unless a
// test stands in for them.
struct ExportFileCalls {
    BOOL(WINAPI* flush)(HANDLE) = &::FlushFileBuffers;
    BOOL(WINAPI* close)(HANDLE) = &::CloseHandle;
};

class ExportTarget {
public:
    explicit ExportTarget(std::wstring path);
    ~ExportTarget();
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;

    // 0 once the temporary file is open for writing, else the error that
    // keeps the target from being replaced (ERROR_SHARING_VIOLATION while
    // another program holds it) or the temporary file from being made.
    [[nodiscard]] DWORD Open();
    HANDLE File() const noexcept { return m_file.get(); }
    // Flushes and closes the temporary file, which is kept only when the
    // flush succeeded; false when either failed (a write the system had
    // cached may fail only then).
    [[nodiscard]] bool Close(const ExportFileCalls& calls);
    // Puts the closed temporary file in the target's place: 0, or the error
    // of the move.
    [[nodiscard]] DWORD Replace();

private:
    DWORD CreateTemporary();
    bool MarkForDeletion(bool remove) const;

    std::wstring m_path;
    std::wstring m_temporary;
    torva::UniqueFile m_file;
    bool m_created = false; // the temporary file exists and is ours to remove
    bool m_marked = false;  // the open temporary file goes when its handle is closed
};

} // namespace vantrel
