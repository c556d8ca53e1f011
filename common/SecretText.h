// Clear secrets (passwords, passphrases, clear field data) and the one way
// every component wipes them: their memory is overwritten with zeros before
// it is freed or replaced, so that no copy outlives its use in the process's
// heap. Shared by the add-in, the relay and the export.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Zeros the whole block a string or vector holds, its spare capacity
// included (a longer text held before may still lie there), and leaves it
// empty. The block itself is kept; freeing it afterwards frees only zeros.
template <typename Char, typename Traits, typename Alloc>
void SecureWipe(std::basic_string<Char, Traits, Alloc>& text) noexcept {
    ::SecureZeroMemory(text.data(), (text.capacity() + 1) * sizeof(Char));
    text.clear();
}
template <typename T, typename Alloc> void SecureWipe(std::vector<T, Alloc>& bytes) noexcept {
    if (bytes.capacity() != 0) ::SecureZeroMemory(bytes.data(), bytes.capacity() * sizeof(T));
    bytes.clear();
}

// Wipes a string or vector however the scope is left: for a clear copy that
// a function makes and frees on its way out (a reply, a decrypted text).
template <typename Held> class WipeOnExit {
public:
    explicit WipeOnExit(Held& held) noexcept : m_held(held) {}
    ~WipeOnExit() { SecureWipe(m_held); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    Held& m_held;
};

// The same for a block owned elsewhere (a reused request buffer).
class WipeBlockOnExit {
public:
    WipeBlockOnExit(void* block, size_t bytes) noexcept : m_block(block), m_bytes(bytes) {}
    ~WipeBlockOnExit() {
        if (m_block) ::SecureZeroMemory(m_block, m_bytes);
    }
    WipeBlockOnExit(const WipeBlockOnExit&) = delete;
    WipeBlockOnExit& operator=(const WipeBlockOnExit&) = delete;

private:
    void* m_block;
    size_t m_bytes;
};

template <typename T> class WipedVector {
public:
    WipedVector() = default;
    explicit WipedVector(size_t count, T fill = T()) : m_data(count, fill) {}
    WipedVector(const T* data, size_t count) : m_data(data, data + count) {}
    ~WipedVector() { Wipe(); }
    WipedVector(const WipedVector& other) : m_data(other.m_data) {}
    WipedVector& operator=(const WipedVector& other) {
        if (this != &other) {
            Wipe();
            m_data = other.m_data;
        }
        return *this;
    }
    WipedVector(WipedVector&& other) noexcept : m_data(std::move(other.m_data)) {}
    WipedVector& operator=(WipedVector&& other) noexcept {
        if (this != &other) {
            Wipe();
            m_data = std::move(other.m_data);
        }
        return *this;
    }

    T* data() noexcept { return m_data.data(); }
    const T* data() const noexcept { return m_data.data(); }
    size_t size() const noexcept { return m_data.size(); }
    bool empty() const noexcept { return m_data.empty(); }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    // Growing may move the data: the old block is wiped first.
    void Append(const T* data, size_t count) {
        if (m_data.size() + count > m_data.capacity()) {
            std::vector<T> grown;
            grown.reserve((m_data.size() + count) * 2);
            grown.assign(m_data.begin(), m_data.end());
            Wipe();
            m_data.swap(grown);
        }
        m_data.insert(m_data.end(), data, data + count);
    }
    void Clear() {
        Wipe();
        m_data.clear();
    }

private:
    void Wipe() noexcept {
        if (!m_data.empty()) ::SecureZeroMemory(m_data.data(), m_data.capacity() * sizeof(T));
    }
    std::vector<T> m_data;
};

using SecretBytes = WipedVector<BYTE>;

// A clear UTF-16 text (a passphrase, a decrypted password).
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(const std::wstring& text) : m_chars(text.data(), text.size()) {}
    SecretText(const wchar_t* text, size_t length) : m_chars(text, length) {}

    const wchar_t* data() const noexcept { return m_chars.empty() ? L"" : m_chars.data(); }
    size_t size() const noexcept { return m_chars.size(); }
    bool empty() const noexcept { return m_chars.empty(); }

private:
    WipedVector<wchar_t> m_chars;
};
