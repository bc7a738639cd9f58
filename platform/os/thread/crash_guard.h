#pragma once
// The crash guard: what stands in for the handheld's structured exceptions.
// C++ exceptions are caught by the guards themselves and described with
// CppExceptionRecord. Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) run
// the registered handler on the thread they hit, on that thread's alternate
// stack, and then end the process with the signal's default action.
#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

inline constexpr uint32_t kExceptionMaximumParameters = 15;

// The handheld's exception codes, so reports read as they always did.
inline constexpr uint32_t kExceptionAccessViolation = 0xC0000005;
inline constexpr uint32_t kExceptionInPageError = 0xC0000006;
inline constexpr uint32_t kExceptionDatatypeMisalignment = 0x80000002;
inline constexpr uint32_t kExceptionIllegalInstruction = 0xC000001D;
inline constexpr uint32_t kExceptionPrivilegedInstruction = 0xC0000096;
inline constexpr uint32_t kExceptionIntDivideByZero = 0xC0000094;
inline constexpr uint32_t kExceptionIntOverflow = 0xC0000095;
inline constexpr uint32_t kExceptionFltDivideByZero = 0xC000008E;
inline constexpr uint32_t kExceptionFltInexactResult = 0xC000008F;
inline constexpr uint32_t kExceptionFltInvalidOperation = 0xC0000090;
inline constexpr uint32_t kExceptionFltOverflow = 0xC0000091;
inline constexpr uint32_t kExceptionFltUnderflow = 0xC0000093;
inline constexpr uint32_t kExceptionFatalAppExit = 0x40000015;  // abort()
inline constexpr uint32_t kExceptionCpp = 0xE06D7363;           // a C++ throw
inline constexpr uint32_t kExceptionNoncontinuable = 1;

struct ExceptionRecord {
  uint32_t code = 0;
  uint32_t flags = 0;
  uintptr_t chained = 0;  // address of a chained record, 0 without
  uintptr_t address = 0;  // the faulting instruction
  uint32_t numberParameters = 0;
  uintptr_t information[kExceptionMaximumParameters] = {};
};

// The record of a C++ exception that reached a guard.
ExceptionRecord CppExceptionRecord();

// The record of a fatal signal (siginfo_t and ucontext_t of the handler).
ExceptionRecord SignalExceptionRecord(int signal, const void* info, const void* context);

// Runs in signal context on the faulting thread: only async-signal-safe calls.
// threadName is the NUL-terminated UTF-16 name of the thread's scope, or null
// for a thread without one.
using FatalSignalHandler = void (*)(const ExceptionRecord& record, const char16_t* threadName);

// Installs the handler for the fatal signals (once per process; a later call
// replaces the handler) and gives the calling thread its alternate stack.
bool InstallFatalSignalHandler(FatalSignalHandler handler);

// The thread's name for reports and its alternate signal stack, for the
// lifetime of the scope. plat::Thread opens one around every thread body.
class ThreadCrashScope {
 public:
  explicit ThreadCrashScope(const std::wstring& name);
  ~ThreadCrashScope();
  ThreadCrashScope(const ThreadCrashScope&) = delete;
  ThreadCrashScope& operator=(const ThreadCrashScope&) = delete;

 private:
  void* m_stack = nullptr;
  size_t m_stackSize = 0;
  stack_t m_previous{};
};

// The calling thread's name as a NUL-terminated UTF-16 text, null without a scope.
const char16_t* CurrentThreadCrashName();

}  // namespace plat
