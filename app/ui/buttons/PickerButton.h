#pragma once
// What the colour and thickness pickers share: an owner-drawn button with a
// drop-down arrow that opens a popup below itself (above when there is no room),
// which holds the stylus and the keys until it ends, and the messages that tell
// the parent (wParam the value, lParam the picker's id). The popup reports to
// the picker with the same numbers.
#include <cstdint>

#include "platform/ui/controls/controls.h"

struct PickerMessages {
  plat::UINT changed, opened, closed, accepted, cancelled;
};

class CPickerButton : public CButton {
 public:
  ~CPickerButton() override;
  bool IsOpen() const { return m_popup != nullptr; }
  plat::HWND GetPopup() const { return m_popup; }

 protected:
  explicit CPickerButton(const PickerMessages& messages) : m_messages(messages) {}
  void PreSubclassWindow() override;
  // The arrow square at the right end, inside the edges.
  plat::RECT ArrowRect() const;
  // Draws the arrow and the sunken edge; returns the area left for the value.
  plat::RECT DrawFrame(plat::DRAWITEMSTRUCT* di) const;
  // Opens the popup of that class (registered on first use) and size under the
  // button; it gets this picker as user data and its messages reach the popup
  // calls below.
  void OpenPopup(const wchar_t* popupClass, int width, int height);
  void ClosePopup();
  void Tell(plat::UINT message, plat::WPARAM value) const;
  const PickerMessages& Messages() const { return m_messages; }
  // A click while open cancels; otherwise the value at opening is kept and the
  // picker opens its popup (OpenPicker) and tells the parent.
  void Toggle();
  plat::WPARAM ValueAtOpening() const { return m_atOpening; }

  virtual plat::WPARAM PickerValue() const = 0;
  virtual void SetPickerValue(plat::WPARAM value) = 0;
  virtual void OpenPicker() = 0;
  virtual bool TracksSelection() const = 0;
  // The popup's own part: painting, the stylus down or moving on a point inside,
  // a key other than Enter, Space (accept) and Escape (cancel), and the value
  // an accept gives.
  virtual void PaintPopup(plat::HWND popup) = 0;
  virtual void PopupPointAt(plat::HWND popup, plat::POINT at) = 0;
  virtual void PopupKey(plat::HWND popup, plat::UINT vk) = 0;
  virtual plat::WPARAM PopupValue() const = 0;
  // The thickness picker also tells a change after an accepted new width.
  virtual bool TellsChangeOnAccept() const { return false; }
  // The popup's reports: changed, accepted and cancelled.
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  static plat::LRESULT PopupProc(plat::HWND popup, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  // Ends the popup through the picker's own accepted or cancelled report.
  void EndPopup(bool accept);

  PickerMessages m_messages;
  plat::HWND m_popup = nullptr;
  plat::HWND m_focusBefore = nullptr;
  plat::WPARAM m_atOpening = 0;
};
