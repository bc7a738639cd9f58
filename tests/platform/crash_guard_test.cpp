/*
 * Checks how fatal signals become exception records and what happens when one strikes. The records
 * are compared directly from hand-made signal data. The real faults run in a forked child, since
 * they end the process: the child installs the handler, the handler writes the thread's name and
 * the exception code to a pipe, and the parent reads that text and then the signal that ended the
 * child.
 */
#include "platform/os/thread/crash_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/thread/sync.h"
#include "platform/os/thread/thread.h"

using namespace plat;

TEST(CrashGuard, SignalRecordsUseTheHandheldCodes) {
  static int target;
  const struct {
    int signal;
    int siCode;
    uint32_t code;
    uint32_t parameters;
    uint32_t flags;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, kExceptionAccessViolation, 2, 0},
      {SIGBUS, BUS_ADRALN, kExceptionDatatypeMisalignment, 2, 0},
      {SIGBUS, BUS_ADRERR, kExceptionInPageError, 2, 0},
      {SIGFPE, FPE_INTDIV, kExceptionIntDivideByZero, 0, 0},
      {SIGFPE, FPE_FLTDIV, kExceptionFltDivideByZero, 0, 0},
      {SIGFPE, FPE_FLTINV, kExceptionFltInvalidOperation, 0, 0},
      {SIGILL, ILL_ILLOPC, kExceptionIllegalInstruction, 0, 0},
      {SIGILL, ILL_PRVOPC, kExceptionPrivilegedInstruction, 0, 0},
      {SIGABRT, SI_TKILL, kExceptionFatalAppExit, 0, kExceptionNoncontinuable},
  };
  for (const auto& c : cases) {
    siginfo_t info{};
    info.si_signo = c.signal;
    info.si_code = c.siCode;
    // The address is given in every case, but only the memory faults are expected to record it, as
    // the second of their two parameters.
    info.si_addr = &target;
    ExceptionRecord record = SignalExceptionRecord(c.signal, &info, nullptr);
    EXPECT_EQ(record.code, c.code) << c.signal << "/" << c.siCode;
    EXPECT_EQ(record.flags, c.flags) << c.signal;
    ASSERT_EQ(record.numberParameters, c.parameters) << c.signal;
    if (c.parameters == 2) {
      EXPECT_EQ(record.information[1], reinterpret_cast<uintptr_t>(&target));
    }
  }
}

TEST(CrashGuard, CppExceptionRecordIsNoncontinuable) {
  ExceptionRecord record = CppExceptionRecord();
  EXPECT_EQ(record.code, kExceptionCpp);
  EXPECT_EQ(record.flags, kExceptionNoncontinuable);
  EXPECT_EQ(record.numberParameters, 0u);
}

namespace {

// Async-signal-safe: the child reports what the handler saw on a pipe.
int g_reportFd = -1;

// Builds the line in a fixed stack buffer without allocating, because it runs inside a signal
// handler. A null name means the main thread. The name stops at 64 characters, so with the space
// and 8 hex digits the line takes at most 73 of the 128 bytes.
void ReportToPipe(const ExceptionRecord& record, const char16_t* name) {
  char line[128];
  size_t n = 0;
  const char* prefix = name ? "" : "MAIN";
  for (const char* p = prefix; *p; ++p) line[n++] = *p;
  for (const char16_t* p = name; p && *p && n < 64; ++p) line[n++] = static_cast<char>(*p);
  line[n++] = ' ';
  for (int shift = 28; shift >= 0; shift -= 4) line[n++] = "0123456789ABCDEF"[(record.code >> shift) & 0xF];
  ssize_t ignored = write(g_reportFd, line, n);
  (void)ignored;
}

void TouchProtectedPage() {
  // The page is mapped but allows no access, so the write faults on every run; volatile keeps the
  // compiler from dropping the store.
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

// Runs fault in a child with the handler installed; returns what the handler
// reported and the signal that ended the child.
std::string RunFaultingChild(void (*fault)(), int& endingSignal) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    g_reportFd = fds[1];
    InstallFatalSignalHandler(ReportToPipe);
    fault();
    // Reached only if the fault did not end the child. The parent then reports signal 0 and the
    // test fails. _exit leaves out the exit handlers copied from the parent.
    _exit(0);
  }
  // The parent has to close its own write end, or the read loop below would never see the end of
  // the pipe after the child dies.
  close(fds[1]);
  std::string seen;
  char buf[128];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) seen.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  endingSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return seen;
}

void FaultInNamedThread() {
  Thread thread;
  thread.Start(L"Map", 3, TouchProtectedPage);
  // The main thread waits here, so the fault strikes while "Map" runs and the report has to carry
  // that thread's name.
  thread.WaitEnded(INFINITE);
}

void AbortOnMainThread() { abort(); }

}  // namespace

TEST(CrashGuard, FatalSignalRunsTheHandlerOnTheThreadItHitsThenEndsTheProcess) {
  const struct {
    const char* what;
    void (*fault)();
    const char* report;
    int signal;
  } cases[] = {
      {"fault in a named thread", FaultInNamedThread, "Map C0000005", SIGSEGV},
      {"abort on the main thread", AbortOnMainThread, "MAIN 40000015", SIGABRT},
  };
  for (const auto& c : cases) {
    int signal = 0;
    EXPECT_EQ(RunFaultingChild(c.fault, signal), c.report) << c.what;
    EXPECT_EQ(signal, c.signal) << c.what;
  }
}
