#include "COstravoSettings.h"

#include "RegistryText.h"
#include "Win32Handles.h"

#include <algorithm>

namespace ostravo {
namespace {

std::wstring TrimSeparators(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

} // namespace

COstravoSettings::COstravoSettings()
    : m_pipePath(std::wstring(L"\\\\.\\pipe\\") + kDefaultPipeName),
      m_retryCount(kDefaultRetryCount), m_retryTimer(kDefaultRetryTimer) {}

void COstravoSettings::Load(const std::wstring& programFolder) {
    LoadFrom(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY, programFolder);
}

void COstravoSettings::LoadFrom(HKEY root, const wchar_t* subKey, REGSAM view,
                                const std::wstring& programFolder) {
    *this = COstravoSettings();
    torva::UniqueRegKey key;
    const bool open =
        ::RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE | view, key.put()) == ERROR_SUCCESS;

    std::wstring text;
    if (open && RegistryText::Read(key.get(), L"PipeName", kMaxText, text) && !text.empty()) {
        SetPipeName(text);
    }
    DWORD count = 0, timer = 0; // 0: the default
    if (open) {
        (void)RegistryText::ReadDword(key.get(), L"RetryCount", count);
        (void)RegistryText::ReadDword(key.get(), L"RetryTimer", timer);
    }
    SetRetry(count, timer);
    if (open && RegistryText::Read(key.get(), L"DbPath", kMaxText, text)) {
        m_dbPath = TrimSeparators(text);
    }
    if (m_dbPath.empty()) {
        m_dbPath = TrimSeparators(programFolder) + L"\\Storage";
        if (m_dbPath.size() > kMaxText) m_dbPath.clear(); // sent nowhere: no folder fits
    }
}

void COstravoSettings::SetPipeName(const std::wstring& name) {
    m_pipePath = L"\\\\.\\pipe\\" + name;
}

void COstravoSettings::SetRetry(DWORD count, DWORD timerMs) noexcept {
    // A count or timer of 0 would give no wait at all: every reply, however
    // quick, would count as none and every database would show damaged.
    m_retryCount = count != 0 ? count : kDefaultRetryCount;
    m_retryTimer = timerMs != 0 ? std::min(timerMs, kMaxRetryTimer) : kDefaultRetryTimer;
    BoundRetryCount();
}

void COstravoSettings::BoundRetryCount() noexcept {
    // The timer is at least 1 ms here, so the count stays at least 1.
    m_retryCount = std::min(m_retryCount, kMaxReplyWaitMs / m_retryTimer);
}

void COstravoSettings::SetDbPath(const std::wstring& path) {
    m_dbPath = TrimSeparators(path);
}

} // namespace ostravo
