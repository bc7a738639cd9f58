/*
 * Answers orientation requests by changing the width and height in the screen configuration. The
 * first call that brings a mode records the current size as the native one; later angles are
 * worked out from that record, so turns do not add up.
 */
#include "platform/ui/display/display_settings.h"

#include <mutex>

#include "platform/ui/window/screen.h"

namespace plat {
namespace {

struct Rotation {
  std::mutex mutex;
  bool known = false;
  int nativeWidth = 0;
  int nativeHeight = 0;
  DWORD angle = DMDO_0;
};

Rotation& State() {
  // Never deleted, so the mutex stays usable while other statics are destroyed.
  static auto* state = new Rotation;
  return *state;
}

bool ValidAngle(DWORD angle) { return angle == DMDO_0 || angle == DMDO_90 || angle == DMDO_180 || angle == DMDO_270; }

}  // namespace

LONG ChangeDisplaySettingsEx(const wchar_t*, DEVMODE* mode, HWND, DWORD flags, void*) {
  if (mode == nullptr) return DISP_CHANGE_BADPARAM;
  Rotation& r = State();
  std::lock_guard lock(r.mutex);
  ScreenConfig config = GetScreenConfig();
  if (!r.known) {
    r.known = true;
    r.nativeWidth = config.width;
    r.nativeHeight = config.height;
  }
  if (mode->dmFields & DM_DISPLAYQUERYORIENTATION) {
    mode->dmDisplayOrientation = DMDO_90 | DMDO_180 | DMDO_270;
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (!(mode->dmFields & DM_DISPLAYORIENTATION)) return DISP_CHANGE_BADPARAM;
  if (flags & CDS_TEST) {
    mode->dmDisplayOrientation = r.angle;
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (!ValidAngle(mode->dmDisplayOrientation)) return DISP_CHANGE_BADMODE;
  r.angle = mode->dmDisplayOrientation;
  // With a native size of 240 by 320, 90 degrees gives 320 by 240, and 180 after that gives 240 by
  // 320 again.
  const bool turned = r.angle == DMDO_90 || r.angle == DMDO_270;
  config.width = turned ? r.nativeHeight : r.nativeWidth;
  config.height = turned ? r.nativeWidth : r.nativeHeight;
  SetScreenConfig(config);
  return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace plat
