/*
 * Keeps the state of a notice box: its texts, fonts, colour, button row and the place where it is
 * shown. The setters record a change; a negative text size asks UpdateFonts, run by Layout, to
 * take the page font again. The button row is part of the box's height, so whatever changes the
 * row also moves the bottom edge. The hit tests work on ShownRect, which adds the temporary drop
 * to the box's own place.
 */
#include "mapscreen/items/WarnSym.h"

#include <cmath>
#include <cstdlib>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "mapscreen/items/ItemText.h"
#include "render/canvas/Canvas.h"

namespace {

// Takes the page font again when asked to (negative size) and scales it.
bool UpdateFont(CFontDesc& font, int32_t& size, const CFontDesc& pageFont) {
  bool changed = false;
  plat::LOGFONTW own{}, source{};
  font.GetLogFont(&own);
  pageFont.GetLogFont(&source);
  // An empty face name means that the font was never filled, so it is copied even with a positive
  // size.
  if (size < 0 || own.lfFaceName[0] == 0) {
    font.Copy(pageFont);
    size = std::abs(size);
    // Read back after the copy, since the comparison below needs the height the font has now.
    font.GetLogFont(&own);
    changed = true;
  }
  const auto scaled = [size](long value) { return static_cast<long>(std::lround(value * size / 100.0)); };
  // Always scaled from the page font, so repeated calls do not add up: a page height of -20 at 150
  // percent gives -30 each time.
  const long height = scaled(source.lfHeight);
  if (height != own.lfHeight) {
    font.ReleaseHandle();
    own.lfWidth = scaled(source.lfWidth);
    own.lfHeight = height;
    font.SetLogFont(&own);
    changed = true;
  }
  return changed;
}

}  // namespace

plat::COLORREF WarnBoxColour(int32_t priority) {
  // Priority 99 gives white, 100 to 199 the default colour, and 200 or more red.
  if (priority < 100) return 0xFFFFFF;
  if (priority < 200) return CWarnSym::kDefaultColour;
  return 0x0000FF;
}

CWarnSym::CWarnSym() : CMapSym(L"WarnSym", kId) {
  anchor = 0;
  alpha = 0;
}

CWarnSym::~CWarnSym() { ItfSafeRelease(m_airspace); }

void CWarnSym::SetTitle(const std::wstring& value, int32_t size) {
  title = value;
  // The sign only marks the request; UpdateFont makes the size positive again when it has copied
  // the page font.
  titleSize = -std::abs(size);
}

void CWarnSym::SetText(const std::wstring& value, int32_t size) {
  text = value;
  textSize = -std::abs(size);
}

void CWarnSym::SetNotification(int32_t newKind, int32_t newPriority, int32_t newExtra) {
  kind = newKind;
  priority = newPriority;
  extra = newExtra;
}

void CWarnSym::SetAirspace(int32_t index, CItfBase* airspace) {
  if (airspace != m_airspace) {
    // The new reference is taken before the old one is given up. The same pointer skips both
    // steps, so the item still holds one reference.
    ItfSafeAddRef(airspace);
    ItfSafeRelease(m_airspace);
    m_airspace = airspace;
  }
  if (index == airspaceIndex) return;
  airspaceIndex = index;
  UpdateButtonRow();
}

void CWarnSym::SetFinishButton(bool on) {
  finishButton = on;
  UpdateButtonRow();
}

void CWarnSym::SetStartButtons(bool on) {
  startButtons = on;
  UpdateButtonRow();
}

void CWarnSym::UpdateButtonRow() {
  const bool wanted = airspaceIndex >= 0 || finishButton || startButtons;
  // rowShown makes the height count once, however many reasons for the row come and go. A text
  // height of 16 adds 16 * 5 / 2 = 40 pixels, and the same 40 are taken off when the last reason
  // ends.
  if (wanted && !rowShown) {
    const plat::SIZE size =
        mapitems::MeasureText(nullptr, mapitems::ProgramSettings().fonts[kFontToolZoom], L"X");
    rowHeight = size.cy * 5 / 2;
    rect.bottom += rowHeight;
    rowShown = true;
  } else if (!wanted && rowShown) {
    rect.bottom -= rowHeight;
    rowShown = false;
    rowHeight = 0;
  }
}

plat::RECT CWarnSym::ShownRect() const { return {rect.left, rect.top + m_drop, rect.right, rect.bottom + m_drop}; }

void CWarnSym::StandClearOf(const plat::RECT& other, int32_t viewHeight) {
  m_drop = 0;
  // The comparisons are strict, so boxes that only share an edge do not cover each other.
  const bool covers = other.left < rect.right && rect.left < other.right && other.top < rect.bottom && rect.top < other.bottom;
  // With the box at 0 to 60 and the other item at 0 to 40, a view 200 high has room (40 + 60) and
  // the drop is 40. Without room the drop stays 0.
  if (covers && other.bottom + (rect.bottom - rect.top) <= viewHeight) m_drop = other.bottom - rect.top;
}

int32_t CWarnSym::HitAirspaceButtons(int32_t x, int32_t y) const {
  const plat::RECT shown = ShownRect();
  if (y < shown.bottom - rowHeight || y > shown.bottom) return -1;
  // Thirds of the box where it stands: a box moved off the left edge keeps its buttons.
  x -= shown.left;
  // A width of 320 gives thirds of 106, so x below 106 is the first button, below 212 the second,
  // and the rest, with the two spare pixels, the third.
  const int32_t third = (shown.right - shown.left) / 3;
  if (x < third) return kPauseToday;
  return x < 2 * third ? kPauseMinutes : kMute;
}

int32_t CWarnSym::HitStartButtons(const CMapPage* page, int32_t x, int32_t y) const {
  const plat::RECT shown = ShownRect();
  if (y < shown.bottom - rowHeight && page) {
    // A touch on the box while the start status shows takes the start too.
    const CMapSym* status = page->FindSym(15);
    if (status && status->IsVisible(page)) return kUseStart;
  }
  if (y < shown.bottom - rowHeight || y > shown.bottom) return -1;
  return x - shown.left < (shown.right - shown.left) / 2 ? kUseStart : kStartAgain;
}

int32_t CWarnSym::HitFinishButton(int32_t x, int32_t y) const {
  const plat::RECT shown = ShownRect();
  // The row is a single button here, so x does not matter.
  return (shown.bottom - rowHeight <= y && y <= shown.bottom) ? kFinishNow : -1;
}

bool CWarnSym::UpdateFonts(const CMapPage& page) {
  // Both calls run before the results are joined; a short-circuit would leave the text font stale
  // whenever the title font changed.
  const bool a = UpdateFont(titleFont, titleSize, page.fonts[kFontWarnLine1]);
  const bool b = UpdateFont(textFont, textSize, page.fonts[kFontWarnLine2]);
  return a || b;
}

void CWarnSym::ReadXml(CProfileArchive* archive, const wchar_t* section) {
  title.clear();
  text.clear();
  boxColour = kDefaultColour;
  CMapSym::ReadXml(archive, section);
  // Set after the base has read the section, so the box starts hidden whatever was read.
  visible = 0;
  titleSize = textSize = -100;
  rowShown = false;
  airspaceIndex = -1;
  finishButton = startButtons = false;
  ItfSafeRelease(m_airspace);
  m_airspace = nullptr;
  rowHeight = 0;
  m_drop = 0;
}

void CWarnSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  // The fonts must be current before they are measured below.
  UpdateFonts(*page);
  const int32_t titleHeight = mapitems::MeasureText(canvas, titleFont, L"X").cy;
  if (mapitems::Unplaced(rect)) {
    rect.left = rect.top = 0;
    anchor = 0;
    UpdateAnchorOffsets(0, 0, width, height);
  }
  const int32_t textHeight = mapitems::MeasureText(canvas, textFont, L"X").cy;
  rect.right = rect.left + width;
  // Room for one line of each text; Draw replaces this with the wrapped height. The 4 pixels are
  // the double frame, 2 above and 2 below.
  rect.bottom = rect.top + rowHeight + titleHeight + textHeight + 4;
  CMapSym::Layout(canvas, page, width, height);
}

bool CWarnSym::NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) {
  if (!page || pageIndex < 0) return false;
  const CMapPage* before = mapitems::PreviousPage(pageIndex);
  if (!before) return false;
  if ((changes & 0x80) && !mapitems::SameFont(page->fonts[kFontWarnLine1], before->fonts[kFontWarnLine1], false)) {
    // A new face of the same height would pass UpdateFont unnoticed, so the sign forces the copy.
    titleSize = -std::abs(titleSize);
    return true;
  }
  if (!mapitems::SameFont(page->fonts[kFontWarnLine2], before->fonts[kFontWarnLine2], false)) {
    textSize = -std::abs(textSize);
    return true;
  }
  return false;
}

void CWarnSym::CopyFrom(const CMapSym& other) {
  CMapSym::CopyFrom(other);
  if (const auto* box = dynamic_cast<const CWarnSym*>(&other); box && other.id == kId) {
    title = box->title;
    text = box->text;
    boxColour = box->boxColour;
    airspaceIndex = box->airspaceIndex;
    rowHeight = box->rowHeight;
  }
  // The percentages stay, but the next UpdateFonts takes both fonts from the page again.
  titleSize = -std::abs(titleSize);
  textSize = -std::abs(textSize);
}
