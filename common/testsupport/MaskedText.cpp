#include "MaskedText.h"

#include "MemoryScanFormat.h"
#include "MemoryScanner.h"

using torva::test::scan::kMask;

MaskedText::MaskedText(std::initializer_list<std::wstring_view> pieces) {
    for (std::wstring_view piece : pieces) {
        for (wchar_t c : piece) {
            m_masked.push_back(static_cast<BYTE>((c & 0xFF) ^ kMask));
            m_masked.push_back(static_cast<BYTE>((c >> 8) ^ kMask));
        }
    }
}

bool MaskedText::FoundInMemory() const {
    if (m_masked.empty()) return false;
    return torva::test::MemoryScanner::OfThisProcess().Find(m_masked);
}
