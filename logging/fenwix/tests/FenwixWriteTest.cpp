// Writing lines: date roll-over, the caller's last-error code, the lock, and
// many threads and processes at once.
#include "LogFileLock.h"
#include "LogLock.h"
#include "LoggerFixture.h"
#include "NumberedLines.h"
#include "ProgramFolder.h"

#include <regex>
#include <thread>

namespace torva::fenwix::testing {
namespace {

class FenwixWriteTest : public LoggerFixture {
protected:
    FenwixWriteTest() { env.settings[L"LogLevel"] = 3; }
};

TEST_F(FenwixWriteTest, FirstLineAfterMidnightGoesToANewFile) {
    clock.Set(LocalTimeOf(2009, 1, 31, 23, 59, 59));
    ASSERT_EQ(logger.WriteLog(1, L".\\a.cpp", 1, L"before"), 1);
    clock.Set(LocalTimeOf(2009, 2, 1, 0, 0, 1));
    ASSERT_EQ(logger.WriteLog(1, L".\\a.cpp", 2, L"after"), 1);
    ASSERT_EQ(logger.WriteLog(1, L".\\a.cpp", 3, L"later"), 1);
    const auto january = ReadLines(Known(L"FENWIX_20090131_app.log"));
    const auto february = ReadLines(Known(L"FENWIX_20090201_app.log"));
    ASSERT_EQ(january.size(), 1u);
    ASSERT_EQ(february.size(), 2u);
    EXPECT_NE(january[0].find("before"), std::string::npos);
    EXPECT_NE(february[0].find("[2009/02/01, 00:00:01"), std::string::npos);
}

TEST_F(FenwixWriteTest, RollOverSweepsWithThirtyDaysWhateverIsConfigured) {
    env.settings[L"LogDeleteOldDays"] = 10;
    Touch(Known(L"FENWIX_20090105_app.log"));
    Touch(Known(L"FENWIX_20090112_app.log"));
    clock.Set(LocalTimeOf(2009, 1, 20, 9, 0, 0));
    ASSERT_EQ(logger.WriteLog(1, L".\\a.cpp", 1, L"day one"), 1);
    EXPECT_FALSE(Exists(Known(L"FENWIX_20090105_app.log")));
    EXPECT_TRUE(Exists(Known(L"FENWIX_20090112_app.log")));

    // Thirteen days old at the roll-over: gone with 10 days, kept with 30.
    Touch(Known(L"FENWIX_20081201_app.log"));
    clock.Set(LocalTimeOf(2009, 1, 25, 9, 0, 0));
    EXPECT_EQ(logger.Initialize(), 0);
    EXPECT_TRUE(Exists(Known(L"FENWIX_20090112_app.log")));
    EXPECT_FALSE(Exists(Known(L"FENWIX_20081201_app.log")));
    EXPECT_EQ(logger.Initialize(), 0);
}

TEST_F(FenwixWriteTest, CallersLastErrorIsKeptOnEveryPath) {
    ::SetLastError(4321);
    ASSERT_EQ(logger.WriteLog(1, L".\\a.cpp", 1, L"written"), 1);
    EXPECT_EQ(::GetLastError(), 4321u);
    ::SetLastError(4322);
    ASSERT_EQ(logger.WriteLog(9, L".\\a.cpp", 2, L"filtered"), 0);
    EXPECT_EQ(::GetLastError(), 4322u);
    logger.Terminate();
    env.knownFolder = temp.path() + L"missing\\";
    ::SetLastError(4323);
    ASSERT_EQ(logger.WriteLog(1, L".\\a.cpp", 3, L"unwritable"), 0);
    EXPECT_EQ(::GetLastError(), 4323u);
}

TEST_F(FenwixWriteTest, LineIsDroppedWhileTheLockIsHeldElsewhere) {
    FenwixLogger impatient(env, clock, 50);
    impatient.Attach();
    ASSERT_EQ(impatient.Initialize(), -1);
    {
        LogLock other(LogLock::NameFor(::GetCurrentProcessId()), 0);
        ASSERT_TRUE(other.held());
        EXPECT_EQ(impatient.WriteLog(1, L".\\a.cpp", 1, L"lost"), 0);
    }
    EXPECT_EQ(impatient.WriteLog(1, L".\\a.cpp", 2, L"kept"), 1);
    const auto lines = ReadLines(Known(L"FENWIX_20090131_app.log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

// The two locks share one time limit: a writer that queued behind the
// threads of its own process waits for the file only what is left of it.
// A writer that died holding the file's lock leaves it to the next.
TEST_F(FenwixWriteTest, ThreadsHoldingBothLocksCostAWriterNoMoreThanTheTimeLimit) {
    constexpr DWORD kLimitMs = 600;
    FenwixLogger impatient(env, clock, kLimitMs);
    impatient.Attach();
    ASSERT_EQ(impatient.Initialize(), -1);
    const std::wstring fileLock = LogFileLock::NameFor(Known(L"FENWIX_20090131_app.log"));
    UniqueHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle holding(::CreateSemaphoreW(nullptr, 0, 2, nullptr));
    // Another program writing the file (a thread here: a mutex lets its
    // owning thread in again).
    std::thread otherProgram([&] {
        UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, fileLock.c_str()));
        ::ReleaseSemaphore(holding.get(), 1, nullptr);
        ::WaitForSingleObject(release.get(), INFINITE);
        ::ReleaseMutex(mutex.get());
    });
    std::thread otherThread([&] {
        LogLock own(LogLock::NameFor(::GetCurrentProcessId()), 0);
        ::ReleaseSemaphore(holding.get(), 1, nullptr);
        ::Sleep(kLimitMs * 2 / 3);
    });
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(::WaitForSingleObject(holding.get(), 5000), WAIT_OBJECT_0);
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_EQ(impatient.WriteLog(1, L".\\a.cpp", 1, L"lost"), 0);
    const ULONGLONG took = ::GetTickCount64() - start;
    ::SetEvent(release.get());
    otherThread.join();
    otherProgram.join();
    EXPECT_LT(took, kLimitMs + 150u);

    std::thread diedHolding(
        [&] { UniqueHandle owned(::CreateMutexW(nullptr, TRUE, fileLock.c_str())); });
    diedHolding.join();
    EXPECT_EQ(impatient.WriteLog(1, L".\\a.cpp", 2, L"kept"), 1);
}

// Each line as WriteNumberedLines writes it, and each writer's lines in order.
void ExpectWholeLines(const std::vector<std::string>& lines, std::vector<int>& nextLine) {
    // The fill is checked by hand: libstdc++'s regex recurses once per
    // character and would need a deep stack for these long lines.
    static const std::regex head(
        R"(^\[2009/0[12]/\d\d, \d\d:\d\d:\d\d, 00001234\]  \.\\T\.cpp: +(\d+):: thread (\d+) line (\d+) len (\d+)$)");
    for (const auto& line : lines) {
        const std::size_t fillStart = line.rfind(' ') + 1;
        const std::string fill = line.substr(fillStart);
        std::smatch match;
        const std::string text = line.substr(0, fillStart == 0 ? 0 : fillStart - 1);
        ASSERT_TRUE(std::regex_match(text, match, head)) << line.substr(0, 120);
        ASSERT_EQ(fill.find_first_not_of('x'), std::string::npos) << line.substr(0, 120);
        const int thread = std::stoi(match[2]);
        ASSERT_EQ(std::stoi(match[1]), thread);
        ASSERT_LT(thread, static_cast<int>(nextLine.size()));
        EXPECT_EQ(std::stoi(match[3]), nextLine[thread]++);
        EXPECT_EQ(static_cast<int>(fill.size()), std::stoi(match[4]));
    }
}

TEST_F(FenwixWriteTest, ManyThreadsWriteWholeLinesInOrder) {
    constexpr int kThreads = 8;
    constexpr int kLines = 150;
    std::vector<int> written(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(WriteNumberedLines, std::ref(logger), t, kLines, &written[t]);
    for (auto& thread : threads)
        thread.join();

    const auto lines = ReadLines(Known(L"FENWIX_20090131_app.log"));
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    std::vector<int> nextLine(kThreads, 0);
    ExpectWholeLines(lines, nextLine);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(written[t], kLines);
        EXPECT_EQ(nextLine[t], kLines);
    }
}

TEST_F(FenwixWriteTest, ThreadsWritingAcrossMidnightLoseAndTearNothing) {
    constexpr int kThreads = 6;
    constexpr int kLines = 120;
    clock.Set(LocalTimeOf(2009, 1, 31, 23, 59, 59));
    std::vector<int> written(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(WriteNumberedLines, std::ref(logger), t, kLines, &written[t]);
    ::Sleep(5);
    clock.Set(LocalTimeOf(2009, 2, 1, 0, 0, 0));
    for (auto& thread : threads)
        thread.join();

    const auto january = ReadLines(Known(L"FENWIX_20090131_app.log"));
    const auto february = ReadLines(Known(L"FENWIX_20090201_app.log"));
    EXPECT_EQ(january.size() + february.size(), static_cast<std::size_t>(kThreads * kLines));
    std::vector<int> nextLine(kThreads, 0);
    ExpectWholeLines(january, nextLine);
    ExpectWholeLines(february, nextLine);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(written[t], kLines);
}

// Every browser process starts its own relay, and all of them write one daily
// log: three processes (fenwix_test_writer, beside this program) are held at a
// gate until all have started, then append at once.
TEST_F(FenwixWriteTest, ThreeProcessesAppendingToOneLogLoseNoLine) {
    constexpr int kWriters = 3;
    constexpr int kLines = 600;
    const std::wstring tag = std::to_wstring(::GetCurrentProcessId());
    const std::wstring gateName = L"Local\\FenwixTestGate" + tag;
    const std::wstring readyName = L"Local\\FenwixTestReady" + tag;
    UniqueHandle gate(::CreateEventW(nullptr, TRUE, FALSE, gateName.c_str()));
    UniqueHandle ready(::CreateSemaphoreW(nullptr, 0, kWriters, readyName.c_str()));
    ASSERT_TRUE(gate && ready);

    const std::wstring program = ProgramFolder() + L"fenwix_test_writer.exe";
    std::vector<UniqueHandle> writers;
    for (int w = 0; w < kWriters; ++w) {
        // The folder ends in a backslash: doubled, so that it does not quote
        // the closing quotation mark.
        std::wstring command = L"\"" + program + L"\" \"" + *env.knownFolder + L"\\\" " + gateName +
                               L" " + readyName + L" " + std::to_wstring(w) + L" " +
                               std::to_wstring(kLines);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                     nullptr, nullptr, &startup, &started))
            << ::GetLastError();
        UniqueHandle thread(started.hThread);
        writers.emplace_back(started.hProcess);
    }
    for (int w = 0; w < kWriters; ++w) {
        const HANDLE readyOrEnded[] = {ready.get(), writers[0].get(), writers[1].get(),
                                       writers[2].get()};
        ASSERT_EQ(::WaitForMultipleObjects(4, readyOrEnded, FALSE, 60000), WAIT_OBJECT_0)
            << "a writer ended before the gate opened";
    }
    ::SetEvent(gate.get());
    for (const auto& writer : writers) {
        ASSERT_EQ(::WaitForSingleObject(writer.get(), 60000), WAIT_OBJECT_0);
        DWORD notWritten = 0;
        ::GetExitCodeProcess(writer.get(), &notWritten);
        EXPECT_EQ(notWritten, 0u);
    }

    const auto lines = ReadLines(Known(L"FENWIX_20090131_app.log"));
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kWriters * kLines));
    std::vector<int> nextLine(kWriters, 0);
    ExpectWholeLines(lines, nextLine);
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(nextLine[w], kLines);
}

} // namespace
} // namespace torva::fenwix::testing
