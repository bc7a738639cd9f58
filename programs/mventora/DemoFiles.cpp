/*
 * Puts the shipped sample in place of demonstration files that are missing. InstallDemoFiles reads
 * the three paths from the settings and asks WantsDemoFile about each one. Map and waypoints are
 * plain copies, while the airspace texts are loaded into a container and written out as one binary
 * file. Each attempt ends in TellDemoInstall, so success and failure are both said.
 */
#include "programs/mventora/DemoFiles.h"

#include <filesystem>
#include <vector>

#include "airspace/binary/BinaryAirspaceWriter.h"
#include "airspace/database/AirspaceContainer.h"
#include "airspace/item/AirspaceItem.h"
#include "config/settings/Settings.h"
#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/DataFolder.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kSampleAirspaces[] = {"Sample-airspace.txt", "Sample-restricted.txt"};
constexpr uint32_t kItemWaitMs = 1000;

// The setting names that demonstration file, and the file is not there.
bool WantsDemoFile(const std::wstring& setting, const wchar_t* demoName) {
  // Only the file name counts, without regard to case, so Demo.VTM in another folder matches too;
  // a file that exists is left alone.
  return plat::NamesEqualNoCase(GetFileNamePart(setting), demoName) && !FileExists(setting);
}

// The sample's OpenAir files read and written as one binary airspace file.
bool WriteDemoAirspace(const fs::path& sample, const std::wstring& target) {
  auto* container = new CAirspaceContainer();
  container->Unlock(ITF_LOCK_EXCLUSIVE);
  bool ok = true;
  for (const char* name : kSampleAirspaces) {
    const std::wstring copy = target + L"." + plat::Utf8ToWide(name);
    int error = 0;
    // ok stands last so that the second file is still tried after the first failed, while one
    // failure keeps the result false. The copy is a work file beside the target, such as
    // demo.qvb.Sample-airspace.txt, deleted either way.
    ok = CopyShippedFile(sample / name, copy) && container->LoadFile(copy, error, true, true, false) && ok;
    plat::DeleteFile(copy);
  }
  std::vector<CAirspaceItem*> items;
  for (int32_t i = 0; i < container->GetCount(); ++i)
    if (auto* item = static_cast<CAirspaceItem*>(container->GetAt(i, ITF_LOCK_SHARED, kItemWaitMs)))
      items.push_back(item);
  // No items at all counts as a failure and writes nothing; the writer reports success as 0.
  ok = ok && !items.empty() &&
       WriteBinaryAirspaceFile(target, items.data(), static_cast<int>(items.size()), CBinaryWriteOptions{}) == 0;
  // GetAt handed out each item under a shared lock, so it is unlocked and released before the
  // container is cleared.
  for (CAirspaceItem* item : items) {
    item->Unlock(ITF_LOCK_SHARED);
    item->Release();
  }
  container->Clear();
  container->Release();
  return ok;
}

void TellDemoInstall(bool ok, const std::wstring& what, const std::wstring& path) {
  if (ok)
    Say(L"the sample's " + what + L" installed as " + path);
  else
    SayError(L"the sample's " + what + L" could not be installed as " + path);
}
}  // namespace

void InstallDemoFiles(const std::string& dataFolder) {
  if (dataFolder.empty()) return;
  const fs::path sample = fs::path(dataFolder) / "sample";
  const CSystemSettings files = g_settings->Read(&CSettings::system);
  if (WantsDemoFile(files.fileTerrain, L"demo.vtm"))
    TellDemoInstall(CopyShippedFile(sample / "Sample.vtm", files.fileTerrain), L"map", files.fileTerrain);
  if (WantsDemoFile(files.fileWaypoints, L"demo.cup"))
    TellDemoInstall(CopyShippedFile(sample / "Sample.cup", files.fileWaypoints), L"waypoints", files.fileWaypoints);
  if (WantsDemoFile(files.fileAirspace, L"demo.qvb"))
    TellDemoInstall(WriteDemoAirspace(sample, files.fileAirspace), L"airspace", files.fileAirspace);
}
