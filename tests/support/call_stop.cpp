// The debugger loop: breakpoints (int3) written into the program's ntdll, each stepped over once
// hit and written again, until the hit at which the process is ended.
#include "support/call_stop.h"

#include "platform/handles.h"
#include "support/change_watch.h"
#include "support/processes.h"

#include <map>
#include <stdexcept>

namespace orvanel::test {

namespace {

// The int3 instruction is this single byte, so it can cover the start of any function without
// touching the instruction after it.
constexpr unsigned char kBreakpoint = 0xCC;
constexpr DWORD kTrapFlag = 0x100;

// The breakpoints in one debugged process, by address, with the bytes they cover.
class Breakpoints {
public:
    // Only gathers addresses. The 0 stored for each is a placeholder until WriteAll reads the real
    // byte, so WriteAll has to run before Lift. Two names that resolve to the same address share
    // one entry and are counted as one breakpoint.
    Breakpoints(HANDLE process, const std::vector<const char*>& functions) : process_(process) {
        const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
        for (const char* function : functions) {
            // ntdll lies at the same address in every process of the prefix.
            const auto address =
                reinterpret_cast<std::uintptr_t>(::GetProcAddress(ntdll, function));
            if (!address) throw std::runtime_error(std::string("no ntdll function ") + function);
            originals_[address] = 0;
        }
    }

    void WriteAll() {
        for (auto& [address, original] : originals_) {
            // The addresses were looked up in this process, so its own first byte of the function
            // is compared with the debugged one's. Overwriting a byte in an ntdll that differs
            // would corrupt unrelated code.
            unsigned char own = *reinterpret_cast<const unsigned char*>(address);
            if (!Read(address, original) || original != own)
                throw std::runtime_error("ntdll differs in the debugged process");
            Write(address, kBreakpoint);
        }
    }

    // The breakpoint an exception at address stands for; 0 when none.
    std::uintptr_t At(std::uintptr_t address) const {
        // The exception may be reported at the int3 itself or at the byte after it. With a
        // breakpoint at 0x1000, both 0x1000 and 0x1001 give 0x1000; an exact match is tried first.
        if (originals_.count(address)) return address;
        if (originals_.count(address - 1)) return address - 1;
        return 0;
    }

    void Lift(std::uintptr_t address) { Write(address, originals_.at(address)); }
    void Set(std::uintptr_t address) { Write(address, kBreakpoint); }

private:
    bool Read(std::uintptr_t address, unsigned char& byte) const {
        SIZE_T done = 0;
        return ::ReadProcessMemory(process_, reinterpret_cast<const void*>(address), &byte, 1,
                                   &done) &&
               done == 1;
    }
    void Write(std::uintptr_t address, unsigned char byte) {
        SIZE_T done = 0;
        if (!::WriteProcessMemory(process_, reinterpret_cast<void*>(address), &byte, 1, &done) ||
            done != 1) {
            throw std::runtime_error("cannot write a breakpoint");
        }
        ::FlushInstructionCache(process_, reinterpret_cast<void*>(address), 1);
    }

    HANDLE process_;
    std::map<std::uintptr_t, unsigned char> originals_;
};

// Moves thread back onto the breakpoint at address and has it run that one instruction alone.
void StepFrom(HANDLE thread, std::uintptr_t address) {
    // Asking for the control registers alone leaves the thread's general registers, and so the
    // arguments of the call, as they were.
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    if (!::GetThreadContext(thread, &context)) throw std::runtime_error("cannot read a thread");
    // Once int3 has run, Eip can stand one byte past it. Without moving it back, the thread would
    // resume in the middle of the restored instruction.
    context.Eip = static_cast<DWORD>(address);
    // The processor raises a single-step exception after one instruction and clears the flag
    // itself, so nothing has to reset it.
    context.EFlags |= kTrapFlag;
    if (!::SetThreadContext(thread, &context)) throw std::runtime_error("cannot step a thread");
}

} // namespace

bool EndBeforeCall(const std::string& commandLine, const std::vector<const char*>& functions,
                   int calls, const std::function<void(DWORD)>& beforeItRuns, DWORD& exitCode) {
    PROCESS_INFORMATION started = {};
    if (!StartProgram(commandLine, DEBUG_ONLY_THIS_PROCESS, started))
        throw std::runtime_error("cannot start " + commandLine);
    const CloseHandleOnExit process(started.hProcess);
    const CloseHandleOnExit mainThread(started.hThread);
    // The process is still held at its first debug event, which is continued only in the loop
    // below, so whatever is set up here is in place before any of its code runs.
    if (beforeItRuns) beforeItRuns(started.dwProcessId);
    Breakpoints breakpoints(process.Get(), functions);
    std::map<DWORD, HANDLE> threads;          // the system closes them
    std::map<DWORD, std::uintptr_t> stepping; // threads stepping over a lifted breakpoint
    bool written = false;
    bool ended = false;
    int hits = 0;
    for (;;) {
        DEBUG_EVENT event = {};
        // The 60 seconds start anew with each event.
        if (!::WaitForDebugEvent(&event, 60000)) {
            ::TerminateProcess(process.Get(), 99);
            throw std::runtime_error("a debugged program timed out");
        }
        DWORD continuation = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile) ::CloseHandle(event.u.CreateProcessInfo.hFile);
            // The first thread gets no CREATE_THREAD event of its own. If it were not recorded
            // here, threads.at would throw at its first breakpoint.
            threads[event.dwThreadId] = event.u.CreateProcessInfo.hThread;
            break;
        case CREATE_THREAD_DEBUG_EVENT:
            threads[event.dwThreadId] = event.u.CreateThread.hThread;
            break;
        case EXIT_THREAD_DEBUG_EVENT: threads.erase(event.dwThreadId); break;
        case LOAD_DLL_DEBUG_EVENT:
            // The debugger owns the file handles that come with these events and has to close
            // them, unlike the thread handles.
            if (event.u.LoadDll.hFile) ::CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
            const auto address = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
            if (record.ExceptionCode == EXCEPTION_BREAKPOINT) {
                const std::uintptr_t breakpoint = breakpoints.At(address);
                if (!breakpoint) {
                    // The loader's breakpoint, before the program's own code runs.
                    if (!written) breakpoints.WriteAll();
                    // Other breakpoints that are not in the table are just continued, and the flag
                    // keeps WriteAll from running twice, when it would read int3 as the original
                    // byte.
                    written = true;
                } else if (++hits == calls && !ended) {
                    ::TerminateProcess(process.Get(), kEndedByTheTest);
                    // With calls at 3, hits 1 and 2 are stepped over and hit 3 ends the process
                    // before the function's first instruction. The loop still runs on to the exit
                    // event, and ended keeps a later hit from ending the process again. With calls
                    // at 0 no hit matches, and the program runs to its end.
                    ended = true;
                } else {
                    // The original byte must be back before the thread is resumed, or it would hit
                    // the same int3 again without end.
                    breakpoints.Lift(breakpoint);
                    StepFrom(threads.at(event.dwThreadId), breakpoint);
                    // Kept by thread, as several threads can be in the middle of a step at once.
                    stepping[event.dwThreadId] = breakpoint;
                }
            } else if (record.ExceptionCode == EXCEPTION_SINGLE_STEP &&
                       stepping.count(event.dwThreadId)) {
                // The original instruction has now run, so the breakpoint goes back for the next
                // call to be counted.
                breakpoints.Set(stepping[event.dwThreadId]);
                stepping.erase(event.dwThreadId);
            } else {
                // The program's own exceptions go on to its handlers; DBG_CONTINUE would hide them
                // from it and change how it behaves.
                continuation = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            exitCode = event.u.ExitProcess.dwExitCode;
            ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
            // Both are checked: the program might exit with 77 by itself, or exit with another
            // code just as it is being ended.
            return ended && exitCode == kEndedByTheTest;
        default: break;
        }
        ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continuation);
    }
}

} // namespace orvanel::test
