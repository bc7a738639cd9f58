#include "dialogs/app/common/SoftKeyArea.h"

#include <algorithm>

#include "app/ui/layout/DialogLayout.h"
#include "core/screen/ShellCompat.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/window.h"

namespace {

// A bar over the lower half of the dialog takes its part of the client area.
void KeepAbove(CWnd& dialog, plat::HWND bar, plat::RECT& client) {
  if (!plat::IsWindowVisible(bar)) return;
  plat::RECT r;
  plat::GetWindowRect(bar, &r);
  dialog.ScreenToClient(&r);
  if (r.top > client.bottom / 2) client.bottom = std::min(client.bottom, r.top);
}

}  // namespace

plat::RECT ClientAboveSoftKeys(CWnd& dialog) {
  plat::RECT client;
  dialog.GetClientRect(&client);
  for (plat::HWND child : plat::GetChildren(dialog.m_hWnd))
    if (plat::GetClassName(child) == L"ToolbarWindow32") KeepAbove(dialog, child, client);
  // The soft-key bar the shell layer gives a full-screen dialog: a window of its own.
  for (plat::HWND top : plat::GetTopLevelWindows())
    if (plat::GetOwner(top) == dialog.m_hWnd && plat::GetClassName(top) == kMenuBarClass)
      KeepAbove(dialog, top, client);
  // Laid out before its bar is shown: the bar's place is kept all the same.
  plat::POINT bar{0, std::min(SoftKeyBarTop(dialog.m_hWnd), 1 << 20)};
  dialog.ScreenToClient(&bar);
  client.bottom = std::min<plat::LONG>(client.bottom, std::max<plat::LONG>(bar.y, client.bottom / 2));
  return client;
}
