#include "app/ui/script/LayoutCheck.h"

#include <algorithm>

#include "app/ui/layout/ComboWidth.h"
#include "app/ui/layout/StretchingControl.h"
#include "app/ui/script/PilotScript.h"
#include "core/screen/ShellCompat.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/text_layout.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

std::string Where(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

RECT ScreenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}


// Lines the text takes when broken between words to the width; -1 when a
// word alone is wider.
int WrappedLines(HFONT font, const std::wstring& text, int width) {
  int lines = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line;
    ++lines;
    for (size_t at = start; at < end;) {
      size_t space = text.find(L' ', at);
      if (space == std::wstring::npos || space > end) space = end;
      const std::wstring word = text.substr(at, space - at);
      if (MeasureText(font, word).cx > width) return -1;
      const std::wstring longer = line.empty() ? word : line + L" " + word;
      if (MeasureText(font, longer).cx > width) {
        ++lines;
        line = word;
      } else {
        line = longer;
      }
      at = space + 1;
    }
    start = end + 1;
  }
  return lines;
}

bool IsGroupBox(HWND control) {
  return GetClassName(control) == L"Button" && (GetWindowLong(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Why the control's text is cut, or empty.
std::string TextCut(HWND control) {
  const std::wstring cls = GetClassName(control);
  const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
  std::wstring text = GetWindowText(control);
  std::erase(text, L'\r');
  text = plat::StripPrefixes(text);
  if (text.empty()) return {};
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
  RECT r{};
  GetClientRect(control, &r);
  const SIZE extent = MeasureText(font, text);
  const std::string shown = "\"" + WideToUtf8(text) + "\"";
  if (cls == L"Static") {
    const DWORD type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return {};
    const int lines = WrappedLines(font, text, r.Width());
    if (lines < 0 || lines * extent.cy > r.Height())
      return "label " + shown + " does not fit " + std::to_string(r.Width()) + "x" + std::to_string(r.Height());
    return {};
  }
  if (cls != L"Button") return {};
  const DWORD type = style & BS_TYPEMASK;
  if (type == BS_OWNERDRAW) return {};
  int room = r.Width();
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) room -= 2;
  else if (type == BS_GROUPBOX) room -= 12 * GetScreenConfig().dpi / 96;
  else room -= std::min<int>(13 * GetScreenConfig().dpi / 96, r.Height()) + 4 * GetScreenConfig().dpi / 96;
  // A push button's glyphs stand centred in it: only a check box's or radio button's line must fit its height.
  const bool lineFits = type == BS_GROUPBOX || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || extent.cy <= r.Height();
  if (style & BS_MULTILINE) {
    const int lines = WrappedLines(font, text, room);
    if (lines > 0 && lines * extent.cy <= r.Height()) return {};
  } else if (text.find(L'\n') == std::wstring::npos && extent.cx <= room && lineFits) {
    return {};
  }
  return "button " + shown + " does not fit " + std::to_string(r.Width()) + "x" + std::to_string(r.Height());
}

// A text edit whose content does not fit must still show about a dozen of
// its characters: a path in a sliver of an edit cannot be read or checked.
std::string NarrowEdit(HWND control) {
  if (GetClassName(control) != L"Edit") return {};
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
  RECT r{};
  GetClientRect(control, &r);
  const int dozen = MeasureText(font, L"nnnnnnnnnnnn").cx;
  const std::wstring text = GetWindowText(control);
  if (r.Width() >= dozen || MeasureText(font, text).cx + 4 <= r.Width()) return {};
  return "edit " + std::to_string(r.Width()) + " px wide shows less than a dozen characters of \"" + WideToUtf8(text) + "\"";
}

// A combo box must show its longest row beside its arrow: "Transp" for
// "Transparent" is not a choice a pilot can read.
std::string NarrowCombo(HWND control) {
  if (GetClassName(control) != L"ComboBox") return {};
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
  RECT r{};
  GetClientRect(control, &r);
  const int room = r.Width() - GetSystemMetrics(SM_CXVSCROLL) - 4;
  const int count = static_cast<int>(SendMessage(control, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const std::wstring row = ComboRowText(control, i);
    if (!row.empty() && MeasureText(font, row).cx > room)
      return "combo " + std::to_string(r.Width()) + " px wide cuts its row \"" + WideToUtf8(row) + "\"";
  }
  return {};
}

// A dialog covering the screen whose controls stand in a corner of it: the
// pilot sees a small page on an empty screen. A full-screen page, even one of
// a single field, has controls across two fifths of its width and an eighth of
// its height.
std::string UnusedScreen(const RECT& visible, const std::vector<HWND>& controls, const std::vector<RECT>& bars) {
  const ScreenConfig& screen = GetScreenConfig();
  if (visible.Width() * 10 < screen.width * 9 || controls.empty()) return {};
  RECT area = visible;
  for (const RECT& bar : bars) area.bottom = std::min(area.bottom, bar.top);
  RECT used{area.right, area.bottom, area.left, area.top};
  for (HWND control : controls) {
    const RECT r = ScreenRect(control);
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    used = RECT{std::min(used.left, r.left), std::min(used.top, r.top), std::max(used.right, r.right),
                std::max(used.bottom, r.bottom)};
  }
  if (used.Width() * 5 >= area.Width() * 2 && used.Height() * 8 >= area.Height()) return {};
  return "page: controls in " + Where(used) + " of " + Where(area);
}

// A full-screen dialog ending above its soft keys shows what lies behind
// it (the frame's command bar) between them.
std::string GapAboveSoftKeys(const RECT& visible, const std::vector<RECT>& bars) {
  const ScreenConfig& screen = GetScreenConfig();
  if (visible.Width() * 10 < screen.width * 9) return {};
  for (const RECT& bar : bars)
    if (bar.top - visible.bottom > 2)
      return "dialog ends at " + std::to_string(visible.bottom) + ", its soft keys begin at " + std::to_string(bar.top);
  return {};
}

// A dialog made to cover the screen that begins below its top edge leaves a
// band of nothing over itself (a task bar no one draws).
std::string BandAbove(HWND dialog) {
  const ScreenConfig& screen = GetScreenConfig();
  const RECT r = ScreenRect(dialog);
  if (r.Width() * 10 < screen.width * 9 || r.Height() * 4 < screen.height * 3 || r.top <= 2) return {};
  return "dialog begins at " + std::to_string(r.top) + ": the screen above it shows nothing";
}

// A dialog (or the page of a sheet) with a stretching control leaves no
// room unused: its controls reach its right edge and its soft keys (or
// bottom) but for a margin.
std::string RoomLeft(const RECT& visible, const std::vector<HWND>& controls, const std::vector<RECT>& bars) {
  const auto stretching = std::find_if(controls.begin(), controls.end(), IsStretchingControl);
  if (stretching == controls.end()) return {};
  const HWND owner = GetParent(*stretching);
  RECT area{};
  GetClientRect(owner, &area);
  POINT corner{0, 0};
  ClientToScreen(owner, &corner);
  area = RECT{std::max<LONG>(visible.left, corner.x), std::max<LONG>(visible.top, corner.y),
              std::min<LONG>(visible.right, corner.x + area.right), std::min<LONG>(visible.bottom, corner.y + area.bottom)};
  for (const RECT& bar : bars) area.bottom = std::min(area.bottom, bar.top);
  LONG right = area.left, lowest = area.top;
  for (HWND control : controls) {
    if (GetParent(control) != owner) continue;
    const RECT r = ScreenRect(control);
    right = std::max(right, r.right);
    lowest = std::max(lowest, r.bottom);
  }
  const LONG rightRoom = area.right - right, belowRoom = area.bottom - lowest;
  if (rightRoom <= std::max<LONG>(12, area.Width() / 25) && belowRoom <= std::max<LONG>(12, area.Height() / 25)) return {};
  return "stretching control leaves " + std::to_string(rightRoom) + " px at the right, " + std::to_string(belowRoom) +
         " px below";
}

// A soft key the bar cannot show whole: its button past the screen's edge.
std::vector<std::string> KeysOffScreen(const std::vector<HWND>& barWindows) {
  std::vector<std::string> faults;
  const ScreenConfig& screen = GetScreenConfig();
  for (HWND bar : barWindows)
    for (HWND toolbar : GetChildren(bar)) {
      const int count = static_cast<int>(SendMessage(toolbar, TB_BUTTONCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        RECT r{};
        if (!SendMessage(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        POINT corner{0, 0};
        ClientToScreen(toolbar, &corner);
        const RECT key{r.left + corner.x, r.top + corner.y, r.right + corner.x, r.bottom + corner.y};
        if (key.right > screen.width || key.left < 0)
          faults.push_back("soft key " + std::to_string(i + 1) + " (" + Where(key) + "): past the screen's edge");
      }
    }
  return faults;
}

}  // namespace

std::vector<std::string> CheckDialogLayout(HWND dialog) {
  std::vector<std::string> faults;
  RECT visible{};
  GetClientRect(dialog, &visible);
  POINT corner{0, 0};
  ClientToScreen(dialog, &corner);
  visible = RECT{corner.x, corner.y, corner.x + visible.right, corner.y + visible.bottom};
  const ScreenConfig& screen = GetScreenConfig();
  visible.left = std::max<LONG>(visible.left, 0);
  visible.top = std::max<LONG>(visible.top, 0);
  visible.right = std::min<LONG>(visible.right, screen.width);
  visible.bottom = std::min<LONG>(visible.bottom, screen.height);
  // The soft-key bars in front of the dialog.
  std::vector<RECT> bars;
  std::vector<HWND> barWindows;
  for (HWND top : GetTopLevelWindows())
    if (IsWindowVisible(top) && GetClassName(top) == kMenuBarClass && GetOwner(top) == dialog) {
      bars.push_back(ScreenRect(top));
      barWindows.push_back(top);
    }
  const std::vector<HWND> controls = ShownControls(dialog);
  if (const std::string unused = UnusedScreen(visible, controls, bars); !unused.empty()) faults.push_back(unused);
  if (const std::string gap = GapAboveSoftKeys(visible, bars); !gap.empty()) faults.push_back(gap);
  if (const std::string room = RoomLeft(visible, controls, bars); !room.empty()) faults.push_back(room);
  if (const std::string band = BandAbove(dialog); !band.empty()) faults.push_back(band);
  for (const std::string& fault : KeysOffScreen(barWindows)) faults.push_back(fault);
  for (size_t i = 0; i < controls.size(); ++i) {
    const HWND control = controls[i];
    const int id = GetDlgCtrlID(control);
    const RECT r = ScreenRect(control);
    const std::string name = "control " + std::to_string(id) + " (" + Where(r) + "): ";
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    if (IsWindowEnabled(control)) {
      if (!Inside(r, visible)) faults.push_back(name + "outside the dialog's visible area " + Where(visible));
      for (const RECT& bar : bars)
        if (Overlap(r, bar)) faults.push_back(name + "under the soft-key bar " + Where(bar));
    }
    for (size_t k = i + 1; k < controls.size(); ++k) {
      if (IsGroupBox(control) || IsGroupBox(controls[k])) continue;
      if (Overlap(r, ScreenRect(controls[k])))
        faults.push_back(name + "overlaps control " + std::to_string(GetDlgCtrlID(controls[k])) + " (" +
                         Where(ScreenRect(controls[k])) + ")");
    }
    if (const std::string cut = TextCut(control); !cut.empty()) faults.push_back(name + cut);
    if (const std::string narrow = NarrowEdit(control); !narrow.empty()) faults.push_back(name + narrow);
    if (const std::string narrow = NarrowCombo(control); !narrow.empty()) faults.push_back(name + narrow);
  }
  return faults;
}
