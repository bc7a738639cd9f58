#pragma once
// The base of every dialog of the program: the template for the screen's
// layout, the measured dialog font, registration with the main frame while
// modal, closing by itself after a quiet time in flight, the title in the
// navigation bar, the hardware keys and the on-screen keyboard. Derived
// dialogs fill their controls in OnInitDialogBody.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/dialog/dialog.h"

class CVtxDialog : public CDialog {
 public:
  CVtxDialog(plat::UINT templateId, CWnd* parent, const wchar_t* name = nullptr);

  // Picks the portrait, landscape or tall template for the screen; returns the id.
  int32_t SetTemplate(int32_t portraitId, int32_t landscapeId, int32_t tallId);
  void SetAutoClose(int32_t timeoutMs, bool always);
  void SetAutoCloseCommand(int32_t command) { m_autoCloseCommand = command; }
  void SetMenuBarId(int32_t id) { m_menuBarId = id; }
  // The "Keyb" soft key is removed once the bar is built.
  void SetHideKeyboardButton(bool hide) { m_hideKeyboardButton = hide; }
  // Off: controls the template and font put under the soft-key bar stay where they are.
  void SetFitAboveSoftKeys(bool fit) { m_fitAboveSoftKeys = fit; }
  // The soft-key bar of a full-screen dialog, null before it is shown or without one.
  plat::HWND GetMenuBar() const { return m_menuBar; }
  void HideInputPanelButton(bool hide);
  void StampActivity();
  void SetTranslationFilter(std::function<bool(int)> filter) { m_filter = std::move(filter); }

  intptr_t DoModal() override;
  bool OnInitDialog() override;
  // Filled controls go here; derived dialogs call the base first.
  virtual bool OnInitDialogBody();
  // The frame's 100 ms timer while this dialog is the registered modal one.
  virtual void OnIdleTick(plat::UINT_PTR timerId);
  bool PreTranslateMessage(plat::MSG* msg) override;
  // Both run inside the crash guard.
  bool OnCmdMsg(plat::UINT id, int code, void* extra, void* handlerInfo) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  const std::wstring& GetTitle() const { return m_title; }
  const std::wstring& GetName() const { return m_name; }
  int32_t GetAutoCloseTimeout() const { return m_autoCloseTimeout; }
  int32_t GetMenuBarId() const { return m_menuBarId; }
  // Whether a soft-key bar stands over the dialog's bottom once it is shown.
  bool HasSoftKeyBar() const;

 protected:
  plat::LRESULT OnRelayout(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnChildOpened(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnHelp(plat::WPARAM, plat::LPARAM);
  void OnHelpCommand();
  void OnKeyboard();
  DECLARE_MESSAGE_MAP()

 private:
  void TryHideInputPanelButton();
  std::function<bool(int)> m_filter;
  bool m_hideKeyboardButton = false;
  bool m_fitAboveSoftKeys = true;
  uint32_t m_lastActivity = 0;
  int32_t m_autoCloseTimeout = 0;
  bool m_autoCloseAlways = false;
  int32_t m_autoCloseCommand = 2;
  int32_t m_menuBarId = 178;
  bool m_hideSipRequested = false;
  bool m_hideSipPending = false;
  std::wstring m_title;
  std::wstring m_name;
  plat::HWND m_menuBar = nullptr;
};

// The control the on-screen keyboard should type into, or null.
plat::HWND FindKeyboardTarget();

// Face and size every dialog (and every page) gets instead of its template's
// when the template has the same face; size -1 or 0: none. Set once at start-up.
struct MeasuredFont {
  std::wstring face;
  int32_t pointSize = -1;
};
MeasuredFont& DialogFont();
MeasuredFont& PageFont();
// The template's font replaced by the measured one when the faces match.
void ApplyMeasuredFont(const MeasuredFont& font, plat::DialogTemplate& tmpl);

// Pixels of a template at its own font.
void MeasureDialogTemplate(const plat::DialogTemplate& tmpl, int& width, int& height);
// Pixels of dialog units at a face and point size.
void DialogUnitsToPixels(const std::wstring& face, int32_t pointSize, int cx, int cy, int& width, int& height);
// The font that makes the template fill 80..100 % of the area's height and fit
// its width; size -1 when the template's own font already does.
void FitDialogFont(const plat::RECT& available, int32_t templateId, std::wstring& face, int32_t& pointSize);
