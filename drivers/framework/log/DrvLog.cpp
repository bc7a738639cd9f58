#include "drivers/framework/log/DrvLog.h"

#include <cstdarg>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/text/FormatText.h"
#include "drivers/framework/log/DrvLogHeader.h"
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

void WriteLine(LogState& s, const std::string& text) { WriteLines(s, Stamped(text), 1); }

void WriteNarrow(const std::string& text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.path.empty()) return;
  WriteLine(s, text);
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

void CDrvLogBatch::Add(const char* format, ...) {
  if (DrvLogPath().empty()) return;
  std::string line;
  va_list args;
  va_start(args, format);
  FormatTextV(line, format, args);
  va_end(args);
  m_lines.push_back(std::move(line));
}

void CDrvLogBatch::AddBytes(const char* direction, const uint8_t* bytes, size_t count) {
  if (DrvLogPath().empty()) return;
  m_lines.push_back(std::string(direction) + ": " + DrvHexDump(bytes, count));
}

void CDrvLogBatch::Flush() {
  if (m_lines.empty()) return;
  LogState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (!s.path.empty()) {
      std::string block;
      for (const std::string& line : m_lines) block += Stamped(line);
      WriteLines(s, block, static_cast<int>(m_lines.size()));
    }
  }
  m_lines.clear();
}
