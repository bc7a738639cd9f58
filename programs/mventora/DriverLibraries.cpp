/*
 * Starts or holds the background scan for driver libraries, and at the end reports its result and
 * shuts the list down. StartDriverLibraries comes first; FinishDriverLibraries then reads what
 * that scan left in the shared list.
 */
#include "programs/mventora/DriverLibraries.h"

#include "drivers/host/DeviceDllList.h"
#include "drivers/host/DriverMessageBox.h"
#include "programs/mventora/Console.h"

namespace {
constexpr uint32_t kScanWaitMs = 5000;
}

void StartDriverLibraries(bool reachable) {
  if (reachable) GetDeviceDllList().StartBackgroundInit();
  else GetDeviceDllList().HoldBackgroundInit();
}

void FinishDriverLibraries() {
  CDeviceDllList& list = GetDeviceDllList();
  // A held scan is asked about first, so such a run does not wait five seconds for nothing.
  if (list.IsHeld()) {
    Say(L"driver libraries: not listed (nothing in this run could use them)");
  } else if (list.WaitLoaded(kScanWaitMs)) {
    const std::vector<SDeviceDllEntry> entries = list.GetEntries();
    Say(L"driver libraries: " + std::to_wstring(entries.size()) + L" listed");
    if (entries.empty()) Say(list.DescribeNoneFound());
    for (const SDeviceDllEntry& entry : entries) Say(L"driver library " + entry.path + L": " + entry.desc);
    for (const std::wstring& refused : list.GetRefused()) SayError(L"driver library refused: " + refused);
  } else {
    SayError(L"the driver libraries were not listed in time");
  }
  // Runs after a timeout too, and before the loop below, so boxes raised during the shutdown are
  // still collected.
  list.Shutdown();
  // The frame is gone: what a library could not show as it ended is said here.
  for (const SUnshownDriverBox& unshown : TakeUnshownDriverBoxes()) SayError(L"driver library: " + unshown.text);
}
