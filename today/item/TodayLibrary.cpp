/*
 * Keeps the library's item and dialog objects from attach to detach and routes the two exports to
 * them. Attach must run before InitializeCustomItem, which otherwise answers null.
 */
#include "today/item/TodayLibrary.h"

#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "today/dialog/TodayOptionsDlg.h"
#include "today/item/TodayScale.h"

using namespace today;
#include "today/item/TodayVariant.h"
#include "today/window/TodayItemWnd.h"

namespace {
CTodayItemWnd* g_item = nullptr;
CTodayDialog* g_dialog = nullptr;
}  // namespace

void TodayLibraryAttach(void* instance, const STodayVariant& variant) {
  // The scale comes first, since LoadItemIcon sizes the icon with it.
  SetTodayScale(ComputeTodayScale(plat::GetSystemMetrics(plat::SM_CXSCREEN), plat::GetSystemMetrics(plat::SM_CYSCREEN)));
  g_item = new CTodayItemWnd(instance, variant);
  // Height 0 means not chosen yet; RefreshCacheHook then fills in the scaled default.
  g_item->SetItemHeight(0);
  g_item->LoadItemIcon();
  plat::UnregisterClass(variant.windowClass);
  SetTodayWindowObject(g_item);
  g_dialog = new CTodayOptionsDlg(instance, nullptr);
  g_dialog->SetTitle(variant.optionsTitle);
}

void TodayLibraryDetach() {
  // Cleared before the delete, so that a late message goes to the default window procedure and not
  // to a deleted object.
  SetTodayWindowObject(nullptr);
  delete g_item;
  g_item = nullptr;
  delete g_dialog;
  g_dialog = nullptr;
}

plat::HWND InitializeCustomItem(TODAYLISTITEM*, plat::HWND parent) {
  if (g_item == nullptr) return nullptr;
  const plat::HWND hwnd = g_item->Initialize(parent);
  if (g_dialog) g_dialog->SetOwner(hwnd);
  return hwnd;
}

intptr_t CustomItemOptionsDlgProc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  return g_dialog ? g_dialog->DialogProc(dialog, msg, wParam, lParam) : 0;
}
