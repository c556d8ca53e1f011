#include "ExportTarget.h"

namespace vantrel {

ExportTarget::ExportTarget(std::wstring path)
    : m_path(std::move(path)), m_temporary(m_path + L".tmp") {}

ExportTarget::~ExportTarget() {
    m_file.reset();
    // Without a passphrase the file holds clear secrets: none is left behind.
    if (m_created) ::DeleteFileW(m_temporary.c_str());
}

DWORD ExportTarget::Open() {
    // The target is tried as the export would replace it before anything is
    // written, so that a file another program holds, a read-only file or a
    // folder of that name is told at once; a target not there yet is fine.
    torva::UniqueFile target(::CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return error;
    }
    target.reset();
    m_file.reset(::CreateFileW(m_temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_file) return ::GetLastError();
    m_created = true;
    return 0;
}

bool ExportTarget::Close(const ExportFileCalls& calls) {
    if (!m_file) return false;
    const bool flushed = calls.flush(m_file.get()) != FALSE;
    // The handle is gone whether the close succeeded or not.
    const bool closed = calls.close(m_file.release()) != FALSE;
    return flushed && closed;
}

DWORD ExportTarget::Replace() {
    if (!m_created || m_file) return ERROR_INVALID_HANDLE;
    if (!::MoveFileExW(m_temporary.c_str(), m_path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return ::GetLastError();
    }
    m_created = false;
    return 0;
}

} // namespace vantrel
