/*
 * Finds the paths of special folders through functions looked up at run time in the shell library,
 * so the program also starts on a system without it. The lookup happens once, on first use, and
 * its result serves all later calls. If the location or path function is missing, fixed paths are
 * used instead.
 */
#include "app/ui/shell/ShellFolders.h"

#include <mutex>

#include "core/io/FileSystem.h"
#include "platform/os/system/library.h"

namespace {

using GetLocationFn = long (*)(void* owner, int folder, void** idList);
using PathFromIdListFn = int (*)(void* idList, wchar_t* path);
using FreeFn = void (*)(void* memory);

struct ShellFolders {
  GetLocationFn location = nullptr;
  PathFromIdListFn path = nullptr;
  FreeFn free = nullptr;
};

const ShellFolders& Shell() {
  static ShellFolders shell;
  static std::once_flag once;
  std::call_once(once, [] {
    plat::HMODULE module = plat::LoadLibrary(L"CESHELL.DLL");
    // The pointers stay null, which sends the caller to the fixed paths.
    if (module == nullptr) return;
    shell.location = reinterpret_cast<GetLocationFn>(plat::GetProcAddress(module, "SHGetSpecialFolderLocation"));
    shell.path = reinterpret_cast<PathFromIdListFn>(plat::GetProcAddress(module, "SHGetPathFromIDList"));
    shell.free = reinterpret_cast<FreeFn>(plat::GetProcAddress(module, "CoTaskMemFree"));
  });
  return shell;
}

}  // namespace

void GetSpecialFolderPath(std::wstring& out, int folderId) {
  const ShellFolders& shell = Shell();
  if (shell.location && shell.path) {
    // Cleared first, so a failed query does not leave the caller's old text.
    out.clear();
    void* idList = nullptr;
    if (shell.location(nullptr, folderId, &idList) != 0 || idList == nullptr) return;
    wchar_t path[260] = {};
    if (shell.path(idList, path)) out = path;
    if (!out.empty() && out.back() != L'\\') out += L'\\';
    // The shell allocated the id list and the caller owns it, so it goes back through the shell's
    // matching free function once the path is copied.
    if (shell.free) shell.free(idList);
    return;
  }
  out = folderId == kPersonalFolder && FolderExists(L"\\My Documents") ? L"\\My Documents\\" : L"\\";
}
