/*
 * Hosts item libraries inside one window: registry entries name the libraries, each library's
 * initialize function makes a child window, and the item records are kept in m_items. Create has
 * to come before LoadItems, which hands m_hwnd to the libraries, and Layout after it, to place the
 * loaded windows. Requests for options, from the script or a tap-and-hold, are posted as an item
 * index and return through WndProc. That static procedure finds the object through g_screen, so
 * one screen at a time is supported.
 */
#include "tools/today-host/TodayScreen.h"

#include <cstdio>

#include "platform/os/registry/registry.h"
#include "platform/os/system/library.h"
#include "platform/os/text/text.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window.h"
#include "app/ui/shell/Gesture.h"
#include "app/ui/shell/TodayItem.h"

namespace {

constexpr const wchar_t* kScreenClass = L"DesktopExplorerWindow";
constexpr plat::UINT kOpenOptions = plat::WM_APP + 1;  // wParam: the item's index
CTodayScreen* g_screen = nullptr;

// Flushed after each line, so that a program reading the output through a pipe sees it as things
// happen.
void Say(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

}  // namespace

CTodayScreen::~CTodayScreen() {
  // The windows go before their libraries: their procedures live there.
  if (plat::IsWindow(m_hwnd)) plat::DestroyWindow(m_hwnd);
  for (auto& item : m_items) plat::FreeLibrary(item->module);
  // Cleared last, because destroying the windows above can still send messages that WndProc
  // answers through this pointer.
  g_screen = nullptr;
}

bool CTodayScreen::Create(int width, int height) {
  // Set before the window exists, since WndProc may be called as soon as it is created.
  g_screen = this;
  plat::WNDCLASS wc;
  wc.lpfnWndProc = &CTodayScreen::WndProc;
  wc.background = m_watermark ? kTodayBackground : plat::GetSysColor(plat::COLOR_WINDOW);
  wc.lpszClassName = kScreenClass;
  plat::RegisterClass(wc);
  m_hwnd = plat::CreateWindowEx(0, kScreenClass, L"Today", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, width, height,
                                nullptr, 0);
  return m_hwnd != nullptr;
}

// An entry that is missing, disabled or of another type is passed over silently; a library that
// fails to load or makes no window is reported on stderr. Each failure after a successful load
// frees the library again.
bool CTodayScreen::LoadItem(const std::wstring& name) {
  plat::RegKey key;
  uint32_t type = 0, enabled = 0, options = 0;
  std::wstring dll;
  if (key.Open(plat::RegHive::LocalMachine, std::wstring(kTodayItemsKey) + L"\\" + name) != 0) return false;
  if (key.QueryDword(L"Type", type) != 0 || type != kTodayItemCustom) return false;
  if (key.QueryDword(L"Enabled", enabled) != 0 || enabled == 0) return false;
  // This value is optional: the result is not checked, and the item loads either way.
  key.QueryDword(L"Options", options);
  if (key.QueryString(L"DLL", dll) != 0 || dll.empty()) return false;
  void* module = plat::LoadLibrary(dll);
  auto initialize = reinterpret_cast<InitializeCustomItemFn>(plat::GetProcAddress(module, kInitializeCustomItemOrdinal));
  if (initialize == nullptr) {
    std::fprintf(stderr, "today: item %s: %s\n", plat::WideToUtf8(name).c_str(), plat::GetLibraryError().c_str());
    if (module) plat::FreeLibrary(module);
    return false;
  }
  // Allocated on its own so that its address stays the same when m_items grows: the library is
  // given this pointer here, and Layout sends it again.
  auto item = std::make_unique<TODAYLISTITEM>();
  item->name = name;
  item->options = options != 0;
  item->dllPath = dll;
  item->module = module;
  item->hwndCustom = initialize(item.get(), m_hwnd);
  if (item->hwndCustom == nullptr) {
    std::fprintf(stderr, "today: item %s made no window\n", plat::WideToUtf8(name).c_str());
    plat::FreeLibrary(module);
    return false;
  }
  m_items.push_back(std::move(item));
  return true;
}

int CTodayScreen::LoadItems() {
  plat::RegKey items;
  if (items.Open(plat::RegHive::LocalMachine, kTodayItemsKey) != 0) return 0;
  std::wstring name;
  // The index counts registry subkeys, not loaded items, so an entry that LoadItem refuses does
  // not end the walk.
  for (uint32_t i = 0; items.EnumSubKey(i, name) == 0; ++i) LoadItem(name);
  return static_cast<int>(m_items.size());
}

void CTodayScreen::Layout() {
  plat::RECT client;
  plat::GetClientRect(m_hwnd, &client);
  int y = 0;
  for (auto& item : m_items) {
    // Sent before cyp is read, because the item may set its height while answering. Heights of 40
    // and 60 put the first two items at y 0 and 40, and a third at 100.
    plat::SendMessage(item->hwndCustom, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<plat::WPARAM>(item.get()), 0);
    plat::MoveWindow(item->hwndCustom, 0, y, client.right, static_cast<int>(item->cyp), plat::TRUE);
    Say("item " + plat::WideToUtf8(item->name) + " at y " + std::to_string(y) + ", " + std::to_string(item->cyp) +
        " high");
    y += static_cast<int>(item->cyp);
  }
  plat::InvalidateRect(m_hwnd, nullptr, plat::TRUE);
}

// Posts instead of calling OpenOptions, because the dialog runs until it is closed and would hold
// up the script step that asked for it.
bool CTodayScreen::PostOpenOptions(const std::string& name) {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i]->options && plat::WideToUtf8(m_items[i]->name) == name)
      return plat::PostMessage(m_hwnd, kOpenOptions, i, 0);
  return false;
}

bool CTodayScreen::TakeStylus(const plat::MSG& msg) {
  if (msg.message == plat::WM_LBUTTONUP && m_holding) {
    m_holding = false;
    return true;
  }
  if (msg.message != plat::WM_LBUTTONDOWN) return false;
  // A new press drops a hold whose lift never arrived, so that the next lift is not swallowed by
  // mistake.
  m_holding = false;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i]->hwndCustom != msg.hwnd) continue;
    // An ordinary tap returns false, and the caller then dispatches the press to the item as
    // usual.
    if (!RecognizeTapAndHold(msg.hwnd, plat::GET_X_LPARAM(msg.lParam), plat::GET_Y_LPARAM(msg.lParam), false))
      return false;
    m_holding = true;
    if (m_items[i]->options) plat::PostMessage(m_hwnd, kOpenOptions, i, 0);
    else Say("item " + plat::WideToUtf8(m_items[i]->name) + " offers no options");
    return true;
  }
  return false;
}

void CTodayScreen::OpenOptions(size_t index) {
  // The index arrives as a message parameter, so it is checked before use.
  if (index >= m_items.size()) return;
  const TODAYLISTITEM& item = *m_items[index];
  // The dialog template and its procedure both come from the item's own library, and both are
  // needed.
  auto lookup = reinterpret_cast<plat::ModuleDialogLookup>(plat::GetProcAddress(item.module, plat::kModuleDialogSymbol));
  auto proc = reinterpret_cast<CustomItemOptionsDlgProcFn>(plat::GetProcAddress(item.module, kCustomItemOptionsDlgProcOrdinal));
  const plat::DialogTemplate* dialog = lookup ? lookup(kTodayOptionsDialogId) : nullptr;
  if (dialog == nullptr || proc == nullptr) {
    Say("options of " + plat::WideToUtf8(item.name) + ": the library has no options dialog");
    return;
  }
  const intptr_t result = plat::DialogBoxIndirectParam(*dialog, m_hwnd, proc, 0);
  Say("options of " + plat::WideToUtf8(item.name) + " ended: " + std::to_string(result));
}

// Returns 1 when the background was painted and 0 when it was not, which leaves the filling to the
// item.
plat::LRESULT CTodayScreen::DrawWatermark(const STodayDrawWatermarkInfo* info) const {
  if (!m_watermark || info == nullptr) return 0;
  plat::HBRUSH brush = plat::CreateSolidBrush(kTodayBackground);
  plat::FillRect(info->hdc, &info->rc, brush);
  plat::DeleteObject(brush);
  return 1;
}

plat::LRESULT CTodayScreen::WndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (msg) {
    case TODAYM_GETCOLOR: return wParam == TODAYCOLOR_TEXT ? kTodayText : 0;
    case TODAYM_DRAWWATERMARK:
      return g_screen ? g_screen->DrawWatermark(reinterpret_cast<const STodayDrawWatermarkInfo*>(lParam)) : 0;
    case kOpenOptions:
      if (g_screen) g_screen->OpenOptions(wParam);
      return 0;
    // Destroying the screen window also ends the host's message loop.
    case plat::WM_DESTROY: plat::PostQuitMessage(0); return 0;
    default: return plat::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
