// The test process's side of masked_text_scanner, the program beside the
// test program that looks for a masked text in this process's memory.
//
// Code that reads memory moves what it reads through registers, and Wine
// saves a thread's registers into the process's memory at every system call:
// a search run in this process could leave behind the very copy it looks
// for. This process never holds the text unmasked. It walks its own regions
// with VirtualQuery and hands each one to WriteFile on the scanner's pipe,
// so the bytes travel in Wine's server request, copied by the kernel and
// never loaded by code of this process; then it waits for the answer.
//
// Not ReadProcessMemory in the scanner: Wine's server reads another process
// at the Windows address in its Unix process, and where 32-bit programs run
// under qemu's emulation their memory lies elsewhere in qemu's address space
// (qemu's guest base), so the bytes read there are not the process's.
//
// The scanner is started on the first search and serves every later one; it
// ends when its input breaks, that is when this process ends. One thread
// searches at a time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "MemoryScanFormat.h"
#include "Win32Handles.h"

namespace torva::test {

class MemoryScanner {
public:
    static MemoryScanner& OfThisProcess();

    // Whether the text whose bytes are `masked` (XORed with scan::kMask) lies
    // in one of this process's committed private read-write regions, but
    // those where Wine saves the calling thread's registers. Throws
    // std::runtime_error when the scanner cannot be started or fails.
    bool Find(const std::vector<BYTE>& masked);

private:
    MemoryScanner() = default;
    void Start();
    [[nodiscard]] bool Send(scan::RecordKind kind, const void* bytes, DWORD length);
    [[nodiscard]] bool SendRegions();

    UniqueFile m_toScanner;
    UniqueFile m_fromScanner;
};

} // namespace torva::test
