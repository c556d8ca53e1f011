// Test support: whether a text lies anywhere in the test process's writable
// private memory, live or freed (heap blocks, stacks), so a test can show
// that the code under test wiped every copy of a secret it made. The text is
// held masked and looked for by a second process (see MemoryScanner.h), so
// looking for it never puts it in this process's memory or registers.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>
#include <vector>

class MaskedText {
public:
    // The UTF-16 bytes of the pieces, joined. Give the text in pieces that
    // the program does not hold joined, so that its literals are no copy.
    explicit MaskedText(std::initializer_list<std::wstring_view> pieces);
    // Searches every committed private read-write region but the two where
    // Wine saves the calling thread's registers (see MemoryScanner.cpp).
    // Throws std::runtime_error when the scanner cannot be started or stops
    // answering: a search that did not run is neither a yes nor a no.
    bool FoundInMemory() const;

private:
    std::vector<BYTE> m_masked;
};
