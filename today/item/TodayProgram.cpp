/*
 * Builds the program's path from two registry values, or from the variant's defaults, and starts
 * it.
 */
#include "today/item/TodayProgram.h"

#include "platform/os/registry/registry.h"
#include "platform/os/system/process.h"
#include "today/item/TodayVariant.h"

namespace {
// As the handheld stored them: 144 and 19 characters with the terminator.
constexpr size_t kFolderBytes = 290;
constexpr size_t kFileBytes = 40;
}  // namespace

std::wstring TodayProgramPath(const STodayVariant& variant) {
  std::wstring file = variant.defaultFile;
  std::wstring folder;
  plat::RegKey key;
  // The folder decides: without ProgramFolder the defaults are used whole, and ProgramFile is not
  // even read. With a folder but no file name, the default file is joined to that folder.
  if (key.Open(plat::RegHive::LocalMachine, variant.registryKey) == 0 &&
      key.QueryString(L"ProgramFolder", folder, kFolderBytes) == 0) {
    std::wstring named;
    if (key.QueryString(L"ProgramFile", named, kFileBytes) == 0) file = named;
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder + file;
  }
  return variant.defaultFolder + file;
}

int StartTodayProgram(const STodayVariant& variant) { return plat::CreateProcess(TodayProgramPath(variant)); }
