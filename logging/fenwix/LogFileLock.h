// The machine-wide lock on one log file: a named mutex whose name comes from
// the file's path, so that every process appending to the same daily log
// takes the same lock. Appends from several processes are not atomic on every
// file system Windows programs run on (under Wine two appenders may both
// write at what each took for the end), so opening and writing the file
// happen only while this lock is held.
#pragma once

#include "Win32Handles.h"

#include <optional>
#include <string>

namespace torva::fenwix {

class LogFileLock {
public:
    // Creates or opens the path's mutex and waits up to timeoutMs for it.
    // held() is false when the mutex cannot be had or the wait timed out; the
    // caller then drops its line. A mutex left by a writer that died holding
    // it is taken over: that writer's line may end torn, the next ones are
    // whole.
    LogFileLock(const std::wstring& path, DWORD timeoutMs);
    LogFileLock(const LogFileLock&) = delete;
    LogFileLock& operator=(const LogFileLock&) = delete;

    bool held() const noexcept { return m_held.has_value(); }

    // "Global\FENWIX_FILE_" and a hash of the path in upper case: the file
    // system ignores case, and a mutex name may hold no backslash. A hash
    // collision only makes two files share a lock.
    static std::wstring NameFor(const std::wstring& path);

private:
    UniqueHandle m_mutex;
    // Declared last: released before the handle closes.
    std::optional<MutexLock> m_held;
};

} // namespace torva::fenwix
