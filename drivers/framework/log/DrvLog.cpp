#include "drivers/framework/log/DrvLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/text/FormatText.h"
#include "drivers/framework/log/DrvLogHeader.h"
#include "drivers/framework/log/DrvLogHold.h"
#include "platform/os/fs/file.h"
#include "platform/os/thread/sync.h"

namespace {

void SyncToStorage(plat::File& file) { file.Flush(); }
void (*g_storageSync)(plat::File&) = SyncToStorage;

struct LogState {
  std::recursive_mutex mutex;
  std::wstring path;
  plat::File file;
  bool created = false;
  uint32_t flags = kDrvLogDefaultFlags;
  int failed = 0;
  // Write-through: lines written and lines on the storage, counted since the
  // load; the syncer thread brings the second up to the first.
  std::condition_variable_any changed;
  std::thread syncer;
  uint64_t written = 0;
  uint64_t synced = 0;
  bool syncing = false;
  bool stopping = false;

  // The unload waits until every line is on the storage.
  ~LogState() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    if (syncer.joinable()) syncer.join();
  }

  // The storage waits happen here, never on a thread that logs: a transfer
  // goes on while its lines reach the card a moment later.
  void SyncLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stopping || synced != written; });
      if (synced == written) return;
      const uint64_t target = written;
      const auto sync = g_storageSync;
      syncing = true;
      lock.unlock();
      sync(file);
      lock.lock();
      syncing = false;
      synced = target;
      changed.notify_all();
    }
  }

  // Under the lock: every line written so far is on the storage.
  void WaitSynced(std::unique_lock<std::recursive_mutex>& lock) {
    changed.wait(lock, [this] { return !syncing && synced == written; });
  }
};

LogState& State() {
  static LogState state;
  return state;
}

std::wstring ChooseLogPath(const std::wstring& defaultPath) {
  const std::wstring name = GetFileNamePart(defaultPath);
  std::wstring folder;
  if (!GetSiblingFolder(L"Tmp", folder)) {
    folder = AddTrailingBackslash(GetFolderPart(defaultPath));
    // A fresh device has no "\TMP" yet; without it the log would be lost.
    CreateFolderPath(folder);
  }
  return folder + name;
}

std::string Stamped(const std::string& text) {
  return FormattedText("%08u: ", plat::GetTickCount() % 100000000u) + text + "\r\n";
}

// One write of whole lines: once written they are in the system's hands and
// outlive a crash of the program. With write-through the syncer is told to
// bring them to the storage.
void WriteLines(LogState& s, const std::string& lines, int count) {
  if (!s.created) {
    s.created = true;
    s.file.Open(s.path, plat::GENERIC_WRITE, plat::FILE_SHARE_READ, plat::CREATE_ALWAYS);
  }
  if (!s.file.IsOpen()) {
    s.failed += count;
    return;
  }
  uint32_t written = 0;
  if (s.file.Write(lines.data(), static_cast<uint32_t>(lines.size()), &written) != 0 || written != lines.size())
    s.failed += count;
  if (!(s.flags & plat::FILE_FLAG_WRITE_THROUGH)) return;
  s.written += static_cast<uint64_t>(count);
  if (!s.syncer.joinable()) s.syncer = std::thread([&s] { s.SyncLoop(); });
  s.changed.notify_all();
}

// The lines a thread holds back (DrvLogHoldBytes), stamped when they were
// logged. Plain bytes: a thread-local object with a destructor would keep the
// library mapped after its unload.
constexpr size_t kHeldBytes = 4096;
struct HeldLines {
  char text[kHeldBytes];
  size_t size;
  int count;
};
thread_local HeldLines t_held;

// Under the log's lock: the held lines, then the new ones, in one write.
void WriteAfterHeld(LogState& s, const std::string& lines, int count) {
  if (t_held.count && !s.path.empty()) {
    WriteLines(s, std::string(t_held.text, t_held.size) + lines, t_held.count + count);
  } else if (count && !s.path.empty()) {
    WriteLines(s, lines, count);
  }
  t_held.size = 0;
  t_held.count = 0;
}

void WriteNarrow(const std::string& text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  WriteAfterHeld(s, Stamped(text), 1);
}

}  // namespace

void DrvLogOpen(const std::wstring& defaultPath) {
  LogState& s = State();
  {
    std::unique_lock lock(s.mutex);
    // The lines of the file before are on the storage before it closes.
    s.WaitSynced(lock);
    s.failed = 0;
    s.file.Close();
    s.created = false;
    s.path = defaultPath.empty() ? std::wstring() : ChooseLogPath(defaultPath);
    if (s.path.empty()) return;
    s.flags = ReadDrvLogFlags();
  }
  WriteDrvLogHeader(s.flags, s.path);
}

std::wstring DrvLogPath() {
  std::lock_guard lock(State().mutex);
  return State().path;
}

void DrvLogSync() {
  LogState& s = State();
  std::unique_lock lock(s.mutex);
  s.WaitSynced(lock);
}

void SetDrvLogStorageSync(void (*sync)(plat::File&)) {
  LogState& s = State();
  std::unique_lock lock(s.mutex);
  s.WaitSynced(lock);
  g_storageSync = sync ? sync : SyncToStorage;
}

int DrvLogFailedLines() {
  std::lock_guard lock(State().mutex);
  return State().failed;
}

std::string DrvLogNarrow(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out += static_cast<uint32_t>(c) < 256 ? static_cast<char>(c) : '?';
  return out;
}

void DrvLogWrite(const std::wstring& text) { WriteNarrow(DrvLogNarrow(text)); }

void DrvLog(const char* format, ...) {
  std::string line;
  va_list args;
  va_start(args, format);
  FormatTextV(line, format, args);
  va_end(args);
  WriteNarrow(line);
}

std::string DrvHexDump(const uint8_t* bytes, size_t count) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(count * 4 + 3);
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  out += " [";
  for (size_t i = 0; i < count; ++i) out += bytes[i] >= 32 && bytes[i] < 127 ? static_cast<char>(bytes[i]) : '.';
  out += ']';
  return out;
}

void DrvLogBytes(const char* direction, const uint8_t* bytes, size_t count) {
  if (DrvLogPath().empty()) return;
  WriteNarrow(std::string(direction) + ": " + DrvHexDump(bytes, count));
}

void DrvLogHoldBytes(const char* direction, const uint8_t* bytes, size_t count) {
  if (DrvLogPath().empty()) return;
  const std::string line = Stamped(std::string(direction) + ": " + DrvHexDump(bytes, count));
  if (t_held.size + line.size() > kHeldBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    WriteAfterHeld(s, line, 1);
    return;
  }
  std::memcpy(t_held.text + t_held.size, line.data(), line.size());
  t_held.size += line.size();
  ++t_held.count;
}

void DrvLogFlushHeld() {
  if (!t_held.count) return;
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  WriteAfterHeld(s, {}, 0);
}

void CDrvLogBatch::Add(const char* format, ...) {
  if (DrvLogPath().empty()) return;
  std::string line;
  va_list args;
  va_start(args, format);
  FormatTextV(line, format, args);
  va_end(args);
  m_lines.push_back(Stamped(line));
}

void CDrvLogBatch::AddBytes(const char* direction, const uint8_t* bytes, size_t count) {
  if (DrvLogPath().empty()) return;
  m_lines.push_back(Stamped(std::string(direction) + ": " + DrvHexDump(bytes, count)));
}

void CDrvLogBatch::Flush() {
  if (m_lines.empty()) return;
  LogState& s = State();
  {
    std::lock_guard lock(s.mutex);
    std::string block;
    for (const std::string& line : m_lines) block += line;
    WriteAfterHeld(s, block, static_cast<int>(m_lines.size()));
  }
  m_lines.clear();
}
