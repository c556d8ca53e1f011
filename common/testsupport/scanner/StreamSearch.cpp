#include "StreamSearch.h"

#include <algorithm>
#include <functional>

namespace torva::test::scan {

StreamSearch::StreamSearch(std::vector<std::uint8_t> pattern) : m_pattern(std::move(pattern)) {}

void StreamSearch::Feed(const std::uint8_t* bytes, std::size_t size) {
    if (m_found || m_pattern.empty()) return;
    m_window.insert(m_window.end(), bytes, bytes + size);
    const std::boyer_moore_horspool_searcher searcher(m_pattern.begin(), m_pattern.end());
    if (std::search(m_window.begin(), m_window.end(), searcher) != m_window.end()) {
        m_found = true;
        return;
    }
    const std::size_t keep = std::min(m_window.size(), m_pattern.size() - 1);
    m_window.erase(m_window.begin(), m_window.end() - static_cast<std::ptrdiff_t>(keep));
}

} // namespace torva::test::scan
