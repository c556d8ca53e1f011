#include "LogFileLock.h"

#include "LogFormat.h"

#include <cstdint>
#include <cwchar>
#include <iterator>

namespace torva::fenwix {
namespace {

std::wstring UpperCase(const std::wstring& text) {
    std::wstring upper(text);
    if (!upper.empty())
        ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(),
                        static_cast<int>(text.size()), upper.data(), static_cast<int>(upper.size()),
                        nullptr, nullptr, 0);
    return upper;
}

} // namespace

std::wstring LogFileLock::NameFor(const std::wstring& path) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the UTF-16 units
    for (const wchar_t c : UpperCase(path)) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t name[kMaxLockNameChars + 1] = {};
    std::swprintf(name, std::size(name), kFileLockNameFormat, kFilePrefix,
                  static_cast<unsigned long long>(hash));
    return name;
}

LogFileLock::LogFileLock(const std::wstring& path, DWORD timeoutMs) {
    // Global: the writers of one file may run in different sessions. No DACL,
    // and only SYNCHRONIZE asked for (enough to wait and release): processes
    // of other accounts, and low-integrity browser processes that meet a
    // mutex a medium-integrity one created, share it.
    SECURITY_DESCRIPTOR descriptor;
    if (!::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE))
        return;
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, FALSE};
    const std::wstring name = NameFor(path);
    m_mutex.reset(::CreateMutexExW(&attributes, name.c_str(), 0, SYNCHRONIZE));
    // A process without the right to create global objects (a standard user's,
    // when no other writer made the mutex yet) still serialises with the
    // writers of its own session.
    if (!m_mutex && ::GetLastError() == ERROR_ACCESS_DENIED) {
        const std::wstring local = name.substr(name.find(L'\\') + 1);
        m_mutex.reset(::CreateMutexExW(&attributes, local.c_str(), 0, SYNCHRONIZE));
    }
    if (!m_mutex) return;
    const DWORD waited = ::WaitForSingleObject(m_mutex.get(), timeoutMs);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) m_held.emplace(m_mutex.get());
}

} // namespace torva::fenwix
