/*
 * Reads and sets the screen's orientation through one display-settings request, whose field and
 * flags decide whether it asks or acts. No state is kept, so each call reflects the display at
 * that moment. GetPortraitAngle only proposes an angle; the caller has to pass it to SetAngle to
 * turn the screen.
 */
#include "app/ui/shell/DisplayRotation.h"

#include "platform/ui/display/display_settings.h"
#include "platform/ui/window/screen.h"

namespace {

// The display's answer to one request, false when it refused.
bool Ask(uint32_t fields, uint32_t flags, uint32_t* orientation) {
  plat::DEVMODE mode;
  mode.dmFields = fields;
  mode.dmDisplayOrientation = *orientation;
  if (plat::ChangeDisplaySettingsEx(nullptr, &mode, nullptr, flags, nullptr) != plat::DISP_CHANGE_SUCCESSFUL) return false;
  *orientation = mode.dmDisplayOrientation;
  return true;
}

uint32_t NextClockwise(uint32_t angle) {
  switch (angle) {
    case plat::DMDO_0: return plat::DMDO_90;
    case plat::DMDO_90: return plat::DMDO_180;
    case plat::DMDO_180: return plat::DMDO_270;
    default: return plat::DMDO_0;
  }
}

}  // namespace

uint32_t CDisplayRotation::GetSupportedAngles() const {
  uint32_t mask = 0;
  // CDS_TEST keeps the request a question, so nothing on the screen changes.
  return Ask(plat::DM_DISPLAYQUERYORIENTATION, plat::CDS_TEST, &mask) ? mask : 0;
}

uint32_t CDisplayRotation::GetAngle() const {
  uint32_t angle = 0;
  return Ask(plat::DM_DISPLAYORIENTATION, plat::CDS_TEST, &angle) ? angle : 0;
}

bool CDisplayRotation::SetAngle(uint32_t angle) { return Ask(plat::DM_DISPLAYORIENTATION, 0, &angle); }

uint32_t CDisplayRotation::GetPortraitAngle() const {
  const uint32_t current = GetAngle();
  plat::RECT work{};
  plat::SystemParametersInfo(plat::SPI_GETWORKAREA, 0, &work, 0);
  if (work.Height() >= work.Width()) return current;
  const uint32_t supported = GetSupportedAngles();
  // Angle 0 has no bit in the mask, so it is accepted by itself.
  auto usable = [supported](uint32_t angle) { return angle == plat::DMDO_0 || (supported & angle) != 0; };
  // From angle 0 on a wide screen with mask 5 (1 | 4), the next angle 1 is in the mask and is
  // returned.
  const uint32_t next = NextClockwise(current);
  if (usable(next)) return next;
  const uint32_t after = NextClockwise(next);
  return usable(after) ? after : current;
}
