/*
 * Picks one numbered log file at start-up and appends single lines to it afterwards.
 * InitLogFilePath clears old files away and stores the path under the mutex that LogWrite holds
 * for a whole line, so lines of several threads do not mix. The file is opened anew for each line.
 */
#include "core/thread/LogFile.h"

#include <cstdio>
#include <mutex>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"
#include "platform/os/text/text.h"
#include "core/text/FormatText.h"

namespace {

std::mutex g_mutex;
std::wstring g_logPath;

std::wstring LogFolder(const std::wstring& defaultPath) {
  std::wstring folder;
  if (GetSiblingFolder(L"Tmp", folder)) return folder;
  folder = AddTrailingBackslash(GetFolderPart(defaultPath));
  // A fresh device has no "\TMP" yet; without it every log line would be lost.
  CreateFolderPath(folder);
  return folder;
}

}  // namespace

void InitLogFilePath(const wchar_t* defaultPath) {
  const std::wstring path = defaultPath ? defaultPath : L"";
  const std::wstring name = GetFileNamePart(path);
  const std::wstring stem = RemoveExtension(name);
  // With VTXLOG.TXT the stem is VTXLOG and this is .TXT, so number 1 becomes VTXLOG1.TXT.
  const std::wstring extension = name.substr(stem.size());
  const std::wstring folder = LogFolder(path);

  plat::DeleteFile(folder + name);
  plat::DeleteFile(ChangeExtension(folder + name, L".HDR"));
  auto numbered = [&](int n) { return folder + stem + std::to_wstring(n) + extension; };
  int chosen = 1;
  // Stops at the first gap: with 1 and 2 present their companions go and 3 is chosen.
  while (chosen <= 5 && FileExists(numbered(chosen))) {
    plat::DeleteFile(ChangeExtension(numbered(chosen), L".HDR"));
    ++chosen;
  }
  // Reaching the fifth shifts every log down one, whether the fifth is there
  // or not: the new log is always number 5 then.
  if (chosen >= 5) {
    // The order must be ascending: each move frees the name that the next one needs, and the last
    // leaves number 5 free.
    for (int k = 1; k <= 4; ++k) {
      plat::DeleteFile(numbered(k));
      plat::MoveFile(numbered(k + 1), numbered(k));
    }
    chosen = 5;
  }
  std::lock_guard lock(g_mutex);
  g_logPath = numbered(chosen);
}

std::wstring GetLogFilePath() {
  std::lock_guard lock(g_mutex);
  return g_logPath;
}

int LogWrite(const std::wstring& text) {
  std::lock_guard lock(g_mutex);
  // Read directly, because GetLogFilePath would lock the same non-recursive mutex again.
  if (g_logPath.empty()) return plat::kFsInvalidPath;
  // The modulo keeps the column at eight digits: tick 123456789 is written as 23456789.
  std::string line = FormattedText("%08u: ", plat::GetTickCount() % 100000000u);
  for (wchar_t c : text) line += static_cast<uint32_t>(c) < 256 ? static_cast<char>(c) : '?';
  line += "\r\n";
  plat::File file;
  if (const int rc = file.Open(g_logPath, plat::GENERIC_WRITE, plat::FILE_SHARE_READ, plat::OPEN_ALWAYS); rc != 0)
    return rc;
  file.Seek(0, plat::FILE_END);
  uint32_t count = 0;
  const int rc = file.Write(line.data(), static_cast<uint32_t>(line.size()), &count);
  // A short write without an error code still counts as a failure.
  return rc != 0 ? rc : count == line.size() ? 0 : plat::kFsIoError;
}

std::wstring DescribeProgramLog() {
  const std::wstring path = GetLogFilePath();
  if (path.empty()) return L"no program log";
  // The test is a real line, so success leaves it in the log.
  const int rc = LogWrite(L"program log opened");
  if (rc == 0) return L"program log " + HostPathText(path);
  return L"the program log " + HostPathText(path) + L" cannot be written: " + plat::Utf8ToWide(plat::FsErrorText(rc));
}
