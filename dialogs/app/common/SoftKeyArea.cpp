#include "dialogs/app/common/SoftKeyArea.h"

#include <algorithm>

#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/window.h"

plat::RECT ClientAboveSoftKeys(CWnd& dialog) {
  plat::RECT client;
  dialog.GetClientRect(&client);
  for (plat::HWND child : plat::GetChildren(dialog.m_hWnd)) {
    if (plat::GetClassName(child) != L"ToolbarWindow32" || !plat::IsWindowVisible(child)) continue;
    plat::RECT bar;
    plat::GetWindowRect(child, &bar);
    dialog.ScreenToClient(&bar);
    if (bar.top > client.bottom / 2) client.bottom = std::min(client.bottom, bar.top);
  }
  return client;
}
