// fetchwing: the recorder wizard. Leads the pilot page by page through a
// transfer with a flight recorder: download flights, upload and download
// waypoints and declarations, through the driver libraries beside it.
#include <cstdio>
#include <memory>
#include <string>

#include "core/io/FileSystem.h"
#include "core/locale/Localization.h"
#include "core/thread/LogFile.h"
#include "drivers/host/DeviceDllList.h"
#include "drivers/host/ProgramDriverFolders.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/system/heap_pages.h"
#include "platform/os/text/text.h"
#include "programs/fetchwing/Options.h"
#include "programs/fetchwing/FetchwingApp.h"
#include "programs/mventora/application/SingleInstance.h"

namespace {

constexpr const char* kInstanceKey = "SKARVEL_Fetchwing_SingleInstanceMutex ";
constexpr int kAnotherCopy = -2;

}  // namespace

int main(int argc, char** argv) {
  plat::UseLargeHeapPages();
  if (plat::InitDeviceRoot(argc, argv) != 0) {
    std::fprintf(stderr, "fetchwing: the device root folder cannot be made: %s\n", plat::DeviceRootProblem().c_str());
    return 1;
  }
  SWizardOptions options;
  std::string error;
  if (!ParseWizardOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "fetchwing: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(WizardUsageText(plat::GetDeviceRoot()).c_str(), stdout);
    return 0;
  }
  plat::SetProgramFile(L"\\Program Files\\mVentora\\fetchwing");
  CreateFolderPath(L"\\Program Files\\mVentora");
  // A device root without driver libraries of its own uses those of this build or installation.
  AddProgramDriverFolders();
  // One copy per device root; a second start brings the running one forward.
  CFetchwingApp program(options);
  CSingleInstance instance(CSingleInstance::LockFolder(), kInstanceKey + plat::GetDeviceRoot());
  if (!instance.Acquire([&program] { program.BringToFront(); })) {
    const bool answered = instance.HandOver(3, 1000);
    std::printf(answered ? "fetchwing already runs on this device root: it was brought to the front\n"
                         : "fetchwing already runs on this device root (it did not answer)\n");
    return kAnotherCopy;
  }
  return program.Run();
}
