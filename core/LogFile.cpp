/*
 * Picks a numbered log file at start-up and appends time-stamped lines to it. InitLogFilePath has
 * to run first: it chooses the folder, makes room for a new number and publishes the result in
 * g_logPath; until then LogWrite drops its text. g_mutex guards the path and keeps lines from
 * several threads apart. The file is opened anew for each line, and the first line creates it.
 */
#include "core/LogFile.h"

#include <cstdio>
#include <mutex>

#include "core/CrashReport.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/sync.h"

namespace {

std::mutex g_mutex;
std::wstring g_logPath;

bool Exists(const std::wstring& path) { return plat::GetFileAttributes(path) != plat::INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::wstring& path) {
  uint32_t attributes = plat::GetFileAttributes(path);
  return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

// A dot counts only after the last backslash: "\a.b\run" becomes "\a.b\run.HDR", not "\a.HDR".
std::wstring WithExtension(const std::wstring& path, const wchar_t* extension) {
  size_t slash = path.find_last_of(L'\\');
  size_t dot = path.find_last_of(L'.');
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) return path.substr(0, dot) + extension;
  return path + extension;
}

// Prefers an existing "Tmp" beside the program's folder: "\Card\App" leads to "\Card\Tmp\".
// Otherwise it takes the default path's folder, or the root when that path has none. The result
// ends in a backslash, so a file name can be appended directly.
std::wstring LogFolder(const std::wstring& defaultPath) {
  std::wstring programFolder, programFile;
  if (SplitModulePath(programFolder, programFile)) {
    size_t cut = programFolder.find_last_of(L'\\');
    if (cut != std::wstring::npos) {
      std::wstring sibling = programFolder.substr(0, cut) + L"\\Tmp";
      if (IsFolder(sibling)) return sibling + L"\\";
    }
  }
  size_t cut = defaultPath.find_last_of(L'\\');
  std::wstring folder = cut == std::wstring::npos ? std::wstring(L"\\") : defaultPath.substr(0, cut + 1);
  // A fresh device has no "\TMP" yet; without it every log line would be lost.
  if (folder.size() > 1 && !IsFolder(folder)) plat::CreateDirectory(folder.substr(0, folder.size() - 1));
  return folder;
}

}  // namespace

void InitLogFilePath(const wchar_t* defaultPath) {
  const std::wstring path = defaultPath ? defaultPath : L"";
  size_t cut = path.find_last_of(L'\\');
  const std::wstring name = cut == std::wstring::npos ? path : path.substr(cut + 1);
  size_t dot = name.find_last_of(L'.');
  const std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
  const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
  const std::wstring folder = LogFolder(path);

  plat::DeleteFile(folder + name);
  plat::DeleteFile(WithExtension(folder + name, L".HDR"));
  auto numbered = [&](int n) { return folder + stem + std::to_wstring(n) + extension; };
  int chosen = 1;
  // Stops at the first free number: with files 1 and 2 present, 3 is chosen.
  while (chosen <= 5 && Exists(numbered(chosen))) {
    plat::DeleteFile(WithExtension(numbered(chosen), L".HDR"));
    ++chosen;
  }
  if (chosen > 5) {
    // All five exist: file 1 is deleted and 2 to 5 move down to 1 to 4, in rising order so that
    // each target is free, which leaves 5 for this run.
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

void LogWrite(const std::wstring& text) {
  std::lock_guard lock(g_mutex);
  if (g_logPath.empty()) return;
  char prefix[16];
  // The modulus holds the tick count to 8 digits, so the prefix fits its buffer: 123456789 is
  // written as 23456789.
  snprintf(prefix, sizeof prefix, "%08u: ", plat::GetTickCount() % 100000000u);
  std::string line = prefix;
  for (wchar_t c : text) line += static_cast<uint32_t>(c) < 256 ? static_cast<char>(c) : '?';
  line += "\r\n";
  plat::File file;
  if (file.Open(g_logPath, plat::GENERIC_WRITE, plat::FILE_SHARE_READ, plat::OPEN_ALWAYS) != 0) return;
  // Opening an existing file starts at its beginning; without the seek each line would overwrite
  // the oldest text.
  file.Seek(0, plat::FILE_END);
  uint32_t count = 0;
  file.Write(line.data(), static_cast<uint32_t>(line.size()), &count);
}
