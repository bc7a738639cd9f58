// The recorder wizard's settings file ("FWCGLOB.XML") of any bytes: loaded
// as at its start, the serial port list made from it, the flight list sorted
// by its saved column, and saved again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "core/settings/SettingsAppHost.h"
#include "platform/os/fs/device_root.h"
#include "drivers/host/flights/FlightRows.h"
#include "wizard/settings/WizardSettings.h"
#include "wizard/settings/WizardSettingsStore.h"

namespace {
// Reports the same application name that the store is opened with below.
class CWizardName : public ISettingsAppHost {
 public:
  std::wstring GetAppName() const override { return L"Fetchwing"; }
};

// The two rows differ in every column, so a sort by any of them has something to compare. The
// second flight lands after midnight, and its pilot's name starts in lower case.
const wchar_t kFlights[] =
    L"flid,file,date,tkf,lnd,plt\r\n"
    L"1,a.igc,03.07.2026,10:00:00,12:00:00,Jane\r\n"
    L"2,b.igc,02.07.2026,23:00:00,01:00:00,joe\r\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CWizardName name;
  // Runs once per process: the folders, the device root and the host stay in place for later
  // inputs. The host is handed the address of a static object, which outlives each call.
  static const std::filesystem::path file = [] {
    const auto root = mvfuzz::ScratchFolder("mv_fuzz_wizard_settings");
    std::filesystem::create_directories(root / "Program Files" / "mVentora");
    std::filesystem::create_directories(root / "My Documents");
    plat::SetDeviceRoot(root.string());
    plat::SetProgramFile(L"\\Program Files\\mVentora\\fetchwing");
    SetSettingsAppHost(&name);
    return root / "Program Files" / "mVentora" / "FWCGLOB.XML";
  }();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // store opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CWizardSettingsStore store;
  if (!store.Open(L"Fetchwing")) return 0;
  CWizardSettings settings;
  settings.Load(store);
  settings.EnumPorts([](const std::wstring&) { return true; });
  std::vector<CFlightRow> rows = ParseFlightList(kFlights);
  // The sort key comes from the loaded file.
  SortFlightRows(rows, settings.sort);
  settings.sort = NextSortKey(settings.sort, kColPilot);
  settings.Save(store);
  store.Close();
  return 0;
}
