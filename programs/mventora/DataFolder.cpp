/*
 * Finds the shipped data on the host and copies it onto the device. Sources are host paths, while
 * targets are device paths with backslashes that MapDevicePath turns into host paths before a file
 * is touched. Sounds, language files and the sample profile all go through CopyToDevice, and each
 * installer decides for itself whether an existing file is replaced. The program file must be set
 * before sounds or language files are installed, because their target folder is derived from it.
 */
#include "programs/mventora/DataFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kSampleFlight = "nmea/flight-0asljd01.nmea";
// The sample profile names these by their device paths in the profile folder.
constexpr const char* kSampleFiles[] = {"Sample.cup", "Sample-airspace.txt", "Sample-restricted.txt", "Sample.vtm"};
constexpr const char* kSampleProfile = "Default.xml";

// The sample flight alone marks a data folder; the other shipped files are not checked here.
bool HoldsData(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / kSampleFlight, error);
}

constexpr const char* kLanguageList = "mVentoraLocale.txt";

// The program's folder on the device, with its backslash.
std::wstring ProgramFolder() {
  const std::wstring program = plat::GetProgramFile();
  // "\Program Files\mVentora\fetchwing" gives "\Program Files\mVentora\". Without a backslash,
  // npos + 1 wraps to 0 and the result is empty.
  return program.substr(0, program.rfind(L'\\') + 1);
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  // A file missing on the device counts as different, which makes InstallLanguageFiles copy it.
  if (!first || !second) return false;
  // With both ends given, files of different length compare unequal, even when one is the
  // beginning of the other.
  return std::equal(std::istreambuf_iterator<char>(first), {}, std::istreambuf_iterator<char>(second), {});
}

// False with why in *why (when given) when the file could not be put there.
bool CopyToDevice(const fs::path& from, const std::wstring& devicePath, std::string* why = nullptr) {
  std::string host;
  if (plat::MapDevicePath(devicePath, host) != 0) {
    if (why) *why = "not a place on the device";
    return false;
  }
  std::error_code error;
  fs::create_directories(fs::path(host).parent_path(), error);
  // The folder's own failure names the cause (a read-only card), not the file's.
  std::error_code folder = error;
  if (fs::copy_file(from, host, fs::copy_options::overwrite_existing, error)) return true;
  // copy_file has reset error by now, so a failure to make the folder survives only in the copy
  // taken before it.
  if (why) *why = (folder ? folder : error).message();
  return false;
}
}  // namespace

bool CopyShippedFile(const std::string& hostFile, const std::wstring& devicePath) {
  return CopyToDevice(hostFile, devicePath);
}

std::string FindDataFolder(const std::string& given) {
  // A folder given by the caller is final: when it holds no data the result is empty, with no
  // search beside the program.
  if (!given.empty()) return HoldsData(given) ? given : std::string();
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // For a program in /usr/bin this tries /usr/bin/data, then /usr/share/mventora.
  for (const fs::path& folder : {program.parent_path() / "data", program.parent_path() / ".." / "share" / "mventora"})
    if (HoldsData(folder)) return fs::weakly_canonical(folder, error).string();
  return {};
}

SSoundInstall InstallSoundFiles(const std::string& dataFolder) {
  const std::wstring sounds = ProgramFolder() + L"Sounds\\";
  std::error_code error;
  SSoundInstall result;
  // If the Sounds folder cannot be opened the loop does not run, and both counts stay 0 with an
  // empty error.
  for (const auto& entry : fs::directory_iterator(fs::path(dataFolder) / "Sounds", error)) {
    if (entry.path().extension() != ".wav") continue;
    const std::wstring target = sounds + plat::Utf8ToWide(entry.path().filename().string());
    std::string host, why;
    if (plat::MapDevicePath(target, host) != 0) continue;
    // Existence is enough: the contents are not compared, so a user's own sound stays.
    if (fs::exists(host, error) || CopyToDevice(entry.path(), target, &why)) {
      ++result.present;
    } else {
      if (result.error.empty()) result.error = why;
      ++result.missing;
    }
  }
  return result;
}

int InstallLanguageFiles(const std::string& dataFolder) {
  const fs::path data(dataFolder);
  std::vector<fs::path> shipped{fs::path(kLanguageList)};
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(data / "Locale", error))
    if (entry.is_regular_file(error)) shipped.push_back(fs::relative(entry.path(), data, error));
  int present = 0;
  for (const fs::path& file : shipped) {
    std::wstring target = ProgramFolder() + plat::Utf8ToWide(file.generic_string());
    // generic_string parts folders with '/', but device paths need '\'.
    std::replace(target.begin(), target.end(), L'/', L'\\');
    std::string host;
    if (!fs::is_regular_file(data / file, error) || plat::MapDevicePath(target, host) != 0) continue;
    // Identical files are counted without being written again.
    if (SameBytes(data / file, host) || CopyToDevice(data / file, target)) ++present;
  }
  return present;
}

std::string SampleFlightPath(const std::string& dataFolder) { return (fs::path(dataFolder) / kSampleFlight).string(); }

bool InstallSampleData(const std::string& dataFolder, const std::wstring& profileFolder,
                       const std::wstring& profileFile) {
  const fs::path sample = fs::path(dataFolder) / "sample";
  bool copied = CopyToDevice(sample / kSampleProfile, profileFolder + profileFile);
  // The copy stands before && so that one failure does not stop the remaining files from being
  // copied.
  for (const char* name : kSampleFiles)
    copied = CopyToDevice(sample / name, profileFolder + plat::Utf8ToWide(name)) && copied;
  return copied;
}

bool MakeFreshStorageCard() {
  std::string host;
  if (plat::MapDevicePath(plat::kStorageCardFolder, host) != plat::kFsOk) return false;
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose target is absent still counts as
  // there. A status that cannot be read is not not_found either, and nothing is made.
  if (fs::symlink_status(host, error).type() != fs::file_type::not_found) return false;
  return plat::CreateDirectory(plat::kStorageCardFolder) == plat::kFsOk;
}

bool IsInstalledProgram() {
  std::error_code error;
  // Links are resolved first, so a link to the program elsewhere still leads to its real bin
  // folder.
  const fs::path program = fs::canonical("/proc/self/exe", error);
  if (error) return false;
  return program.parent_path().filename() == "bin" &&
         HoldsData(program.parent_path().parent_path() / "share" / "mventora");
}
