#include "NumberedLines.h"

#include <string>

namespace torva::fenwix::testing {

void WriteNumberedLines(FenwixLogger& logger, int writer, int count, int* written) {
    for (int i = 0; i < count; ++i) {
        const std::wstring fill(static_cast<std::size_t>(50 + (i * 37 + writer * 11) % 800), L'x');
        *written += logger.WriteLog(1, L".\\T.cpp", writer, L"thread %d line %d len %d %s", writer,
                                    i, static_cast<int>(fill.size()), fill.c_str());
    }
}

} // namespace torva::fenwix::testing
