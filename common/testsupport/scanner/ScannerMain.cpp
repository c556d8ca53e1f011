// masked_text_scanner: looks for a masked text in the memory a test process
// sends it (see MemoryScanFormat.h and MemoryScanner.h), on its standard
// input and output. Test-only, never installed. It ends when its input
// breaks, which is when the test process that started it ends.
#include <windows.h>

#include <optional>
#include <vector>

#include "../MemoryScanFormat.h"
#include "StreamSearch.h"

namespace {

using namespace torva::test::scan;

bool ReadAll(HANDLE in, void* bytes, DWORD length) {
    auto* at = static_cast<BYTE*>(bytes);
    while (length > 0) {
        DWORD read = 0;
        if (!::ReadFile(in, at, length, &read, nullptr) || read == 0) return false;
        at += read;
        length -= read;
    }
    return true;
}

} // namespace

int wmain() {
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    std::vector<BYTE> buffer(kMaxBytes);
    std::optional<StreamSearch> search;
    for (;;) {
        RecordHeader header{};
        if (!ReadAll(in, &header, sizeof header)) return 0;
        switch (static_cast<RecordKind>(header.kind)) {
        case RecordKind::Pattern: {
            if (header.length > kMaxPattern || !ReadAll(in, buffer.data(), header.length)) return 1;
            std::vector<BYTE> pattern(buffer.begin(), buffer.begin() + header.length);
            for (BYTE& b : pattern)
                b ^= kMask;
            search.emplace(std::move(pattern));
            break;
        }
        case RecordKind::Region:
            if (search) search->StartRegion();
            break;
        case RecordKind::Bytes:
            if (header.length > kMaxBytes || !ReadAll(in, buffer.data(), header.length)) return 1;
            if (search) search->Feed(buffer.data(), header.length);
            break;
        case RecordKind::End: {
            const BYTE answer = search && search->Found() ? kFound : kNotFound;
            search.reset();
            DWORD written = 0;
            if (!::WriteFile(out, &answer, 1, &written, nullptr) || written != 1) return 1;
            break;
        }
        default:
            return 1;
        }
    }
}
