/*
 * Turns fatal signals into exception records and hands them to one registered handler before the
 * process dies. InstallFatalSignalHandler hooks the signals for the whole process;
 * ThreadCrashScope gives a thread its name and its own alternate stack. On a signal, OnFatalSignal
 * builds the record, passes it on with the thread's name, then restores the default action and
 * raises the signal again. Process-wide atomics let several crashing threads report in turn.
 */
#include "platform/os/thread/crash_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <ucontext.h>

#include <atomic>
#include <iterator>

namespace plat {

namespace {

constexpr size_t kNameUnits = 64;
// A separate stack lets the handler run even when the fault was an overflow of the thread's normal
// stack.
constexpr size_t kAltStackSize = 128 * 1024;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Plain data only: read from the signal handler, so no lazy construction.
struct ThreadSlot {
  char16_t name[kNameUnits];
  bool named;
  // Set at the thread's first fatal signal and never cleared: another one on the same thread skips
  // the report and goes straight to the default action.
  volatile sig_atomic_t inHandler;
};
thread_local ThreadSlot t_slot;

std::atomic<FatalSignalHandler> g_handler{nullptr};
// Spin lock around the handler call, so that the reports of two threads do not mix.
std::atomic<bool> g_writing{false};
// Threads still busy with a report; one that has finished waits for this to reach zero.
std::atomic<int> g_inFlight{0};
alignas(16) char g_installerStack[kAltStackSize];

void PauseBriefly() {
  timespec ts{0, 1000000};
  nanosleep(&ts, nullptr);
}

// Stores the name as UTF-16, cut at a whole character when it is too long, with room always kept
// for the terminator.
void CopyName(const std::wstring& name, char16_t* out) {
  size_t n = 0;
  for (wchar_t wc : name) {
    auto cp = static_cast<uint32_t>(wc);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp > 0xFFFF) {
      // A pair needs two units plus the terminator: it still fits at n = 61, filling 61 and 62
      // with the zero at 63, but not at 62.
      if (n + 2 >= kNameUnits) break;
      cp -= 0x10000;
      out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      if (n + 1 >= kNameUnits) break;
      out[n++] = static_cast<char16_t>(cp);
    }
  }
  out[n] = 0;
}

uintptr_t InstructionPointer(const void* context) {
  if (!context) return 0;
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
  (void)uc;
  return 0;
#endif
}

// 1 when the faulting access was a write, as the handheld's first parameter says.
uintptr_t WasWrite(const void* context) {
#if defined(__x86_64__)
  if (!context) return 0;
  // Bit 1 of the x86 page fault error code is set for a write.
  return (static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_ERR] & 2) ? 1 : 0;
#else
  (void)context;
  return 0;
#endif
}

uint32_t FpeCode(int siCode) {
  switch (siCode) {
    case FPE_INTDIV: return kExceptionIntDivideByZero;
    case FPE_INTOVF: return kExceptionIntOverflow;
    case FPE_FLTDIV: return kExceptionFltDivideByZero;
    case FPE_FLTOVF: return kExceptionFltOverflow;
    case FPE_FLTUND: return kExceptionFltUnderflow;
    case FPE_FLTRES: return kExceptionFltInexactResult;
    // Also taken when the signal was sent by a process and carries no arithmetic cause.
    default: return kExceptionFltInvalidOperation;
  }
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  ThreadSlot& slot = t_slot;
  if (!slot.inHandler) {
    slot.inHandler = 1;
    g_inFlight.fetch_add(1);
    // Built before waiting for the lock, from the signal's own context.
    const ExceptionRecord record = SignalExceptionRecord(signal, info, context);
    if (FatalSignalHandler handler = g_handler.load()) {
      while (g_writing.exchange(true)) PauseBriefly();
      handler(record, slot.named ? slot.name : nullptr);
      g_writing.store(false);
    }
    // Another thread hit at the same moment gets up to a second to finish its
    // report before the first one ends the process.
    g_inFlight.fetch_sub(1);
    for (int i = 0; i < 1000 && g_inFlight.load() > 0; ++i) PauseBriefly();
  }
  // The default action ends the process once this handler returns: the signal
  // stays blocked until then, and a real fault repeats on return anyway.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  // A signal that was sent, not caused by an instruction, would not come back by itself, so it is
  // raised anew.
  raise(signal);
}

bool SetAltStack(void* stack, size_t size, stack_t* previous) {
  stack_t ss{};
  ss.ss_sp = stack;
  ss.ss_size = size;
  ss.ss_flags = 0;
  return sigaltstack(&ss, previous) == 0;
}

}  // namespace

ExceptionRecord CppExceptionRecord() {
  ExceptionRecord record;
  record.code = kExceptionCpp;
  record.flags = kExceptionNoncontinuable;
  return record;
}

// Both pointers may be null; the code details and addresses then stay 0.
ExceptionRecord SignalExceptionRecord(int signal, const void* infoPtr, const void* context) {
  const auto* info = static_cast<const siginfo_t*>(infoPtr);
  const int siCode = info ? info->si_code : 0;
  ExceptionRecord record;
  record.address = InstructionPointer(context);
  // The memory faults carry two parameters: 1 for a write or 0, then the data address that was
  // accessed.
  auto addParameters = [&](uintptr_t first) {
    record.numberParameters = 2;
    record.information[0] = first;
    record.information[1] = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
  };
  switch (signal) {
    case SIGSEGV:
      record.code = kExceptionAccessViolation;
      addParameters(WasWrite(context));
      break;
    case SIGBUS:
      // A bus error that is not about alignment means the page could not be supplied, for example
      // past the end of a mapped file.
      record.code = siCode == BUS_ADRALN ? kExceptionDatatypeMisalignment : kExceptionInPageError;
      addParameters(WasWrite(context));
      break;
    case SIGFPE:
      record.code = FpeCode(siCode);
      break;
    case SIGILL:
      record.code = (siCode == ILL_PRVOPC || siCode == ILL_PRVREG) ? kExceptionPrivilegedInstruction
                                                                   : kExceptionIllegalInstruction;
      break;
    default:
      record.code = kExceptionFatalAppExit;
      record.flags = kExceptionNoncontinuable;
      break;
  }
  return record;
}

bool InstallFatalSignalHandler(FatalSignalHandler handler) {
  // Stored before the signals are hooked, so the first one already finds its handler.
  g_handler.store(handler);
  static std::atomic<bool> installed{false};
  // A later call only swaps the handler; the static stack stays with the thread that called first.
  if (installed.exchange(true)) return true;
  SetAltStack(g_installerStack, sizeof g_installerStack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // Holds back the other fatal signals on this thread while one is being handled.
  for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
  bool ok = true;
  // The call stands before "&& ok", so the remaining signals are still hooked after one fails.
  for (int signal : kFatalSignals) ok = sigaction(signal, &action, nullptr) == 0 && ok;
  return ok;
}

// Name slot and alternate stack belong to the calling thread, so the scope must be destroyed on
// the thread that created it.
ThreadCrashScope::ThreadCrashScope(const std::wstring& name) {
  CopyName(name, t_slot.name);
  t_slot.named = true;
  void* stack = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // Without a stack of its own the thread still keeps its name; m_stack stays null and the
  // destructor leaves the signal stack alone.
  if (stack == MAP_FAILED) return;
  stack_t previous{};
  if (!SetAltStack(stack, kAltStackSize, &previous)) {
    munmap(stack, kAltStackSize);
    return;
  }
  m_stack = stack;
  m_stackSize = kAltStackSize;
  m_previous = previous;
}

ThreadCrashScope::~ThreadCrashScope() {
  t_slot.named = false;
  t_slot.name[0] = 0;
  if (!m_stack) return;
  // The previous stack goes back first: unmapping earlier would leave the kernel pointing at
  // memory that is gone.
  sigaltstack(&m_previous, nullptr);
  munmap(m_stack, m_stackSize);
}

const char16_t* CurrentThreadCrashName() { return t_slot.named ? t_slot.name : nullptr; }

}  // namespace plat
