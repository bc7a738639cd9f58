/*
 * Sizes the buttons and images of a tool bar from its window rectangle, and builds soft-key bars
 * from menu resources with translated labels. The sizes are computed once and kept in shared
 * state, so a new width factor or a resized bar takes effect only after a reset. The base menus
 * must be registered before a bar is loaded from them.
 */
#include "app/ui/shell/CommandBar.h"

#include <cmath>
#include <string>

#include "core/locale/Localization.h"
#include "core/screen/ScreenMetrics.h"
#include "core/screen/ShellCompat.h"
#include "app/ui/shell/UiMessages.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"

namespace {

constexpr int32_t kToolButtons = 5;

CommandBarMetrics g_metrics;
double g_widthFactor = 1.0;

}  // namespace

void SetCommandBarWidthFactor(double factor) { g_widthFactor = factor; }
double GetCommandBarWidthFactor() { return g_widthFactor; }

void ResetCommandBarMetrics() { g_metrics = CommandBarMetrics{}; }

const CommandBarMetrics& ComputeCommandBarButtonSize(plat::HWND bar, int32_t buttons) {
  // A button width other than 0 marks the sizes as computed. With a null bar before that, the
  // caller gets zeros.
  if (g_metrics.buttonWidth != 0 || bar == nullptr) return g_metrics;
  if (buttons <= 0) buttons = kToolButtons;
  plat::RECT r{};
  plat::GetWindowRect(bar, &r);
  const auto width = static_cast<int32_t>(std::lround(r.Width() * g_widthFactor));
  // The buttons stand edge to edge across the bar: nothing of it is left at the right.
  g_metrics.buttonWidth = width / buttons;
  // With a bar of 480 by 52, factor 1.0, five buttons and ScaleX(1) at 1, buttons are 96 by 48 and
  // images 89 by 42.
  g_metrics.buttonHeight = static_cast<int32_t>(r.Height()) - (ScaleX(1) > 1 ? 11 : 4);
  g_metrics.imageWidth = g_metrics.buttonWidth - 7;
  g_metrics.imageHeight = g_metrics.buttonHeight - 6;
  return g_metrics;
}

plat::HWND LoadCommandBarMenu(plat::HWND window, int32_t menuId) {
  if (window == nullptr || menuId < 0) return nullptr;
  // Menu labels are English resource texts; each is translated by its text.
  SetMenuBarLabelHook(window, [](const std::wstring& label) {
    std::wstring out;
    Translate(out, 0, label);
    // A label without a translation stays English instead of going blank.
    return out.empty() ? label : out;
  });
  SHMENUBARINFO info;
  info.hwndParent = window;
  info.nToolBarId = static_cast<plat::UINT>(menuId);
  if (!CompatSHCreateMenuBar(&info)) return nullptr;
  return info.hwndMB;
}

bool RemoveCommandBarButton(plat::HWND bar, plat::UINT command) {
  // TB_DELETEBUTTON wants a position, not a command, so the command is looked up first; a negative
  // index means the bar lacks it.
  const auto index = plat::SendMessage(bar, plat::TB_COMMANDTOINDEX, command, 0);
  if (index < 0) return false;
  return plat::SendMessage(bar, plat::TB_DELETEBUTTON, static_cast<plat::WPARAM>(index), 0) != 0;
}

void RegisterBaseMenuBars() {
  using plat::MenuItemTemplate;
  plat::RegisterMenuResource(kDefaultMenuBar, {MenuItemTemplate{L"OK", 1, 0, {}}, MenuItemTemplate{L"Cancel", 2, 0, {}},
                                               MenuItemTemplate{L"Keyb", ID_KEYBOARD, 0, {}}});
  plat::RegisterMenuResource(kCloseMenuBar, {MenuItemTemplate{L"Close", 1, 0, {}}, MenuItemTemplate{L"Keyb", ID_KEYBOARD, 0, {}}});
}

bool HasMenuResource(int32_t menuId) {
  if (menuId < 0) return false;
  plat::HMENU menu = plat::LoadMenu(menuId);
  // The loaded menu serves only as the test and is destroyed at once; the return line just
  // compares the handle.
  if (menu) plat::DestroyMenu(menu);
  return menu != nullptr;
}
