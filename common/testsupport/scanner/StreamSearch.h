// Looks for one byte string in a stream of memory regions, each of which
// comes in pieces of any size: a match may span the pieces of one region,
// never two regions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torva::test::scan {

class StreamSearch {
public:
    explicit StreamSearch(std::vector<std::uint8_t> pattern);

    void StartRegion() { m_window.clear(); }
    void Feed(const std::uint8_t* bytes, std::size_t size);
    bool Found() const { return m_found; }

private:
    std::vector<std::uint8_t> m_pattern;
    // The last bytes of the region so far that a match could still start in.
    std::vector<std::uint8_t> m_window;
    bool m_found = false;
};

} // namespace torva::test::scan
