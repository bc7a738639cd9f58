#pragma once
// The Today screen: a full-screen window that loads the items registered under
// HKLM "SOFTWARE\Microsoft\Today\Items", stacks them from the top at the height
// each reports, answers their colour and background requests and opens an
// item's options dialog when the item was registered with options: by the
// Today settings' Options button (the script's "options NAME") or a
// tap-and-hold on the item.
#include <memory>
#include <string>
#include <vector>

#include "platform/os/types.h"
#include "platform/ui/message/message_queue.h"
#include "today/item/TodayMessages.h"

inline constexpr plat::COLORREF kTodayBackground = 0x00F8E8DD;  // a light blue sky
inline constexpr plat::COLORREF kTodayText = 0x00602000;        // dark blue

class CTodayScreen {
 public:
  // watermark false: the screen draws no background behind the items (they fill their own).
  explicit CTodayScreen(bool watermark) : m_watermark(watermark) {}
  ~CTodayScreen();
  CTodayScreen(const CTodayScreen&) = delete;
  CTodayScreen& operator=(const CTodayScreen&) = delete;

  bool Create(int width, int height);
  // Loads every enabled library item; the number shown. Problems are said on stderr.
  int LoadItems();
  // Asks the items for their heights and puts them one under the other.
  void Layout();
  // Opens the named item's options dialog later, from the message loop; false
  // when no item of that name offers options.
  bool PostOpenOptions(const std::string& name);
  // A stylus message on its way to an item: true when the screen took it (a
  // tap-and-hold, which opens the options instead of the item's program, and
  // the lift that ends it).
  bool TakeStylus(const plat::MSG& msg);
  plat::HWND Handle() const { return m_hwnd; }
  const std::vector<std::unique_ptr<TODAYLISTITEM>>& Items() const { return m_items; }

 private:
  static plat::LRESULT WndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  plat::LRESULT DrawWatermark(const STodayDrawWatermarkInfo* info) const;
  void OpenOptions(size_t index);
  bool LoadItem(const std::wstring& name);

  bool m_watermark;
  bool m_holding = false;  // a tap-and-hold was taken; its lift is the screen's too
  plat::HWND m_hwnd = nullptr;
  std::vector<std::unique_ptr<TODAYLISTITEM>> m_items;
};
