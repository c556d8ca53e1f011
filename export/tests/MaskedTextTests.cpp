// The memory search of the secret tests: it finds a copy that was left
// behind, and no text that code only held in registers. Kept in this program,
// whose scanner runs anyway: where 32-bit programs run emulated, each further
// process costs a minute or more to start.
#include <windows.h>

#include "testsupport/MaskedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Joins the pieces into the block's chars from `at` on.
void Write(wchar_t* at, std::initializer_list<std::wstring_view> pieces) {
    for (std::wstring_view piece : pieces)
        at = std::copy(piece.begin(), piece.end(), at);
}

// Loads 32 bytes into the first two vector registers and leaves them there,
// as a copy loop leaves the last blocks it moved.
__attribute__((noinline, target("sse2"))) void LeaveInRegisters(const wchar_t* bytes) {
    asm volatile("movdqu (%0), %%xmm0\n\tmovdqu 16(%0), %%xmm1"
                 :
                 : "r"(bytes)
                 : "xmm0", "xmm1", "memory");
}

} // namespace

TEST(MaskedText, FindsATextFreedWithoutWiping) {
    const std::initializer_list<std::wstring_view> pieces = {L"Left", L"Behind", L"#5150"};
    const MaskedText leftBehind(pieces);
    EXPECT_FALSE(leftBehind.FoundInMemory());
    // A heap of its own: nothing else reuses the freed block, and destroying
    // the heap gives its memory back.
    const HANDLE heap = ::HeapCreate(0, 0, 0);
    ASSERT_NE(heap, nullptr);
    auto* block = static_cast<wchar_t*>(::HeapAlloc(heap, 0, 512));
    if (block) {
        // Past the start of the block, which the heap reuses for its links.
        Write(block + 128, pieces);
        ::HeapFree(heap, 0, block);
    }
    EXPECT_TRUE(leftBehind.FoundInMemory());
    ::HeapDestroy(heap);
    EXPECT_FALSE(leftBehind.FoundInMemory());
}

TEST(MaskedText, ATextHeldOnlyInRegistersIsNoCopy) {
    const std::initializer_list<std::wstring_view> pieces = {L"Regi", L"sters", L"#0425"};
    const MaskedText inRegisters(pieces);
    wchar_t block[16] = {};
    Write(block, pieces);
    LeaveInRegisters(block);
    std::fill(std::begin(block), std::end(block), L'\0');
    asm volatile("" : : "r"(block) : "memory"); // the wipe is done, not dropped
    EXPECT_FALSE(inRegisters.FoundInMemory());
}
