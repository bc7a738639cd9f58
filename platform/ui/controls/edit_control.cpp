/*
 * Answers the edit control's window messages from its own text buffer, with the selection kept as
 * two offsets into it. Typing, pasting, cutting and clearing go through ReplaceSelection, which
 * saves the old text for undo, collapses the caret and reports through Changed. WM_SETTEXT and
 * undo put their text in place directly. The offsets must satisfy m_selStart <= m_selEnd <= text
 * size, since the length arithmetic is unsigned. Read-only is tested by the callers, not by
 * ReplaceSelection.
 */
#include "platform/ui/controls/edit_control.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

namespace plat::ctl {
namespace {

// Guards g_clipboard, which all edit controls in the process share.
std::mutex g_clipboardMutex;
std::wstring g_clipboard;

}  // namespace

EditControl::EditControl(HWND hwnd) : ControlImpl(hwnd) {
  if (Style() & ES_PASSWORD) m_password = L'*';
}

std::wstring EditControl::DisplayText() const {
  // The masked string has the length of the text, so selection offsets fit both.
  return m_password ? std::wstring(m_text.size(), m_password) : m_text;
}

void EditControl::Changed() {
  m_modified = true;
  Redraw();
  NotifyCommand(EN_CHANGE);
}

void EditControl::SetSelection(intptr_t start, intptr_t end) {
  // A negative offset means the end of the text, and larger ones are cut to it. With 10
  // characters, (0, -1) selects 0 to 10 and (4, 50) selects 4 to 10.
  const auto clamp = [this](intptr_t v) { return v < 0 ? m_text.size() : std::min<size_t>(static_cast<size_t>(v), m_text.size()); };
  if (start == -1) {
    // No selection: the caret stays where the selection ended.
    m_selStart = m_selEnd = (end == -1) ? m_text.size() : m_selEnd;
  } else {
    m_selStart = clamp(start);
    m_selEnd = clamp(end);
  }
  // Callers may give the ends in reverse: (7, 3) is stored as 3 to 7.
  if (m_selStart > m_selEnd) std::swap(m_selStart, m_selEnd);
  Redraw();
}

bool EditControl::ReplaceSelection(std::wstring_view text, bool byUser) {
  std::wstring insert(text);
  // A single-line control drops line breaks, so pasted lines run together.
  if (!(Style() & ES_MULTILINE)) std::erase_if(insert, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
  // Only the text outside the selection counts against the limit. With 10 characters, 3 to 5
  // selected and a limit of 12, 8 are kept, so a paste of 6 is cut to 4 and the caret ends at 7.
  const size_t kept = m_text.size() - (m_selEnd - m_selStart);
  if (byUser && kept + insert.size() > m_limit) insert.resize(m_limit > kept ? m_limit - kept : 0);
  // Nothing to insert and nothing to delete: leave early so that the undo state survives and no
  // EN_CHANGE is sent.
  if (insert.empty() && m_selStart == m_selEnd) return false;
  m_undo = m_text;
  m_canUndo = true;
  m_text.replace(m_selStart, m_selEnd - m_selStart, insert);
  m_selStart = m_selEnd = m_selStart + insert.size();
  Changed();
  return true;
}

void EditControl::TypeChar(wchar_t c) {
  if (ReadOnly()) return;
  if (c == VK_BACK) {
    // With a bare caret, backspace first selects the character before it, and the empty
    // replacement then deletes it. At offset 0 the selection stays empty and nothing happens.
    if (m_selStart == m_selEnd && m_selStart > 0) --m_selStart;
    ReplaceSelection(L"", true);
    return;
  }
  if (c == L'\r' && !(Style() & ES_MULTILINE)) return;
  if (c < 0x20 && c != L'\r' && c != L'\t') return;
  if ((Style() & ES_NUMBER) && !std::iswdigit(static_cast<wint_t>(c))) return;
  if (Style() & ES_UPPERCASE) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  if (Style() & ES_LOWERCASE) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  if (c == L'\r') {
    // Enter is stored as a CR LF pair; the line functions look for the LF.
    ReplaceSelection(L"\r\n", true);
    return;
  }
  ReplaceSelection(std::wstring(1, c), true);
}

namespace {

// Start of the line holding position pos.
size_t LineStartAt(const std::wstring& text, size_t pos) {
  if (pos == 0) return 0;
  // Searching from pos - 1 leaves a newline at pos itself in the line it ends. In "ab\ncd",
  // position 2 gives 0 and position 4 gives 3.
  const size_t nl = text.rfind(L'\n', pos - 1);
  return nl == std::wstring::npos ? 0 : nl + 1;
}

}  // namespace

size_t EditControl::LineIndex(intptr_t line) const {
  if (line < 0) return LineStartAt(m_text, m_selStart);
  size_t pos = 0;
  for (intptr_t i = 0; i < line; ++i) {
    pos = m_text.find(L'\n', pos);
    // Fewer lines than asked for; Handle turns this value into -1. A text ending in a newline
    // still has a last, empty line, whose index is the text size.
    if (pos == std::wstring::npos) return static_cast<size_t>(-1);
    ++pos;
  }
  return pos;
}

LRESULT EditControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT: {
      const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
      m_text = text ? text : L"";
      m_selStart = m_selEnd = 0;
      m_canUndo = false;
      m_modified = false;
      Default(msg, wParam, lParam);
      Redraw();
      // Sent directly because Changed would set m_modified again, and text set by the program
      // counts as unmodified.
      NotifyCommand(EN_CHANGE);
      return TRUE;
    }
    case WM_GETTEXT: return CopyText(m_text, reinterpret_cast<wchar_t*>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(m_text.size());
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m_selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m_selEnd);
      // The reply has room for the low 16 bits of each offset only; the pointers above receive the
      // wider values.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_selStart), static_cast<WORD>(m_selEnd)));
    case EM_SETSEL:
      SetSelection(static_cast<intptr_t>(wParam), lParam);
      return 0;
    case EM_REPLACESEL:
      // Passing false exempts program text from the length limit.
      ReplaceSelection(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"", false);
      return 0;
    case EM_SCROLLCARET: return TRUE;
    case EM_GETMODIFY: return m_modified;
    case EM_SETMODIFY: m_modified = wParam != 0; return 0;
    case EM_SETLIMITTEXT: m_limit = wParam ? wParam : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(m_limit);
    case EM_SETREADONLY:
      // The style bit is the only record of the read-only state, and ReadOnly() reads it back each
      // time.
      SetWindowLong(m_hwnd, GWL_STYLE, wParam ? (Style() | ES_READONLY) : (Style() & ~ES_READONLY));
      Redraw();
      return TRUE;
    case EM_SETPASSWORDCHAR: m_password = static_cast<wchar_t>(wParam); Redraw(); return 0;
    case EM_GETPASSWORDCHAR: return m_password;
    case EM_GETLINECOUNT: return 1 + std::count(m_text.begin(), m_text.end(), L'\n');
    case EM_LINEINDEX: {
      const size_t index = LineIndex(static_cast<intptr_t>(wParam));
      return index == static_cast<size_t>(-1) ? -1 : static_cast<LRESULT>(index);
    }
    case EM_LINELENGTH: {
      const size_t from = LineStartAt(m_text, std::min(static_cast<size_t>(wParam), m_text.size()));
      size_t to = m_text.find(L'\n', from);
      if (to == std::wstring::npos) to = m_text.size();
      // The CR of a CR LF pair is not counted: the first line of "ab\r\ncd" has length 2.
      if (to > from && m_text[to - 1] == L'\r') --to;
      return static_cast<LRESULT>(to - from);
    }
    case EM_CANUNDO: return m_canUndo;
    case EM_UNDO:
    case WM_UNDO:
      if (!m_canUndo || ReadOnly()) return FALSE;
      // Swapping keeps the replaced text in m_undo, so the next undo brings it back.
      std::swap(m_text, m_undo);
      m_selStart = m_selEnd = m_text.size();
      Changed();
      return TRUE;
    case WM_COPY:
    case WM_CUT:
      // An empty selection leaves the clipboard as it was, and masked text is never copied to it.
      if (m_selEnd > m_selStart && !m_password) {
        std::lock_guard lock(g_clipboardMutex);
        g_clipboard = m_text.substr(m_selStart, m_selEnd - m_selStart);
      }
      if (msg == WM_CUT && !ReadOnly()) ReplaceSelection(L"", true);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly()) ReplaceSelection(L"", true);
      return 0;
    case WM_PASTE: {
      std::wstring text;
      {
        std::lock_guard lock(g_clipboardMutex);
        // Copy under the lock and release it before inserting: the change notifies the parent, and
        // a handler that copies or pastes in turn could deadlock on this non-recursive mutex.
        text = g_clipboard;
      }
      if (!ReadOnly()) ReplaceSelection(text, true);
      return 0;
    }
    case WM_CHAR: TypeChar(static_cast<wchar_t>(wParam)); return 0;
    case WM_KEYDOWN:
      // The arrows collapse a selection and step past its edge: from 2 to 5, left gives 1 and
      // right gives 6. The test for 0 matters because 0 - 1 would arrive as -1 and send the caret
      // to the end.
      if (wParam == VK_LEFT && m_selStart > 0) SetSelection(static_cast<intptr_t>(m_selStart - 1), static_cast<intptr_t>(m_selStart - 1));
      if (wParam == VK_RIGHT) SetSelection(static_cast<intptr_t>(m_selEnd + 1), static_cast<intptr_t>(m_selEnd + 1));
      return 0;
    case WM_GETDLGCODE:
      // A multi-line control claims all keys so that Enter reaches it and does not press the
      // dialog's default button.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | ((Style() & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN:
      if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
      return 0;
    case WM_SETFOCUS:
      Redraw();
      NotifyCommand(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Redraw();
      NotifyCommand(EN_KILLFOCUS);
      return 0;
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
