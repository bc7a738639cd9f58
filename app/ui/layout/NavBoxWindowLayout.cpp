/*
 * Passes a window's client width and height to the navbox layout; a null window starts no layout.
 */
#include "app/ui/layout/NavBoxWindowLayout.h"

#include "platform/ui/window/window.h"

bool BeginNavBoxLayoutForWindow(plat::HWND window) {
  if (!window) return false;
  plat::RECT client{};
  plat::GetClientRect(window, &client);
  BeginNavBoxLayoutForArea(client.right - client.left, client.bottom - client.top);
  return true;
}
