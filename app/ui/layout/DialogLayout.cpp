/*
 * Fits the controls of a dialog or page to the room the screen leaves, keeping them above the
 * soft-key bar. The CDialogLayout constructor measures that room, stretches one anchor control
 * into it and moves the controls beside it; Apply must follow to place the remaining ones, using
 * the anchor's old and new rectangles. Without an anchor both axes are scaled instead.
 * FitAboveSoftKeys and StretchAcross are separate passes that need no layout object. Rectangles
 * are in screen coordinates until a control is moved.
 */
#include "app/ui/layout/DialogLayout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/layout/StretchingControl.h"
#include "config/settings/Settings.h"
#include "core/screen/ScreenMetrics.h"
#include "core/screen/ShellCompat.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// Pixels left free to the right of the anchor and below the lowest control.
constexpr int kAnchorMargin = 8;
// Edges less than this apart count as level: a difference of 2 does, 3 does not.
constexpr int kSameBand = 3;

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// A zero divisor gives 1.0, which means no scaling.
double Ratio(LONG a, LONG b) { return b == 0 ? 1.0 : static_cast<double>(a) / b; }

bool Near(double ratio) { return ratio >= 0.8 && ratio <= 1.2; }

bool Within(const RECT& r, const RECT& anchor) {
  return r.left >= anchor.left && r.top >= anchor.top && r.right <= anchor.right && r.bottom <= anchor.bottom;
}

// Edges that merely touch do not count: a control ending at 100 is outside the band of an anchor
// starting at 100.
bool InBand(const RECT& r, const RECT& anchor) { return r.bottom > anchor.top && r.top < anchor.bottom; }

// Collects the direct children first, so callers can move them without disturbing the walk.
std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) out.push_back(child);
  return out;
}

// One line of the tool font (which the shell's own font stands in for when it runs).
int ToolTextHeight() {
  HFONT font = nullptr;
  if (g_settings && !IsShellLoaded()) font = g_settings->fonts[kFontToolZoom].GetHandle();
  return MeasureText(font, L"X").cy;
}

// A dialog without children gives the smallest LONG, which lies above any bar, so callers see
// nothing to fit. Hidden controls count too.
LONG LowestControl(HWND dialog) {
  LONG lowest = std::numeric_limits<LONG>::min();
  for (HWND child : Children(dialog)) lowest = std::max(lowest, WindowRect(child).bottom);
  return lowest;
}

// The top is left out, as the layout replaces it with the dialog's own top.
void KeepWithin(RECT& w, const RECT& p) {
  w.left = std::max(w.left, p.left);
  w.right = std::min(w.right, p.right);
  w.bottom = std::min(w.bottom, p.bottom);
}

// The room the dialog may take: the main window's, within its parent's. A
// sheet is placed over its own parent once its pages exist, so a page also
// keeps within that window (a map view above the command bar).
RECT AvailableArea(HWND dialog) {
  HWND main = GetMainWindow();
  RECT w = main ? WindowRect(main) : GetScreenRect();
  HWND parent = GetParent(dialog);
  // A popup dialog covers the screen whatever opened it (a settings page
  // ends above its sheet's soft keys); only a page keeps within its sheet.
  if (!parent || (GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) == 0) return w;
  KeepWithin(w, WindowRect(parent));
  // Finds a sheet just when a permanent C++ object belongs to the handle; for other parents the
  // cast gives null and the parent's rectangle is the last limit.
  auto* sheet = dynamic_cast<CVtxPropSheet*>(CWnd::FromHandlePermanent(parent));
  if (sheet && sheet->m_pParentWnd && IsValidWindow(sheet->m_pParentWnd->m_hWnd)) {
    RECT over = WindowRect(sheet->m_pParentWnd->m_hWnd);
    // A sheet with soft keys reaches down to them, past its parent's bottom.
    if (sheet->HasSoftKeyBar()) over.bottom = std::max<LONG>(over.bottom, SoftKeyBarTop(parent));
    KeepWithin(w, over);
  }
  return w;
}

}  // namespace

// Climbs from the window to the nearest CVtxDialog or CVtxPropSheet, so a page gets the answer of
// its sheet. That first match decides: if it has no bar, the search ends. A work area ending at
// 320 with a bar of 26 gives 294.
int SoftKeyBarTop(HWND dialog) {
  for (HWND window = dialog; window; window = GetParent(window)) {
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    auto* vtx = dynamic_cast<CVtxDialog*>(wnd);
    auto* sheet = dynamic_cast<CVtxPropSheet*>(wnd);
    if (!vtx && !sheet) continue;
    if (!(vtx ? vtx->HasSoftKeyBar() : sheet->HasSoftKeyBar())) break;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work.bottom - GetMenuBarHeight();
  }
  // No bar means no limit: the largest int drops out of each minimum and comparison made with it.
  return std::numeric_limits<int>::max();
}

void FitAboveSoftKeys(HWND dialog) {
  const LONG barTop = SoftKeyBarTop(dialog);
  const LONG lowest = LowestControl(dialog);
  POINT corner{0, 0};
  ClientToScreen(dialog, &corner);
  // Leaves the dialog alone when everything fits. The other two tests keep the factor positive and
  // its divisor above zero.
  if (lowest <= barTop || barTop <= corner.y || lowest <= corner.y) return;
  const double factor = Ratio(barTop - corner.y, lowest - corner.y);
  // With the client top at 20, the bar at 294 and the lowest control ending at 320, the factor is
  // 274/300; a control from 120 to 140 lands at 91 to 109 in the client. Scaling both edges, not
  // the height, keeps touching controls together.
  const auto scaled = [&](LONG y) { return static_cast<int>((y - corner.y) * factor); };
  for (HWND child : Children(dialog)) {
    const RECT r = WindowRect(child);
    const int top = scaled(r.top);
    MoveWindow(child, r.left - corner.x, top, r.Width(), scaled(r.bottom) - top, FALSE);
  }
}

// Widens positions and widths alike until the controls fill the room. With 480 available, a
// rightmost edge at 230 and a left margin of 10, the factor is 480/240 = 2, and a control at 10
// with width 100 goes to 20 with width 200.
void StretchAcross(HWND dialog) {
  const RECT d = WindowRect(dialog);
  LONG used = 0;
  LONG margin = d.Width();
  for (HWND child : Children(dialog)) {
    const RECT r = WindowRect(child);
    used = std::max(used, r.right - d.left);
    margin = std::min(margin, r.left - d.left);
  }
  const double factor = Ratio(AvailableArea(dialog).Width(), used + std::max<LONG>(margin, 0));
  // Factors up to 1.2 are not worth a change, and this pass does not shrink. A dialog without
  // controls also ends here.
  if (used <= 0 || Near(factor) || factor < 1.0) return;
  for (HWND child : Children(dialog)) {
    RECT r = WindowRect(child);
    POINT topLeft{r.left, r.top};
    ScreenToClient(dialog, &topLeft);
    MoveWindow(child, static_cast<int>(topLeft.x * factor), topLeft.y, static_cast<int>(r.Width() * factor), r.Height(),
               FALSE);
  }
}

CDialogLayout::CDialogLayout(HWND dialog, int32_t anchorId, bool useExclusions, bool reserveTextLine,
                             std::vector<uint32_t> excludedIds)
    : m_dialog(dialog), m_anchorId(anchorId) {
  // In portrait the excluded list stays empty, so those controls are treated like the others.
  if (useExclusions && IsLandscapeScreen()) m_excluded = std::move(excludedIds);
  RECT d = WindowRect(dialog);
  RECT w = AvailableArea(dialog);
  // The room is at least the dialog's own size; the soft-key bar is applied afterwards so that it
  // can still cut the bottom.
  w.left = std::min(w.left, d.left);
  w.right = std::max(w.right, d.right);
  w.bottom = std::max(w.bottom, d.bottom);
  // The soft-key bar stands over the dialog's bottom: nothing goes under it,
  // so a template whose controls reach below its top is always fitted above it.
  const LONG barTop = SoftKeyBarTop(dialog);
  w.bottom = std::min(w.bottom, barTop);
  w.top = d.top;
  // Rescaling is needed with a measured font, with controls under the bar, or when width or height
  // is off by more than a fifth. It is decided before the text line is reserved, so that line
  // alone does not cause it.
  m_rescale = DialogFont().pointSize > 0 || LowestControl(dialog) > barTop ||
              !(Near(Ratio(d.Width(), w.Width())) && Near(Ratio(d.Height(), w.Height())));
  // Reserves one and a half lines: a text height of 16 takes 24 pixels.
  if (reserveTextLine) w.bottom -= ToolTextHeight() * 15 / 10;
  m_leavesRoom = reserveTextLine;
  // Must run before the factors are computed, because it adjusts d to the space the controls
  // really use.
  StretchAnchor(w, d);
  if (d.Width() != 0 && d.Height() != 0) {
    m_xFactor = Ratio(w.Width(), d.Width());
    m_yFactor = Ratio(w.Height(), d.Height());
  }
}

void CDialogLayout::StretchAnchor(const RECT& area, RECT& d) {
  // Without an anchor the first child is the fixed point of the scaling, and equal old and new
  // rectangles mean no shift.
  if (m_anchorId == 0) {
    if (HWND first = GetWindow(m_dialog, GW_CHILD)) m_anchor = WindowRect(first);
    m_newAnchor = m_anchor;
    return;
  }
  HWND anchor = GetDlgItem(m_dialog, m_anchorId);
  if (!m_rescale || anchor == nullptr) {
    m_dialog = nullptr;  // nothing to do
    return;
  }
  const RECT a = WindowRect(anchor);
  m_anchor = a;
  // The template's own margin under its lowest control, grown with its font,
  // would stay empty under the stretched anchor: the anchor takes it.
  d.right = std::max<LONG>(d.right, a.right + kAnchorMargin);
  // With the dialog ending at 300, its lowest control at 260 and the anchor at 250, d.bottom
  // becomes 268. Room down to 320 then adds 52 to the anchor, and the lowest control ends at 312,
  // 8 above the limit.
  d.bottom = std::max<LONG>(std::min<LONG>(d.bottom, LowestControl(m_dialog) + kAnchorMargin), a.bottom + kAnchorMargin);
  RECT stretched = a;
  stretched.right = a.right + (area.right - d.right);
  stretched.bottom = a.bottom + (area.bottom - d.bottom);
  m_newAnchor = stretched;
  for (HWND child : Children(m_dialog)) {
    if (child == anchor) continue;
    RECT r = WindowRect(child);
    if (Within(r, a)) {
      // Laid over the anchor (its message when empty): it grows and shrinks with it.
      r.right += stretched.right - a.right;
      r.bottom += stretched.bottom - a.bottom;
      MoveTo(child, r);
      continue;
    }
    // Overlaps the anchor in height and starts no further left than it does, so it has to make way
    // when the anchor grows.
    const bool beside = InBand(r, a) && r.left >= a.left;
    bool keepRight = false;
    if (!beside) {
      const auto id = static_cast<uint32_t>(GetDlgCtrlID(child));
      // An entry holds the control id in its low 16 bits and flags above them. A listed control
      // that starts left of the anchor is moved here just when its entry has the keep-right flag.
      const auto listed = std::find_if(m_excluded.begin(), m_excluded.end(),
                                       [&](uint32_t v) { return (v & 0xFFFF) == id && (r.left >= a.left || (v & kLayoutKeepRight)); });
      if (listed == m_excluded.end()) continue;
      keepRight = (*listed & kLayoutKeepRight) != 0;
    }
    // Aligns the control's right edge with the anchor's new one at its old width; the other branch
    // shifts it by the anchor's growth.
    if (keepRight) {
      const LONG width = r.Width();
      r.right = stretched.right;
      r.left = r.right - width;
    } else {
      const LONG shift = stretched.right - a.right;
      r.left += shift;
      r.right += shift;
      // A control as tall as the anchor, within the tolerance, keeps matching its height.
      if (std::abs(r.top - a.top) < kSameBand && std::abs(r.bottom - a.bottom) < kSameBand) {
        r.top = stretched.top;
        r.bottom = stretched.bottom;
      }
    }
    MoveTo(child, r);
  }
  MoveTo(anchor, stretched);
  // A reserved line is room left on purpose.
  if (!m_leavesRoom) MarkStretchingControl(anchor);
}

// Compares ids without the flag bits.
bool CDialogLayout::IsExcluded(int id) const {
  return std::any_of(m_excluded.begin(), m_excluded.end(),
                     [id](uint32_t v) { return static_cast<int>(v & 0xFFFF) == id; });
}

// Takes screen coordinates and converts them for the child. The control is moved without a
// repaint, so redrawing is left to the caller.
void CDialogLayout::MoveTo(HWND child, RECT r) const {
  POINT topLeft{r.left, r.top};
  ScreenToClient(m_dialog, &topLeft);
  MoveWindow(child, topLeft.x, topLeft.y, r.Width(), r.Height(), FALSE);
}

// Does nothing when the constructor found no need to rescale or no anchor to stretch.
void CDialogLayout::Apply() {
  if (m_dialog == nullptr || !m_rescale) return;
  RECT client{};
  GetClientRect(m_dialog, &client);
  POINT anchorAt{m_anchor.left, m_anchor.top};
  ScreenToClient(m_dialog, &anchorAt);
  // An anchor starting past the first third has controls to its left that should keep place and
  // width: in a client 240 wide this holds from x 81.
  const bool keepHorizontal = anchorAt.x > client.right / 3;
  const bool hasAnchor = m_anchorId != 0;
  for (HWND child : Children(m_dialog)) {
    const RECT r = WindowRect(child);
    if (hasAnchor && child == GetDlgItem(m_dialog, m_anchorId)) continue;
    // Tested against the anchor's old rectangle: controls in that band were placed by
    // StretchAnchor or keep their position to the left.
    if (hasAnchor && InBand(r, m_anchor)) continue;
    if (IsExcluded(GetDlgCtrlID(child))) continue;
    MoveChild(child, keepHorizontal);
  }
}

// Places a single control, such as an excluded one that Apply passes over. The move starts from
// the current position, so a control already moved would be shifted again.
void CDialogLayout::MoveControl(int32_t id, bool keepHorizontal) {
  if (!m_rescale || m_dialog == nullptr) return;
  if (HWND control = GetDlgItem(m_dialog, id)) MoveChild(control, keepHorizontal);
}

// Static texts share one id, so the layout itself moves windows, not ids.
void CDialogLayout::MoveChild(HWND control, bool keepHorizontal) {
  RECT r = WindowRect(control);
  const RECT& a = m_anchor;
  if (!keepHorizontal) {
    // Must be taken before r.left changes, since the width is computed from both edges.
    const auto width = static_cast<LONG>(r.Width() * m_xFactor);
    // Scales the distance from the anchor: with the anchor at 10 and a factor of 1.5, a control at
    // 50 goes to 70.
    r.left = a.left + static_cast<LONG>((r.left - a.left) * m_xFactor);
    r.right = r.left + width;
  }
  if (m_anchorId != 0) {
    // Controls below the anchor follow its bottom edge at their old height; those above stay where
    // they are.
    if (r.top > a.bottom) {
      const LONG down = m_newAnchor.bottom - a.bottom;
      r.top += down;
      r.bottom += down;
    }
  } else {
    // Without an anchor, height and distance from the first control's top are scaled by the same
    // factor.
    const auto height = static_cast<LONG>(r.Height() * m_yFactor);
    r.top = a.top + static_cast<LONG>((r.top - a.top) * m_yFactor);
    r.bottom = r.top + height;
  }
  MoveTo(control, r);
}
