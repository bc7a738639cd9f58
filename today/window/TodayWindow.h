#pragma once
// The small window base of a Today item: one object, one child window of the
// Today screen, the messages handed to virtual handlers.
#include <string>

#include "platform/os/types.h"

struct TODAYLISTITEM;

class CTodayWindow {
 public:
  CTodayWindow(void* instance, std::wstring className, std::wstring windowName);
  virtual ~CTodayWindow();
  CTodayWindow(const CTodayWindow&) = delete;
  CTodayWindow& operator=(const CTodayWindow&) = delete;

  virtual plat::LRESULT WindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  virtual void PaintIcon(plat::HDC dc, const plat::RECT& client) {}
  // The screen's text colour and the caption font.
  virtual void Create(plat::HWND parent);
  virtual int OnCreate() { return 0; }
  virtual void OnDestroy() {}
  virtual void PaintCaption(plat::HDC dc, const plat::RECT& client) {}
  virtual plat::LRESULT EraseBackground(plat::HDC dc);
  virtual plat::LRESULT RefreshCacheHook(TODAYLISTITEM* item) { return 0; }
  virtual plat::LRESULT ClearCache() { return 0; }
  virtual void OnLButtonUp() {}
  virtual void OnLButtonDown() {}
  virtual plat::LRESULT OnSettingChange() { return 0; }
  virtual plat::LRESULT OnNotify() { return 0; }
  virtual plat::LRESULT Default(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

  // Registers the class and creates the window as a child of the Today screen.
  plat::HWND Initialize(plat::HWND parent);
  plat::HWND Handle() const { return m_hwnd; }
  const std::wstring& ClassName() const { return m_className; }

 protected:
  plat::HWND m_hwnd = nullptr;
  plat::HWND m_parent = nullptr;
  void* m_instance = nullptr;
  std::wstring m_className;
  std::wstring m_windowName;
  bool m_refreshPending = false;
  bool m_watermark = false;
  plat::HICON m_icon = nullptr;
  int m_iconSize = 0;
  int m_itemHeight = 0;
  plat::COLORREF m_textColor = 0;
  plat::HFONT m_captionFont = nullptr;
};

// The library's one item window, which the window procedure serves.
void SetTodayWindowObject(CTodayWindow* window);
CTodayWindow* GetTodayWindowObject();
