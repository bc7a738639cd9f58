#include "programs/mventora/startup/PlatformOptions.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "app/ui/shell/CommandBar.h"
#include "core/settings/GlobalXmlStore.h"
#include "core/style/ScreenScale.h"
#include "dialogs/app/menu/MenuDlg.h"
#include "platform/os/text/text.h"
#include "platform/ui/window/screen.h"

namespace {

class CProgramOptionsHost : public ICeMfcOptionsHost {
 public:
  double ScreenScaleX() const override { return GetScreenScaleX(); }
  double ScreenScaleY() const override { return GetScreenScaleY(); }
  // There is no shell compatibility layer here: it has no scale to take and
  // no shell libraries to skip.
  void SetShellScale(double, double) override {}
  void SetSkipShellLibraries(bool) override {}
  bool GetWorkAreaTop(int32_t& top) const override {
    plat::RECT area{};
    if (!plat::SystemParametersInfo(plat::SPI_GETWORKAREA, 0, &area, 0)) return false;
    top = area.top;
    return true;
  }
  void SetCommandBarWidth(double fraction) override { SetCommandBarWidthFactor(fraction); }
  // The kernel's version and the system's name stand for the handheld's.
  bool GetOsVersion(uint32_t& major, std::wstring& oemInfo) const override {
    utsname names{};
    if (uname(&names) != 0) return false;
    major = static_cast<uint32_t>(std::strtoul(names.release, nullptr, 10));
    oemInfo = plat::Utf8ToWide(names.sysname);
    return true;
  }
};

}  // namespace

void ApplyPlatformOptions() {
  CProgramOptionsHost host;
  CGlobalXmlStore store;
  uint32_t menuIcons = 0;
  store.LoadCeMfcOptions(menuIcons, false, host);
  SetMenuIconOptions(menuIcons);
}
