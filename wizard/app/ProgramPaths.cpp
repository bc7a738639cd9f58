/*
 * Derives the wizard's log path and the main program's path from where the wizard itself lies, and
 * starts that program. The path from MainProgramPath is what CommandLineNamesMainProgram compares
 * with, and has the form StartProgram takes. StartProgram maps this device path to a host path
 * before the spawn.
 */
#include "wizard/app/ProgramPaths.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cwctype>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"

extern char** environ;

namespace {

constexpr const wchar_t* kMainProgram = L"mventora";

// Trims spaces and tabs, then removes one enclosing pair of quotes; blanks inside the quotes stay.
// The size test keeps a lone quote from being taken for a pair.
std::wstring Unquoted(std::wstring text) {
  const size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  text = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
  if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
  return text;
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

}  // namespace

std::wstring WizardLogPath(const std::wstring& requested) {
  std::wstring folder;
  if (!GetSiblingFolder(L"Tmp", folder)) return requested;
  return folder + GetFileNamePart(requested);
}

std::wstring MainProgramPath() {
  const std::wstring self = plat::GetProgramFile();
  if (self.empty()) return {};
  return AddTrailingBackslash(GetFolderPart(self)) + kMainProgram;
}

bool CommandLineNamesMainProgram(const std::wstring& commandLine, const std::wstring& mainProgram) {
  // The empty check comes first, since a blank command line would otherwise equal an empty program
  // path.
  if (mainProgram.empty() || !SameNoCase(Unquoted(commandLine), mainProgram)) return false;
  // The name must belong to an existing file; a folder of that name is refused.
  const uint32_t attributes = plat::GetFileAttributes(mainProgram);
  return attributes != plat::INVALID_FILE_ATTRIBUTES && !(attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

int StartProgram(const std::wstring& path) {
  std::string host;
  if (int rc = plat::MapDevicePath(path, host); rc != 0) return rc;
  // The argument list holds the program's own path and the closing null that posix_spawn needs. It
  // points into host, which must therefore live until the call returns.
  char* argv[] = {host.data(), nullptr};
  pid_t pid = 0;
  // The started program outlives the wizard; nothing waits for it here.
  return posix_spawn(&pid, host.c_str(), nullptr, nullptr, argv, environ);
}
