#pragma once
#include "platform/ui/controls/control_base.h"

namespace plat::ctl {

// Single- and multi-line edit: text, selection and caret, limit, read-only,
// password character, numbers only, undo and a process-local clipboard.
class EditControl : public ControlImpl {
 public:
  explicit EditControl(HWND hwnd);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  const std::wstring& Text() const { return m_text; }
  size_t SelStart() const { return m_selStart; }
  size_t SelEnd() const { return m_selEnd; }
  // What the control shows: the password character in place of each letter.
  std::wstring DisplayText() const;

 private:
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  // Replaces the selection; false when nothing could be inserted.
  bool ReplaceSelection(std::wstring_view text, bool byUser);
  void SetSelection(intptr_t start, intptr_t end);
  void TypeChar(wchar_t c);
  void Changed();
  size_t LineIndex(intptr_t line) const;

  std::wstring m_text;
  std::wstring m_undo;
  size_t m_selStart = 0;
  size_t m_selEnd = 0;
  size_t m_limit = 30000;
  wchar_t m_password = 0;
  bool m_modified = false;
  bool m_canUndo = false;
};

}  // namespace plat::ctl
