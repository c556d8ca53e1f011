// What a test process and masked_text_scanner say to each other over the
// scanner's standard input and output. The test process sends records, each a
// header and its bytes; the text looked for travels masked, the memory to
// look in as it lies in the test process. At the end of a search the scanner
// answers one byte.
#pragma once

#include <cstdint>

namespace torva::test::scan {

// Every byte of a text looked for is held and sent XORed with this, so the
// test process never holds the text itself.
constexpr std::uint8_t kMask = 0x5A;

enum class RecordKind : std::uint32_t {
    Pattern = 1, // `length` masked bytes: a search for them starts
    Region = 2,  // no bytes: a region of memory starts; no match spans two
    Bytes = 3,   // `length` bytes of the current region, following the last
    End = 4,     // no bytes: the search ends and the scanner answers
};

struct RecordHeader {
    std::uint32_t kind;
    std::uint32_t length;
};
static_assert(sizeof(RecordHeader) == 8, "the header has no padding");

// The most bytes a Pattern record and a Bytes record carry.
constexpr std::uint32_t kMaxPattern = 4096;
constexpr std::uint32_t kMaxBytes = 64 * 1024;

// The answer to End.
constexpr std::uint8_t kNotFound = 0;
constexpr std::uint8_t kFound = 1;

} // namespace torva::test::scan
