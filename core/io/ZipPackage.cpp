/*
 * Unpacks zip packages that lie beside the program and deletes each one once it is fully unpacked.
 * InstallZipPackage works out the paths, ExtractAll walks the archive, and ExtractZipEntry handles
 * the library's current entry: it checks the name, creates the folder, has the data written to a
 * ".new" file and moves that into place. Results are 0 for success, otherwise a library code or
 * one of the kZip errors, and the first error stops the walk.
 */
#include "core/io/ZipPackage.h"

#include <minizip/unzip.h>

#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "core/text/ConverterBase.h"
#include "core/io/FileSystem.h"
#include "core/thread/LogFile.h"
#include "core/io/PathText.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/file_time.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"

namespace {

constexpr size_t kMaxEntryName = 300;
constexpr uint32_t kReadPiece = 65536;
constexpr unsigned long kUtf8NameFlag = 0x800;
const wchar_t kResourceFolder[] = L"\\ResidentFlash2\\";

// Keeps the final backslash, so "\App\run.exe" gives "\App\" and names can be appended directly. A
// path without a backslash gives an empty string, which InstallZipPackage refuses.
std::wstring ProgramFolder() {
  std::wstring program = plat::GetProgramFile();
  size_t slash = program.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : program.substr(0, slash + 1);
}

// Attributes are reset first because a read-only file would resist deletion. Failures are ignored,
// so the file need not exist.
void DeleteNormal(const std::wstring& path) {
  plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_NORMAL);
  plat::DeleteFile(path);
}

// A file someone holds open cannot be replaced in place.
bool IsInUse(const std::wstring& path) {
  plat::File probe;
  // Sharing nothing makes the open fail as busy while anyone else has the file open.
  return probe.Open(path, plat::GENERIC_READ, 0, plat::OPEN_EXISTING) == plat::kFsBusy;
}

// Moves the finished file into place; the old one is deleted, or moved aside
// when it is in use.
int PutInPlace(const std::wstring& finished, const std::wstring& path) {
  if (FileExists(path)) {
    plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_NORMAL);
    if (IsInUse(path) || plat::DeleteFile(path) != 0) {
      std::wstring aside = path + L".old";
      // The ".old" file of an earlier replacement goes first, to free the name for this one.
      DeleteNormal(aside);
      plat::MoveFile(path, aside);
      // Whether the old file is gone decides, not the result of the move: the finished file needs
      // the name free.
      if (FileExists(path)) return kZipFolderError;
    }
  }
  return plat::MoveFile(finished, path) == 0 ? 0 : kZipFolderError;
}

bool ExtractAll(const std::wstring& zipPath, const std::wstring& target) {
  std::string host;
  if (plat::MapDevicePath(zipPath, host) != 0) return false;
  unzFile zip = unzOpen64(host.c_str());
  if (!zip) return false;
  CConverterBase converter;
  converter.SetLocale(CConverterBase::kDefaultLcid);
  bool installed = false;
  unz_global_info64 info;
  if (unzGetGlobalInfo64(zip, &info) == UNZ_OK) {
    if (info.number_entry == 0) {
      // An archive without entries counts as installed, so the caller deletes it.
      installed = true;
    } else if (unzGoToFirstFile(zip) == UNZ_OK) {
      int next = UNZ_OK;
      while (next == UNZ_OK && ExtractZipEntry(target, converter, zip) == 0) next = unzGoToNextFile(zip);
      // The walk succeeds only by reaching the end of the list. When an entry fails, next is still
      // UNZ_OK and this gives false; files already put in place stay there.
      installed = next == UNZ_END_OF_LIST_OF_FILE;
    }
  }
  unzClose(zip);
  return installed;
}

void DeleteMatchingFiles(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<plat::FindData> found;
  plat::FindFiles(folder + L"\\" + pattern, found);
  for (const plat::FindData& file : found) {
    if (!(file.attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) DeleteNormal(folder + L"\\" + file.name);
  }
  plat::RemoveDirectory(folder);
}

}  // namespace

// Accepts names that stay below the folder they are appended to. "a\..\b" is refused because one
// whole part is "..", while "a..b" passes; a colon or a leading backslash is refused too. It knows
// only backslashes as separators, so slashes must be converted beforehand.
bool IsSafeEntryName(const std::wstring& name) {
  if (name.empty() || name[0] == L'\\' || name.find(L':') != std::wstring::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find(L'\\', start);
    if (end == std::wstring::npos) end = name.size();
    if (name.compare(start, end - start, L"..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool InstallZipPackage(bool extract, const std::wstring& zipName, const wchar_t* subfolder,
                       const wchar_t* pattern, const wchar_t* target) {
  std::wstring folder = ProgramFolder();
  if (folder.empty()) return false;
  std::wstring zipPath = folder + zipName;
  // Without extraction the package is just removed, and the answer is false, the same as for a
  // failed install.
  if (!extract) {
    DeleteNormal(zipPath);
    return false;
  }
  std::wstring targetFolder = target ? AddTrailingBackslash(target) : folder;
  bool installed = FileExists(zipPath) && ExtractAll(zipPath, targetFolder);
  // This cleanup runs after the extraction and does not depend on its success.
  if (subfolder && pattern) DeleteMatchingFiles(targetFolder + subfolder, pattern);
  // A package that failed stays on disk, so the next call can try it again.
  if (installed) DeleteNormal(zipPath);
  return installed;
}

int ExtractZipEntry(const std::wstring& targetFolder, CConverterBase& converter, ZipHandle zip) {
  unz_file_info64 info;
  char rawName[kMaxEntryName + 1] = {};
  // The reader leaves the name without its end mark when it fills the buffer.
  int rc = unzGetCurrentFileInfo64(zip, &info, rawName, kMaxEntryName, nullptr, 0, nullptr, 0);
  if (rc != UNZ_OK) return rc;
  // size_filename is the full stored length, even when the buffer received less: 300 bytes still
  // fit, 301 are refused. A refused entry returns 0, so the walk goes on to the next one.
  if (info.size_filename > kMaxEntryName) {
    LogWrite(L"Package entry with a name too long refused");
    return 0;
  }
  std::wstring name = (info.flag & kUtf8NameFlag) ? plat::Utf8ToWide(rawName) : converter.ToWide(rawName);
  for (wchar_t& c : name) {
    if (c == L'/') c = L'\\';
  }
  if (!IsSafeEntryName(name)) {
    LogWrite(L"Package entry outside the target refused: " + name);
    return 0;
  }
  std::wstring path = targetFolder + name;
  std::wstring folder = GetParentFolder(path);
  if (!FolderExists(folder) && !CreateFolderPath(folder)) return kZipFolderError;
  // A name ending in a separator stands for a folder, which now exists, so there is nothing to
  // write.
  if (GetFileNamePart(path).empty()) return 0;

  // Writing beside the target keeps the old file untouched until the new one is complete and its
  // CRC has been checked.
  std::wstring partial = path + L".new";
  rc = WriteZipEntryToFile(zip, partial);
  if (rc == 0) rc = PutInPlace(partial, path);
  if (rc != 0) {
    plat::DeleteFile(partial);
    return rc;
  }
  const tm_unz& date = info.tmu_date;
  SetFileTimeFromDos(path, static_cast<int>(date.tm_sec), static_cast<int>(date.tm_min),
                     static_cast<int>(date.tm_hour), static_cast<int>(date.tm_mday),
                     static_cast<int>(date.tm_mon), static_cast<int>(date.tm_year));
  return 0;
}

int WriteZipEntryToFile(ZipHandle zip, const std::wstring& path) {
  int rc = unzOpenCurrentFile(zip);
  if (rc != UNZ_OK) return rc;
  plat::File file;
  if (file.Open(path, plat::GENERIC_WRITE, 0, plat::CREATE_ALWAYS) != 0) {
    unzCloseCurrentFile(zip);
    return kZipWriteError;
  }
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadPiece]);
  int result = buffer ? 0 : kZipFolderError;
  while (result == 0) {
    int got = unzReadCurrentFile(zip, buffer.get(), kReadPiece);
    if (got <= 0) {
      // Zero ends the loop as success; a negative library error becomes the result.
      result = got;
      break;
    }
    uint32_t written = 0;
    if (file.Write(buffer.get(), static_cast<uint32_t>(got), &written) != 0 || written != static_cast<uint32_t>(got)) {
      result = kZipWriteError;
    }
  }
  file.Close();
  int closed = unzCloseCurrentFile(zip);
  // An earlier error takes precedence over the result of closing, which reports a CRC mismatch
  // after a full read.
  return result == 0 ? closed : result;
}

bool SetFileTimeFromDos(const std::wstring& path, int second, int minute, int hour, int day, int month,
                        int year) {
  std::tm local = {};
  local.tm_sec = second;
  local.tm_min = minute;
  local.tm_hour = hour;
  local.tm_mday = day;
  local.tm_mon = month;
  // std::tm counts years from 1900, so 2010 becomes 110. The month needs no change, since both
  // sides count from 0.
  local.tm_year = year - 1900;
  // A negative value lets mktime work out whether daylight saving time applied on that date.
  local.tm_isdst = -1;
  std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return false;
  plat::FileTime time = plat::TimespecToFileTime(timespec{seconds, 0});
  plat::File file;
  if (file.Open(path, plat::GENERIC_WRITE, plat::FILE_SHARE_READ | plat::FILE_SHARE_WRITE, plat::OPEN_EXISTING) != 0) {
    return false;
  }
  return file.SetTimes(&time, nullptr, &time) == 0;
}

// The flag sends exactly one of the last two packages to extraction and has the other deleted:
// true unpacks TAMV.zip and removes KQ.zip. Results are ignored, so one failure does not hold up
// the rest.
void InstallStartupPackages(bool newerDeviceFamily) {
  InstallZipPackage(true, L"mqvLocale.zip", L"Lang", L"mQV_*.dll", nullptr);
  InstallZipPackage(!newerDeviceFamily, L"KQ.zip", nullptr, nullptr, kResourceFolder);
  InstallZipPackage(newerDeviceFamily, L"TAMV.zip", nullptr, nullptr, kResourceFolder);
}
