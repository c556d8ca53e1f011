// The other process of the multi-process write test: a logger on the test's
// machine description (log folder from the command line, level 3, the fake
// clock's date) that writes numbered lines once the test opens the gate.
//
// fenwix_test_writer <folder\> <gate event> <ready semaphore> <writer> <count>
// Exit code: the number of lines not written (0: every call answered 1);
// 100 when the arguments or the gate are wrong.
#include "FakeLogClock.h"
#include "FakeLogEnvironment.h"
#include "FenwixLogger.h"
#include "NumberedLines.h"
#include "Win32Handles.h"

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    using namespace torva::fenwix::testing;
    constexpr int kBadStart = 100;
    if (argc != 6) return kBadStart;
    torva::UniqueHandle gate(::OpenEventW(SYNCHRONIZE, FALSE, argv[2]));
    torva::UniqueHandle ready(::OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, argv[3]));
    if (!gate || !ready) return kBadStart;

    FakeLogEnvironment env;
    env.knownFolder = argv[1];
    env.settings[L"LogLevel"] = 3;
    FakeLogClock clock;
    torva::fenwix::FenwixLogger logger(env, clock);
    logger.Attach();
    (void)logger.Initialize();

    if (!::ReleaseSemaphore(ready.get(), 1, nullptr)) return kBadStart;
    if (::WaitForSingleObject(gate.get(), 60000) != WAIT_OBJECT_0) return kBadStart;
    const int count = static_cast<int>(std::wcstol(argv[5], nullptr, 10));
    int written = 0;
    WriteNumberedLines(logger, static_cast<int>(std::wcstol(argv[4], nullptr, 10)), count,
                       &written);
    return count - written;
}
