/*
 * Copies a flight to the card when the source is an existing file and the card's folder is there;
 * a missing card ends the call silently.
 */
#include "wizard/files/CardCopy.h"

#include "core/io/FileSystem.h"
#include "core/thread/LogFile.h"
#include "platform/os/fs/fs.h"

namespace {

bool Exists(const std::wstring& path, bool folder) {
  const uint32_t attributes = plat::GetFileAttributes(path);
  if (attributes == plat::INVALID_FILE_ATTRIBUTES) return false;
  return ((attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

}  // namespace

void CopyFlightToCard(const std::wstring& path) {
  if (!Exists(path, false) || !Exists(kCardFolder, true)) return;
  const std::wstring folder = kCardFlightsFolder;
  if (!Exists(folder, true)) CreateFolderPath(folder);
  if (!Exists(folder, true)) return;
  const size_t cut = path.find_last_of(L"\\:");
  // Keeps what follows the last backslash or colon: "\Data\a.igc" gives "a.igc". A path with
  // neither is taken whole.
  const std::wstring target = folder + path.substr(cut == std::wstring::npos ? 0 : cut + 1);
  if (target == path) return;
  if (plat::CopyFile(path, target, false) != 0) LogWrite(L"Fetchwing: flight not copied to " + target);
}
