/*
 * Checks the crash report from the failure to the file and the shown text. CrashFilter stores the
 * exception record for the calling thread, and WriteCrashReport then writes it under the thread's
 * name and passes the text to the notifier. Exceptions thrown in a worker take this road as well,
 * while a fatal signal is tested in a forked child because it ends the process. The tests share
 * the captured text, guarded by a mutex, and an event that says it has arrived.
 */
#include "core/thread/CrashReport.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/thread/CrashRecord.h"
#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "core/thread/WorkerThread.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/thread/sync.h"
#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/text_pattern.h"

namespace {

std::mutex g_shownMutex;
std::wstring g_shownText;
bool g_shownQuit = false;
plat::Event g_shown(true, false);

// Can run on the crashing worker's thread. The event is set after the text and the quit flag are
// stored, so a test that wakes from it and takes the mutex reads both from the same report.
void CaptureReport(const std::wstring& text, bool quit) {
  std::lock_guard lock(g_shownMutex);
  g_shownText = text;
  g_shownQuit = quit;
  g_shown.Set();
}

class CrashReport : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    // The base fixture comes first because it sets up the device root. The program path decides
    // the name of the report file and where a CrashDump folder is looked for.
    TempDeviceRoot::SetUp();
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mVentora.exe");
    g_shown.Reset();
    SetCrashReportNotifier(CaptureReport);
  }
  void TearDown() override {
    // The notifier is process-wide, so it is removed before other tests can crash into it.
    SetCrashReportNotifier(nullptr);
    TempDeviceRoot::TearDown();
  }

  std::wstring ReadReport(const std::string& relative) const {
    // The report is stored as UTF-16 little endian and has to be decoded before it can be
    // searched.
    return plat::Utf16LeToWide(ReadHostFile(relative));
  }
};

// Throws a C++ exception out of its first step.
class CThrowingWorker : public CWorkerThread {
 public:
  CThrowingWorker() : CWorkerThread(L"Reader", 0, 2) {}
  // Stops the thread while the derived object still exists; later, a running thread could call
  // Step on an object already partly destroyed.
  ~CThrowingWorker() override { Stop(); }
  void Step() override { throw std::runtime_error("broken sentence"); }
};

// Seconds between a report's "Time: yyyy-mm-dd hh:mm:ss" (the fixed form written
// from a signal handler) and now, local time.
double SecondsFromNow(const std::wstring& report) {
  mvtest::Groups m;
  // A report without the time line gives 1e9 seconds, which fails the caller's limit of 120.
  if (!mvtest::Search(plat::WideToUtf8(report), "Time: (\\d{4})-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)\n", &m)) return 1e9;
  std::tm tm{};
  tm.tm_year = std::stoi(m[1]) - 1900;
  tm.tm_mon = std::stoi(m[2]) - 1;
  tm.tm_mday = std::stoi(m[3]);
  tm.tm_hour = std::stoi(m[4]);
  tm.tm_min = std::stoi(m[5]);
  tm.tm_sec = std::stoi(m[6]);
  // Lets mktime find out whether summer time applies; a fixed value could shift the result by an
  // hour.
  tm.tm_isdst = -1;
  return std::difftime(std::time(nullptr), std::mktime(&tm));
}

// The report's time line is the user's form of a moment between before and after.
bool TimeLineWithin(const std::wstring& report, double before, double after) {
  const size_t start = report.find(L"Time: ");
  if (start == std::wstring::npos) return false;
  const std::wstring line = report.substr(start + 6, report.find(L'\n', start) - start - 6);
  // The user's date form is not parsed but produced again for candidate moments and compared. Day
  // numbers count in days, so 0.5 / 86400 is half a second: no whole second between before and
  // after is skipped, and the loop runs up to one second further for rounding.
  for (double t = before; t < after + 1.0 / 86400; t += 0.5 / 86400) {
    std::wstring text;
    FormatDateTime(text, t);
    if (text == line) return true;
  }
  return false;
}

}  // namespace

TEST_F(CrashReport, ExceptionInAWorkerIsWrittenShownAndAsksToQuit) {
  const struct {
    bool siblingFolder;
    const char* file;
    const wchar_t* shownFile;
  } cases[] = {
      {false, "CrashDump/mVentora.LOG", L"  file: \\CrashDump\\mVentora.LOG"},
      {true, "Program Files/CrashDump/mVentora.LOG", L"  file: \\Program Files\\CrashDump\\mVentora.LOG"},
  };
  for (const auto& c : cases) {
    // An existing CrashDump folder beside the program's own folder is preferred, even though the
    // first case has already left one in the root.
    if (c.siblingFolder) std::filesystem::create_directories(Host("Program Files/CrashDump"));
    g_shown.Reset();
    const double before = NowLocal();
    CThrowingWorker worker;
    worker.Start();
    // The worker crashes on its own thread, so the report may be read only after the notifier has
    // been called.
    ASSERT_EQ(g_shown.Wait(plat::INFINITE), plat::WAIT_OBJECT_0);
    const double after = NowLocal();
    const uint32_t start = plat::GetTickCount();
    // The thread ended through the exception, so Stop must return before its time limit, and
    // IsFinished stays false.
    worker.Stop();
    EXPECT_LT(plat::GetTickCount() - start, CWorkerThread::kStopLimitMs) << "a crashed thread has ended";
    EXPECT_FALSE(worker.IsFinished());

    const std::wstring report = ReadReport(c.file);
    EXPECT_EQ(report.rfind(L"-------------------------------\nTime: ", 0), 0u) << c.file;
    EXPECT_TRUE(TimeLineWithin(report, before, after)) << plat::WideToUtf8(report);
    EXPECT_NE(report.find(L"\nBinary version: 9.45.001\nSubversion: \n"), std::wstring::npos);
    EXPECT_TRUE(mvtest::Search(plat::WideToUtf8(report), "\nMemory load: \\d+%\nTotal physical memory: \\d+\n"));
    // A C++ exception has no system fault code of its own and is reported under 0xE06D7363.
    EXPECT_NE(report.find(L"\n\nException in thread Reader\n  code: 0xE06D7363\n  flags: 1\n"), std::wstring::npos);

    std::lock_guard lock(g_shownMutex);
    EXPECT_EQ(g_shownText.rfind(L"Exception in thread Reader\n", 0), 0u);
    EXPECT_NE(g_shownText.find(c.shownFile), std::wstring::npos) << c.file;
    EXPECT_TRUE(g_shownQuit);
  }
}

TEST_F(CrashReport, ReportsAreAppended) {
  for (int i = 0; i < 2; ++i) {
    const plat::ExceptionRecord record = plat::CppExceptionRecord();
    // The record must be filtered on the same thread before the report is written, since the
    // report takes its code and parameters from there.
    CrashFilter(record.code, &record);
    WriteCrashReport(nullptr, false);
  }
  const std::wstring report = ReadReport("CrashDump/mVentora.LOG");
  size_t first = report.find(L"Exception in thread MAIN\n");
  ASSERT_NE(first, std::wstring::npos);
  // Searching from one past the first hit proves that the second report did not overwrite the
  // first. A null thread name is written as MAIN.
  EXPECT_NE(report.find(L"Exception in thread MAIN\n", first + 1), std::wstring::npos);
  std::lock_guard lock(g_shownMutex);
  EXPECT_FALSE(g_shownQuit);
}

TEST_F(CrashReport, UnwritableFileIsSaidInTheShownText) {
  // A plain file where the folder should be.
  MakeHostFile("CrashDump", "not a folder");
  const plat::ExceptionRecord record = plat::CppExceptionRecord();
  CrashFilter(record.code, &record);
  WriteCrashReport(L"Map", true);
  std::lock_guard lock(g_shownMutex);
  // The failure is told in the first line, ahead of the exception itself, and the line with the
  // file name is left out.
  EXPECT_EQ(g_shownText.rfind(L"Cannot write to file: \nException in thread Map\n", 0), 0u);
  EXPECT_EQ(g_shownText.find(L"  file: "), std::wstring::npos);
}

TEST_F(CrashReport, WithoutANotifierAReportThatQuitsEndsTheProcess) {
  SetCrashReportNotifier(nullptr);
  const auto exitStatusOf = [](bool quit) {
    // The report may end the process, so it is written in a child and judged by its exit status:
    // kCrashExitCode if it quit, 0 if WriteCrashReport returned.
    const pid_t pid = fork();
    if (pid == 0) {
      const plat::ExceptionRecord record = plat::CppExceptionRecord();
      CrashFilter(record.code, &record);
      WriteCrashReport(L"Reader", quit);
      // _exit skips the exit handlers and stream buffers inherited from the test process, which
      // would otherwise run or be written twice.
      _exit(0);  // the program ran on
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(exitStatusOf(true), kCrashExitCode);
  EXPECT_EQ(exitStatusOf(false), 0);
}

TEST_F(CrashReport, FileIsNamedAfterTheProgram) {
  const struct {
    const wchar_t* program;
    const char* file;
  } cases[] = {
      {L"\\Program Files\\mVentora\\Fetchwing.exe", "CrashDump/Fetchwing.LOG"},
      {L"\\Program Files\\mVentora\\tool", "CrashDump/tool.LOG"},
  };
  for (const auto& c : cases) {
    plat::SetProgramFile(c.program);
    const plat::ExceptionRecord record = plat::CppExceptionRecord();
    CrashFilter(record.code, &record);
    WriteCrashReport(nullptr, false);
    EXPECT_TRUE(std::filesystem::exists(Host(c.file))) << c.file;
  }
}

TEST(CrashFilter, KeepsOneRecordPerThread) {
  // Neither thread reads its record before both have stored theirs. With one shared record, the
  // later code would show up in both threads.
  std::barrier bothFiltered(2);
  uint32_t seen[2] = {};
  auto fault = [&](int i, uint32_t code) {
    plat::ExceptionRecord record;
    // The address repeats the code, so a record mixed from both threads would be noticed.
    record.address = code;
    EXPECT_EQ(CrashFilter(code, &record), 1);
    bothFiltered.arrive_and_wait();
    seen[i] = GetCrashRecord().code;
    EXPECT_EQ(GetCrashRecord().record.address, code);
  };
  std::thread a(fault, 0, plat::kExceptionAccessViolation);
  std::thread b(fault, 1, plat::kExceptionIntDivideByZero);
  a.join();
  b.join();
  EXPECT_EQ(seen[0], plat::kExceptionAccessViolation);
  EXPECT_EQ(seen[1], plat::kExceptionIntDivideByZero);
}

namespace {

// Its step writes to a page it may not touch: a real access violation.
class CFaultingWorker : public CWorkerThread {
 public:
  explicit CFaultingWorker(const wchar_t* name) : CWorkerThread(name, 0, 4) {}
  void Step() override {
    // PROT_NONE forbids reading and writing, so the store raises SIGSEGV. The volatile access
    // keeps the compiler from dropping a write whose result is not used.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  }
};

}  // namespace

TEST_F(CrashReport, FatalSignalInANamedWorkerLeavesItsReport) {
  const struct {
    const wchar_t* thread;
    const wchar_t* expected;
  } cases[] = {
      {L"Map", L"Exception in thread Map\n  code: 0xC0000005\n  flags: 0\n  chained: 0\n  address: 0x"},
      {L"Target", L"Exception in thread Target\n  code: 0xC0000005\n"},
  };
  for (const auto& c : cases) {
    // Reports are appended, so an older file would still hold the previous case's report at its
    // start, where the test looks.
    std::filesystem::remove_all(Host("CrashDump"));
    pid_t pid = fork();
    if (pid == 0) {
      // Installed in the child alone, which leaves the signal handling of the test process as it
      // was.
      InitCrashReport();
      CFaultingWorker worker(c.thread);
      worker.Start();
      // Keeps the main thread from returning into the test framework or destroying the worker
      // while the fault is on its way.
      for (;;) pause();  // the fault ends this process
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Writing the report must not swallow the signal: the parent still sees the child killed by
    // SIGSEGV.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::wstring report = ReadReport("CrashDump/mVentora.LOG");
    EXPECT_EQ(report.rfind(L"-------------------------------\nTime: ", 0), 0u);
    // The child's clock readings are unknown here, so the time is just compared with now, with a
    // wide margin for slow machines.
    EXPECT_LT(std::abs(SecondsFromNow(report)), 120.0);
    EXPECT_NE(report.find(c.expected), std::wstring::npos) << plat::WideToUtf8(report);
    // The second parameter is the address that was touched.
    EXPECT_TRUE(mvtest::Search(plat::WideToUtf8(report), "\n  p1: 0x1, p2: 0x[0-9A-F]+\n$")) << plat::WideToUtf8(report);
  }
}
