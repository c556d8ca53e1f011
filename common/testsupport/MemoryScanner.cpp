#include "MemoryScanner.h"

#include <stdexcept>
#include <string>

#include "ProgramFolder.h"

namespace torva::test {

namespace {

constexpr wchar_t kScannerName[] = L"masked_text_scanner.exe";

// The regions a copy left behind can lie in: heaps, stacks, private
// allocations. Images and mapped files hold no copy the code made at run time.
bool Searched(const MEMORY_BASIC_INFORMATION& region) {
    return region.State == MEM_COMMIT && region.Type == MEM_PRIVATE &&
           (region.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) &&
           !(region.Protect & (PAGE_GUARD | PAGE_NOACCESS));
}

// Where Wine saves the calling thread's registers: at the top of the stack
// it runs the thread's system calls on, the allocation right above the
// thread's stack, on every system call; and at the top of the stack its
// signal handlers run on, in the block of the thread's TEB, whenever a
// signal interrupts the thread (Wine's server sends many while the thread
// writes to a pipe). On Windows both lie in the kernel. A copy loop
// leaves the last blocks it moved in vector registers, so these places show
// texts the code only had in registers, as the heap happened to align them,
// not copies it left in memory: their regions are left out.
struct RegisterSaves {
    const BYTE* systemCallStack;
    const BYTE* signalStack;

    bool In(const BYTE* base, const BYTE* next) const {
        return (base <= systemCallStack && systemCallStack < next) ||
               (base <= signalStack && signalStack < next);
    }
};

RegisterSaves OfThisThread() {
    // The thread's stack ends where the region of this frame does: the used
    // part of a stack is committed up to its end.
    MEMORY_BASIC_INFORMATION frame{};
    ::VirtualQuery(&frame, &frame, sizeof frame);
    // NtCurrentTeb reads a segment register, which GCC takes for an access
    // to an empty array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    const void* const teb = ::NtCurrentTeb();
#pragma GCC diagnostic pop
    return {static_cast<const BYTE*>(frame.BaseAddress) + frame.RegionSize,
            static_cast<const BYTE*>(teb)};
}

bool WriteAll(HANDLE pipe, const void* bytes, DWORD length) {
    DWORD written = 0;
    return ::WriteFile(pipe, bytes, length, &written, nullptr) && written == length;
}

} // namespace

MemoryScanner& MemoryScanner::OfThisProcess() {
    static MemoryScanner scanner;
    return scanner;
}

bool MemoryScanner::Find(const std::vector<BYTE>& masked) {
    if (masked.size() > scan::kMaxPattern) throw std::runtime_error("masked text too long");
    if (!m_toScanner) Start();
    BYTE answer = 0xFF;
    DWORD read = 0;
    const bool answered =
        Send(scan::RecordKind::Pattern, masked.data(), static_cast<DWORD>(masked.size())) &&
        SendRegions() && Send(scan::RecordKind::End, nullptr, 0) &&
        ::ReadFile(m_fromScanner.get(), &answer, 1, &read, nullptr) && read == 1 &&
        (answer == scan::kFound || answer == scan::kNotFound);
    if (!answered) {
        // A scanner that broke off is let go; the next search starts another.
        m_toScanner.reset();
        m_fromScanner.reset();
        throw std::runtime_error("the memory scanner stopped answering");
    }
    return answer == scan::kFound;
}

void MemoryScanner::Start() {
    const std::wstring folder = ProgramFolder();
    if (folder.empty()) throw std::runtime_error("the test program's folder is unknown");
    // Only the scanner's ends are inheritable: the test's ends are never, so
    // the scanner sees its input break as soon as this process ends.
    HANDLE scannerIn = nullptr, toScanner = nullptr, fromScanner = nullptr, scannerOut = nullptr;
    if (!::CreatePipe(&scannerIn, &toScanner, nullptr, 2 * scan::kMaxBytes))
        throw std::runtime_error("no pipe to the memory scanner");
    UniqueHandle childIn(scannerIn);
    UniqueFile parentOut(toScanner);
    if (!::CreatePipe(&fromScanner, &scannerOut, nullptr, 0))
        throw std::runtime_error("no pipe from the memory scanner");
    UniqueHandle childOut(scannerOut);
    UniqueFile parentIn(fromScanner);
    if (!::SetHandleInformation(childIn.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) ||
        !::SetHandleInformation(childOut.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
        throw std::runtime_error("the memory scanner's pipe ends cannot be inherited");

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn.get();
    startup.hStdOutput = childOut.get();
    startup.hStdError = nullptr;
    const std::wstring program = folder + kScannerName;
    std::wstring line = L"\"" + program + L"\"";
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &startup, &info)) {
        throw std::runtime_error("the memory scanner does not start: " +
                                 std::to_string(::GetLastError()));
    }
    // Never waited for: the scanner ends with this process.
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    m_toScanner = std::move(parentOut);
    m_fromScanner = std::move(parentIn);
}

bool MemoryScanner::Send(scan::RecordKind kind, const void* bytes, DWORD length) {
    const scan::RecordHeader header{static_cast<std::uint32_t>(kind), length};
    return WriteAll(m_toScanner.get(), &header, sizeof header) &&
           (length == 0 || WriteAll(m_toScanner.get(), bytes, length));
}

// Allocates nothing: the heap's regions stay as they were queried while their
// bytes are handed over.
bool MemoryScanner::SendRegions() {
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    auto* at = static_cast<const BYTE*>(system.lpMinimumApplicationAddress);
    auto* const end = static_cast<const BYTE*>(system.lpMaximumApplicationAddress);
    const RegisterSaves registerSaves = OfThisThread();
    MEMORY_BASIC_INFORMATION region{};
    while (at < end && ::VirtualQuery(at, &region, sizeof region) == sizeof region) {
        auto* const base = static_cast<const BYTE*>(region.BaseAddress);
        auto* const next = base + region.RegionSize;
        if (Searched(region) && !registerSaves.In(base, next)) {
            if (!Send(scan::RecordKind::Region, nullptr, 0)) return false;
            for (const BYTE* piece = base; piece < next; piece += scan::kMaxBytes) {
                const auto left = static_cast<SIZE_T>(next - piece);
                const DWORD length =
                    left < scan::kMaxBytes ? static_cast<DWORD>(left) : scan::kMaxBytes;
                if (!Send(scan::RecordKind::Bytes, piece, length)) return false;
            }
        }
        if (next <= at) break;
        at = next;
    }
    return true;
}

} // namespace torva::test
