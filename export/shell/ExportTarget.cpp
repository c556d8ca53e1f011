#include "ExportTarget.h"

namespace vantrel {

namespace {

// The names tried beside the target before the export gives up.
constexpr int kTemporaryNames = 100;

std::wstring TemporaryName(const std::wstring& path, int number) {
    return number == 0 ? path + L".tmp" : path + L"." + std::to_wstring(number) + L".tmp";
}

} // namespace

ExportTarget::ExportTarget(std::wstring path) : m_path(std::move(path)) {}

ExportTarget::~ExportTarget() {
    // Without a passphrase the file holds clear secrets: none is left behind.
    // An open file marked for deletion goes with its handle.
    m_file.reset();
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
    if (const DWORD error = CreateTemporary()) return error;
    m_created = true;
    // Marked from the start, the file goes with the process if it is killed
    // before the export is whole. A system that cannot mark it still removes
    // it on every path this program sees.
    m_marked = MarkForDeletion(true);
    return 0;
}

DWORD ExportTarget::CreateTemporary() {
    // Only a name that is free is taken, and only as a new file: a file of
    // that name (the user's own, or one left by a run that was killed where
    // the system could not remove it) is never opened.
    for (int number = 0; number < kTemporaryNames; ++number) {
        const std::wstring name = TemporaryName(m_path, number);
        if (::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        m_file.reset(::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (m_file) {
            m_temporary = name;
            return 0;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
    }
    return ERROR_FILE_EXISTS;
}

bool ExportTarget::MarkForDeletion(bool remove) const {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(m_file.get(), FileDispositionInfo, &disposition,
                                        sizeof disposition) != FALSE;
}

bool ExportTarget::Close(const ExportFileCalls& calls) {
    if (!m_file) return false;
    const bool flushed = calls.flush(m_file.get()) != FALSE;
    // A whole file is kept past its close; one whose flush failed goes.
    const bool kept = flushed && (!m_marked || MarkForDeletion(false));
    // The handle is gone whether the close succeeded or not.
    const bool closed = calls.close(m_file.release()) != FALSE;
    return kept && closed;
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
