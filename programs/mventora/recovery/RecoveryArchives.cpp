#include "programs/mventora/recovery/RecoveryArchives.h"

#include "core/io/FileSystem.h"
#include "core/io/StrmFile.h"
#include "core/io/ZipArchive.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"
#include "programs/mventora/recovery/FlightRecovery.h"

namespace {
constexpr int kGenerations = 5;
}  // namespace

std::wstring RecoveryArchivePath(const std::wstring& folder, int generation) {
  return folder + L"Recovery" + std::to_wstring(generation) + L".zip";
}

int MakeRoomForRecoveryArchive(const std::wstring& folder) {
  int next = kGenerations;
  for (int n = 1; n <= kGenerations; ++n) {
    if (!FileExists(RecoveryArchivePath(folder, n))) {
      next = n;
      break;
    }
  }
  if (next == kGenerations) {
    // A generation that is missing just fails to move.
    for (int n = 1; n < kGenerations; ++n) {
      plat::DeleteFile(RecoveryArchivePath(folder, n));
      plat::MoveFile(RecoveryArchivePath(folder, n + 1), RecoveryArchivePath(folder, n));
    }
  }
  return next;
}

bool ArchiveRecoveryFiles(const std::wstring& folder, int* generation) {
  const int n = MakeRoomForRecoveryArchive(folder);
  if (generation) *generation = n;
  const std::wstring path = RecoveryArchivePath(folder, n);
  plat::DeleteFile(path);
  // A new archive after the end of an empty file is a new archive.
  if (plat::ReplaceFileContent(path, "", 0) != 0) return false;
  ZipHandle zip = ZipOpenAppend(path);
  if (!zip) return false;
  bool ok = true;
  for (const wchar_t* name : kStateFileNames) {
    const std::wstring file = folder + name;
    // A state file that is not there has nothing to keep.
    if (!FileExists(file)) continue;
    CStrmFile source(file, plat::OPEN_EXISTING, plat::GENERIC_READ, plat::FILE_SHARE_READ, 0);
    ok = source.IsOpen() && ZipAddStream(zip, plat::WideToUtf8(name), &source) == kZipAdded && ok;
  }
  return ZipCloseWrite(zip) && ok;
}
