/*
 * Declares a dialog object that lives apart from its window: it can be created and titled early,
 * and DialogProc ties it to a window when messages come. Derived classes change single steps by
 * overriding a handler.
 */
#pragma once
// The small dialog base of a Today item: a plain dialog procedure handing the
// messages to virtual handlers, a full-screen dialog with a drawn title bar.
#include <string>

#include "platform/os/types.h"

class CTodayDialog {
 public:
  CTodayDialog(void* instance, plat::HWND owner);
  virtual ~CTodayDialog();
  // A copy would hold the same title font, and both destructors would delete it.
  CTodayDialog(const CTodayDialog&) = delete;
  CTodayDialog& operator=(const CTodayDialog&) = delete;

  virtual intptr_t DialogProc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  virtual void Paint();
  virtual void CreateTitleFont();
  virtual intptr_t OnInitDialog();
  virtual void OnDestroy() {}
  virtual void OnOK();
  virtual void OnCancel();
  virtual void PaintHook(plat::HDC dc, const plat::RECT& client) {}
  virtual void OnActivate(plat::WPARAM wParam, plat::LPARAM lParam);
  virtual intptr_t OnOtherCommand(plat::WPARAM wParam, plat::LPARAM lParam);
  virtual void OnSettingChange(plat::WPARAM wParam, plat::LPARAM lParam);
  virtual intptr_t OnNotify() { return 0; }
  virtual intptr_t Default(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

  // Only stores the text; an open dialog shows it at its next painting.
  void SetTitle(std::wstring title) { m_title = std::move(title); }
  const std::wstring& Title() const { return m_title; }
  void SetOwner(plat::HWND owner) { m_owner = owner; }

 protected:
  void FitControlsToClient();

  // Null until DialogProc has received its first message.
  plat::HWND m_dialog = nullptr;
  void* m_instance = nullptr;
  plat::HWND m_owner = nullptr;
  std::wstring m_title;
  bool m_fullScreen = true;
  // Pixels, set by OnInitDialog; the title's rectangle ends here and the line is drawn at this
  // height.
  int m_titleBarHeight = 0;
  plat::HFONT m_titleFont = nullptr;
};
