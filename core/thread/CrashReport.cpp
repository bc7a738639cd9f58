/*
 * Builds the text of a crash report, appends it to a crash file and passes it on, by two routes
 * that meet in WriteReport. A guard's handler calls WriteCrashReport, which works out paths and
 * time afresh and may allocate and lock. A fatal signal enters OnFatalSignal, which uses only what
 * InitCrashReport prepared and published through g_signalSetup, and ends at the standard error
 * stream.
 */
#include "core/thread/CrashReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "core/thread/CrashRecord.h"
#include "core/thread/CrashText.h"
#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "core/io/PathText.h"
#include "platform/os/thread/crash_guard.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/system/system_info.h"
#include "platform/os/text/text.h"

namespace {

// Everything a report needs that cannot be had safely inside a signal handler.
struct CrashSetup {
  std::string siblingHostFolder;  // empty when the program folder has no parent
  std::string siblingHostFile;
  std::u16string siblingDeviceFile;
  std::string rootHostFolder;
  std::string rootHostFile;
  std::u16string rootDeviceFile;
  CCrashText fixedLines;  // build date, version, subversion, OS version
  long utcOffsetSeconds = 0;
};

std::atomic<CrashReportNotifier> g_notifier{nullptr};
// Read by the signal handler without a lock, so a setup must be complete before its address is
// stored here.
std::atomic<const CrashSetup*> g_signalSetup{nullptr};
std::mutex g_setupMutex;
// A deque's push_back leaves the existing elements where they are, so an address published earlier
// stays valid.
std::deque<CrashSetup> g_setups;  // kept for the process's life: a handler may be reading one
// Keeps the reports of threads that fail together apart in the file. The signal route does not
// take it, because waiting for a lock there could last for ever.
std::mutex g_writeMutex;

// A wide character can hold a whole code point here, so one above 0xFFFF is split into a surrogate
// pair: 0x1F600 leaves 0xF600 after the subtraction, which gives 0xD83D and 0xDE00.
std::u16string ToU16(const std::wstring& text) {
  std::u16string out;
  for (wchar_t wc : text) {
    auto cp = static_cast<uint32_t>(wc);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::wstring FromCrashText(const CCrashText& text) {
  std::string bytes(text.Length() * 2, '\0');
  text.ToUtf16Le(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  return plat::Utf16LeToWide(bytes);
}

// The program's file name with its extension replaced by ".LOG".
std::wstring CrashFileName(const std::wstring& programFile) {
  // With no program file known the name becomes CRASH.LOG.
  return ChangeExtension(programFile.empty() ? L"CRASH.EXE" : programFile, L".LOG");
}

// Seconds east of UTC, so two hours ahead gives 7200; 0 when the local time cannot be worked out.
long CurrentUtcOffset() {
  time_t now = time(nullptr);
  tm local{};
  return localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

void FillFixedLines(CCrashText& out) {
  // The preprocessor fills in when this source file was compiled, so a build that does not
  // recompile it keeps the older date.
  out.Append("Binary date: " __DATE__ " " __TIME__ "\n");
  out.Append("Binary version: ").Append(kProgramVersionText).Append("\n");
  out.Append("Subversion: \n");
  uint32_t major = 0, minor = 0;
  if (plat::GetOsVersion(major, minor))
    out.Append("OS version: ").AppendUnsigned(major).Append(".").AppendUnsigned(minor).Append("\n");
}

// Works out both candidate files but neither checks nor creates a folder: WriteReport does that
// when the report is written.
CrashSetup MakeSetup() {
  CrashSetup setup;
  std::wstring folder, file;
  SplitModulePath(folder, file);
  const std::wstring name = CrashFileName(file);
  if (!folder.empty()) {
    // A program folder \Apps\Prog gives \Apps\CrashDump.
    const std::wstring sibling = GetParentFolder(folder) + L"\\CrashDump";
    if (plat::MapDevicePath(sibling, setup.siblingHostFolder) == 0) {
      setup.siblingHostFile = setup.siblingHostFolder + "/" + plat::WideToUtf8(name);
      setup.siblingDeviceFile = ToU16(sibling + L"\\" + name);
    } else {
      // IsFolder takes an empty path as unusable, so nothing a failed mapping left here may
      // remain.
      setup.siblingHostFolder.clear();
    }
  }
  if (plat::MapDevicePath(L"\\CrashDump", setup.rootHostFolder) == 0) {
    setup.rootHostFile = setup.rootHostFolder + "/" + plat::WideToUtf8(name);
    setup.rootDeviceFile = ToU16(L"\\CrashDump\\" + name);
  }
  FillFixedLines(setup.fixedLines);
  // Worked out ahead because localtime_r is not async-signal-safe. Reports from the signal route
  // keep this offset even if the zone changes later.
  setup.utcOffsetSeconds = CurrentUtcOffset();
  return setup;
}

// Days since 1970-01-01 to year, month, day (proleptic Gregorian).
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  // Moves the origin to 1 March of year 0, so that a leap day falls at the end of a counting year.
  // Day 0 becomes 719468, which lies in era 4 at day 135080, year 369, day of year 306, and comes
  // out as 1970-01-01.
  days += 719468;
  // An era is 400 years, or 146097 days; the correction for negative days makes the division round
  // down.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  // Takes the leap days out before dividing by 365, which gives a year of 0 to 399 within the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and five of them from March on have 153 days. January and
  // February are 10 and 11 and belong to the next calendar year, hence the 1 added below.
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

void AppendLocalTime(CCrashText& out, long utcOffsetSeconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t seconds = static_cast<int64_t>(now.tv_sec) + utcOffsetSeconds;
  // Rounds down before 1970 too, so secondOfDay stays within 0 to 86399: -1 gives day -1 and
  // second 86399.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t secondOfDay = seconds - days * 86400;
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  out.AppendPadded(static_cast<uint64_t>(year), 4).Append("-").AppendPadded(month, 2).Append("-").AppendPadded(day, 2);
  out.Append(" ").AppendPadded(static_cast<uint64_t>(secondOfDay / 3600), 2);
  out.Append(":").AppendPadded(static_cast<uint64_t>(secondOfDay / 60 % 60), 2);
  out.Append(":").AppendPadded(static_cast<uint64_t>(secondOfDay % 60), 2);
}

// timeText: the local time in the user's form, or null inside a signal handler,
// where the regional formats cannot be used and a fixed form is written.
void AppendHeader(CCrashText& out, const CrashSetup& setup, const char16_t* timeText) {
  out.Append("-------------------------------\n");
  out.Append("Time: ");
  if (timeText)
    out.Append(timeText);
  else
    AppendLocalTime(out, setup.utcOffsetSeconds);
  out.Append("\n").Append(setup.fixedLines);
  plat::MemoryStatus memory;
  // When the memory figures cannot be had, their lines are left out and the report goes on.
  if (plat::GlobalMemoryStatus(memory)) {
    out.Append("Memory load: ").AppendUnsigned(memory.memoryLoad).Append("%\n");
    out.Append("Total physical memory: ").AppendUnsigned(memory.totalPhys).Append("\n");
    out.Append("Available physical memory: ").AppendUnsigned(memory.availPhys).Append("\n");
    out.Append("Total page file: ").AppendUnsigned(memory.totalPageFile).Append("\n");
    out.Append("Available page file: ").AppendUnsigned(memory.availPageFile).Append("\n");
    out.Append("Total virtual memory: ").AppendUnsigned(memory.totalVirtual).Append("\n");
    out.Append("Available virtual memory: ").AppendUnsigned(memory.availVirtual).Append("\n");
  }
  out.Append("\n");
}

bool IsFolder(const std::string& hostPath) {
  struct stat st {};
  return !hostPath.empty() && stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A write may take fewer bytes than asked for; the rest is then offered again.
bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Appends header and exception text to the crash file and completes the text
// shown to the pilot. Async-signal-safe.
void WriteReport(const CrashSetup& setup, const char16_t* timeText, const CCrashText& exceptionText,
                 CCrashText& shown) {
  const std::string* hostFile = nullptr;
  const std::u16string* deviceFile = nullptr;
  // The folder beside the program is used only when it already exists. The root folder is created
  // on demand, and the check after mkdir decides, since mkdir also fails when the folder is
  // already there.
  if (IsFolder(setup.siblingHostFolder)) {
    hostFile = &setup.siblingHostFile;
    deviceFile = &setup.siblingDeviceFile;
  } else if (!setup.rootHostFolder.empty()) {
    mkdir(setup.rootHostFolder.c_str(), 0755);
    if (IsFolder(setup.rootHostFolder)) {
      hostFile = &setup.rootHostFile;
      deviceFile = &setup.rootDeviceFile;
    }
  }
  bool written = false;
  if (hostFile) {
    // O_APPEND puts the report after the earlier ones, which are kept.
    int fd = open(hostFile->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      CCrashText report;
      AppendHeader(report, setup, timeText);
      report.Append(exceptionText);
      // Two bytes for each unit of a full text, 4096 in all, on the stack because a signal handler
      // must not use the heap.
      unsigned char bytes[CCrashText::kCapacity * 2];
      written = WriteAll(fd, bytes, report.ToUtf16Le(bytes, sizeof bytes));
      close(fd);
    }
  }
  shown.Clear();
  // A true value implies that hostFile was set, and deviceFile is always set along with it, so the
  // pointer is not null here.
  if (written) {
    shown.Append(exceptionText).Append("  file: ").Append(deviceFile->c_str());
  } else {
    shown.Append("Cannot write to file: \n").Append(exceptionText);
  }
}

void WriteToStderr(const CCrashText& text) {
  // Room for any text: one UTF-16 unit takes at most 3 bytes in UTF-8.
  char bytes[CCrashText::kCapacity * 4];
  size_t n = text.ToUtf8(bytes, sizeof bytes);
  WriteAll(STDERR_FILENO, reinterpret_cast<const unsigned char*>(bytes), n);
  WriteAll(STDERR_FILENO, reinterpret_cast<const unsigned char*>("\n"), 1);
}

// The record arrives as an argument, not through CrashFilter, and the notifier is left out, since
// it need not be fit for a signal handler.
void OnFatalSignal(const plat::ExceptionRecord& record, const char16_t* threadName) {
  CCrashText exceptionText;
  FormatExceptionText(exceptionText, threadName, record.code, record);
  CCrashText shown;
  if (const CrashSetup* setup = g_signalSetup.load())
    WriteReport(*setup, nullptr, exceptionText, shown);
  else
    shown.Append("Cannot write to file: \n").Append(exceptionText);
  WriteToStderr(shown);
}

}  // namespace

void SetCrashReportNotifier(CrashReportNotifier notifier) { g_notifier.store(notifier); }

bool InitCrashReport() {
  {
    std::lock_guard lock(g_setupMutex);
    g_setups.push_back(MakeSetup());
    // Stored before the handler is installed below, so the handler finds a setup from its first
    // call on.
    g_signalSetup.store(&g_setups.back());
  }
  return plat::InstallFatalSignalHandler(OnFatalSignal);
}

void WriteCrashReport(const wchar_t* threadName, bool quit) {
  // The record is thread-local, so this must run on the thread that faulted, after CrashFilter.
  const CrashRecord& crash = GetCrashRecord();
  const std::u16string name = threadName ? ToU16(threadName) : std::u16string();
  CCrashText exceptionText;
  FormatExceptionText(exceptionText, threadName ? name.c_str() : nullptr, crash.code, crash.record);
  CCrashText shown;
  {
    // The folder is looked at anew for every report.
    const CrashSetup setup = MakeSetup();
    std::wstring time;
    FormatDateTime(time, NowLocal());
    const std::u16string time16 = ToU16(time);
    // Held for the file only. The notifier runs after its release, so a message box left open does
    // not hold up another thread's report.
    std::lock_guard lock(g_writeMutex);
    WriteReport(setup, time16.c_str(), exceptionText, shown);
  }
  const std::wstring text = FromCrashText(shown);
  if (CrashReportNotifier notifier = g_notifier.load())
    notifier(text, quit);
  else {
    fprintf(stderr, "FATAL ERROR\n%s\n", plat::WideToUtf8(text).c_str());
    if (quit) {
      // _Exit flushes no streams, so the text is flushed by hand. It also runs no static
      // destructors, which other threads might still depend on.
      fflush(stderr);
      std::_Exit(kCrashExitCode);
    }
  }
}

// On false both outputs stay as they were; MakeSetup passes empty strings and takes them as no
// folder and no name.
bool SplitModulePath(std::wstring& folder, std::wstring& fileName) {
  const std::wstring path = plat::GetProgramFile();
  if (path.empty()) return false;
  folder = GetParentFolder(path);
  fileName = GetFileNamePart(path);
  return true;
}
