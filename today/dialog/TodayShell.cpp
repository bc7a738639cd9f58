/*
 * Sizes a dialog to the work area on request; the two message handlers only report whether the
 * window exists. Of the flags, SHIDIF_SIZEDLGFULLSCREEN alone has an effect.
 */
#include "today/dialog/TodayShell.h"

#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

plat::BOOL TodaySHInitDialog(plat::HWND dialog, plat::DWORD flags) {
  if (!plat::IsWindow(dialog)) return plat::FALSE;
  if (flags & SHIDIF_SIZEDLGFULLSCREEN) {
    // The work area need not start at 0, so its left and top are used as well.
    plat::RECT work;
    plat::SystemParametersInfo(plat::SPI_GETWORKAREA, 0, &work, 0);
    plat::MoveWindow(dialog, work.left, work.top, work.right - work.left, work.bottom - work.top, plat::TRUE);
  }
  return plat::TRUE;
}

plat::BOOL TodaySHHandleWMActivate(plat::HWND dialog, plat::WPARAM, plat::LPARAM) { return plat::IsWindow(dialog); }

plat::BOOL TodaySHHandleWMSettingChange(plat::HWND dialog, plat::WPARAM, plat::LPARAM) { return plat::IsWindow(dialog); }
