/*
 * Turns an airspace item into lines of text and paints them as a list row or a boxed details row.
 * Build must run first: it creates the two fonts and derives the column offsets from the client
 * width. List rows have a fixed height, so what the two Measure...Row methods add up must cover
 * what DrawAirspaceRow and DrawNotamRow paint, and a line added to one side needs adding to the
 * other. While m_shown is set, the texts painted through Text and Wrapped are also collected
 * there.
 */
#include "airspace/dialogs/AirspaceListStyle.h"

#include <algorithm>
#include <cmath>

#include "airspace/dialogs/RowPaint.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "airspace/text/AirspaceText.h"
#include "config/mappage/MapPage.h"
#include "core/locale/Localization.h"
#include "core/style/ScreenScale.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window.h"

using namespace plat;
using namespace airspace;

namespace {

constexpr int64_t kLongPause = 7199;
constexpr COLORREF kBoxLeft = 0xFFF2C9;
constexpr COLORREF kBoxRight = 0xCCFFCC;

// Seconds left of a pause that runs until a moment, 0 when none or elapsed.
int64_t PauseLeft(const CAirspaceItem& item, int64_t now) {
  // The pause is stored as the moment it ends, on the same clock as now: an end at 1000 seen at
  // 940 leaves 60. kPausedForever is passed through as it is, and AirspaceStatusText tests for it
  // among the results above zero.
  const int64_t pause = item.warningPause;
  if (pause <= 0 || pause == kPausedForever) return pause == kPausedForever ? kPausedForever : 0;
  return pause > now ? pause - now : 0;
}

bool IsNotam(const CAirspaceItem& item) { return item.type == kTypeNotam; }

}  // namespace

// The part after the point is padded to three digits, so 118005 gives "118.005" and not "118.5".
std::wstring FrequencyText(int32_t kiloHertz) {
  if (kiloHertz == kNoValueInt) return L"---";
  return FormattedText(L"%d.%03.3d", kiloHertz / 1000, kiloHertz % 1000);
}

// The first state that applies wins: paused, inactive, filtered, then about to start. The first
// three set bold.
std::wstring AirspaceStatusText(const CAirspaceItem& item, int64_t now, bool& bold) {
  bold = true;
  const int64_t left = PauseLeft(item, now);
  if (left > 0) {
    std::wstring text = TranslatedText(45261, L"OFF") + L" ";
    if (left == kPausedForever) return text + TranslatedText(45320, L"always");
    // Up to 59 seconds are shown as seconds, and from 60 on as rounded minutes: 90 gives 2 min and
    // 7199 gives 120 min. From 7200 on the text is "today".
    if (left <= 59) return text + FormattedText(L"%d s", static_cast<int>(left));
    if (left > kLongPause) return text + TranslatedText(45578, L"today");
    return text + FormattedText(L"%d min", static_cast<int>(RoundHalfAway(static_cast<double>(left) / 60.0)));
  }
  if (item.inactive) return TranslatedText(46242, L"INACTIVE");
  if (IsNotam(item) && (item.notamFilteredOut || item.notamHidden)) return TranslatedText(46243, L"FILTERED");
  bold = false;
  if (item.Notam().start == airspace::kNoValue) return {};
  // The start is in days, so 86400 brings it to the seconds of now. A start that has been reached
  // gives no text. One 20 seconds ahead rounds to "ON 0 min", and from 999.5 minutes on it becomes
  // "later".
  const double minutes = (item.Notam().start * 86400.0 - static_cast<double>(now)) / 60.0;
  if (!(minutes > 0)) return {};
  const double rounded = RoundHalfAway(minutes);
  if (rounded > 999) return TranslatedText(46244, L"ON") + L" " + TranslatedText(46245, L"later");
  return TranslatedText(46244, L"ON") + L" " + FormattedText(L"%d min", static_cast<int>(rounded));
}

// These are the same conditions under which AirspaceStatusText sets bold, so a new state has to be
// added in both places.
bool AirspaceRowGreyed(const CAirspaceItem& item, int64_t now) {
  return PauseLeft(item, now) > 0 || item.inactive || (IsNotam(item) && (item.notamFilteredOut || item.notamHidden));
}

// A NOTAM shows its end even when that is unknown. Other items prefer the frequency, and a station
// name alone is enough for that line, with "---" as the number; the end time comes next, and
// "Unknown" last.
std::wstring AirspaceFrequencyLine(const CAirspaceItem& item) {
  const std::wstring until = TranslatedText(46241, L"Until") + L": ";
  const std::wstring end = item.GetNotamEndText();
  if (IsNotam(item)) return until + (end.empty() ? TranslatedText(45039, L"Unknown") : end);
  const std::wstring freq = TranslatedText(45545, L"Freq");
  if (item.frequency != kNoValueInt || !item.stationName.empty()) {
    std::wstring line = freq + L": " + FrequencyText(item.frequency);
    if (!item.stationName.empty()) line += L", " + item.stationName.Get();
    return line;
  }
  if (!end.empty()) return until + end;
  return freq + L": " + TranslatedText(45039, L"Unknown");
}

// Frees earlier fonts first, so it can run again for a new size. The columns are offsets from a
// row's left edge: a width of 240 gives 80, 160 and 108.
void CAirspaceListStyle::Build(const RECT& client) {
  FreeFonts();
  m_normal = CreateListFont(false);
  m_bold = CreateListFont(true);
  const int width = client.right - client.left;
  column1 = width / 3;
  column2 = 2 * width / 3;
  column3 = 9 * width / 20;
}

void CAirspaceListStyle::FreeFonts() {
  if (m_normal) DeleteObject(m_normal);
  if (m_bold) DeleteObject(m_bold);
  m_normal = m_bold = nullptr;
}

// Falls back to the system font while Build has not made the fonts, and puts the previous font
// back into the context.
CAirspaceListStyle::SHeights CAirspaceListStyle::Measure(HDC dc) const {
  SHeights h;
  HGDIOBJ old = SelectObject(dc, m_bold ? m_bold : GetStockObject(SYSTEM_FONT));
  h.bold = LetterHeight(dc);
  SelectObject(dc, m_normal ? m_normal : GetStockObject(SYSTEM_FONT));
  h.normal = LetterHeight(dc);
  SelectObject(dc, old);
  return h;
}

// The 4 is a margin of 2 above and 2 below. With a bold height of 14 and a normal one of 12,
// limits and distance give 14 + 4 + 24 + 12 = 54. The status adds nothing because it shares the
// name's line.
int CAirspaceListStyle::MeasureAirspaceRow(HWND window, int flags) const {
  HDC dc = ::plat::GetDC(window);
  const SHeights h = Measure(dc);
  ReleaseDC(window, dc);
  int height = h.bold + 4;
  if (flags & aslist::kLimits) height += 2 * h.normal;
  for (int flag : {aslist::kFrequency, aslist::kDistance, aslist::kRemark})
    if (flags & flag) height += h.normal;
  return height;
}

int CAirspaceListStyle::MeasureNotamRow(HWND window) const {
  HDC dc = ::plat::GetDC(window);
  const SHeights h = Measure(dc);
  ReleaseDC(window, dc);
  // DrawNotamRow uses five normal lines, two bold ones and three gaps below a margin of 2, so this
  // leaves a normal line and 2 pixels spare.
  return 6 * h.normal + 3 * ScaleMin(2) + 2 * h.bold + 4;
}

void CAirspaceListStyle::Text(HDC dc, int x, int y, int right, const std::wstring& text) const {
  if (text.empty()) return;
  // Text ends short of the right edge, which keeps neighbouring columns apart and leaves room for
  // the colour swatch. The 1000 only keeps the height from clipping.
  const RECT clip{x, y, right - ScaleMin(5), y + 1000};
  if (clip.right <= clip.left) return;
  ExtTextOut(dc, x, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  if (!m_shown) return;
  int fit = 0;
  // Collects just the characters that fit the clipped width, so m_shown matches what can be read
  // on the screen.
  GetTextExtentExPoint(dc, text.c_str(), static_cast<int>(text.size()), clip.right - clip.left, &fit, nullptr, nullptr);
  m_shown->push_back(text.substr(0, static_cast<size_t>(fit)));
}

// Returns the full height of the lines allowed even for a short or empty text, so what follows
// stays where the fixed row height expects it. DT_NOPREFIX keeps an ampersand as a character.
int CAirspaceListStyle::Wrapped(HDC dc, int left, int y, int right, int lines, int lineHeight,
                                const std::wstring& text) const {
  RECT box{left, y, right - ScaleMin(5), y + lines * lineHeight};
  if (!text.empty() && box.right > box.left) {
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_WORDBREAK | DT_NOPREFIX);
    if (m_shown) m_shown->push_back(text);
  }
  return lines * lineHeight;
}

// The grey colour stays in the context for the rest of the row. A boxed row keeps its colour,
// whatever the item's state.
std::wstring CAirspaceListStyle::BeginRow(HDC dc, const CAirspaceItem& item, bool boxed, bool& bold) const {
  const int64_t now = ProgramSeconds();
  if (!boxed && AirspaceRowGreyed(item, now)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  return AirspaceStatusText(item, now, bold);
}

int CAirspaceListStyle::LimitsBlock(HDC dc, const RECT& rect, int y, const CAirspaceItem& item, int normal) const {
  const int left = rect.left, c1 = rect.left + column1, c2 = rect.left + column2;
  std::wstring main, altitude;
  FormatLimit(main, altitude, item.upperRef, item.upper);
  Text(dc, left, y, c1, GetAirspaceTypeText(item.type));
  Text(dc, c1, y, c2, main);
  Text(dc, c2, y, rect.right, altitude);
  y += normal;
  FormatLimit(main, altitude, item.lowerRef, item.lower);
  Text(dc, left, y, c1, GetAirspaceClassText(item.airspaceClass));
  Text(dc, c1, y, c2, main);
  Text(dc, c2, y, rect.right, altitude);
  return y + normal;
}

// Starts the status at the second column, or further left if it would not fit, but not left of the
// row. In a row from 0 to 240 with a margin of 5, a text 60 wide starts at 160 and one 100 wide at
// 135.
int CAirspaceListStyle::StatusLeft(HDC dc, const RECT& rect, const std::wstring& status, bool bold) const {
  HGDIOBJ old = SelectObject(dc, bold ? m_bold : m_normal);
  SIZE size{};
  GetTextExtentPoint32(dc, status.c_str(), static_cast<int>(status.size()), &size);
  SelectObject(dc, old);
  return std::max(rect.left, std::min<int>(rect.left + column2, rect.right - ScaleMin(5) - size.cx));
}

// The sign of the edge distance is dropped. With horizontalFlags equal to 1 the distance is shown
// as zero even if there is no value; otherwise a missing value gives "---".
CAirspaceListStyle::SDistances CAirspaceListStyle::Distances(const CAirspaceItem& item, const std::wstring& verticalLabel) {
  const double horizontal = item.horizontalFlags == 1 ? 0.0 : std::fabs(item.edgeDistance);
  const std::wstring dist = item.edgeDistance == airspace::kNoValue && item.horizontalFlags != 1
                                ? std::wstring(L"---")
                                : FormatHorizontalDistance(horizontal, airspace::kNoValue);
  return {TranslatedText(45324, L"Dist: ") + dist, verticalLabel + FormatVerticalDistance(item.verticalDistance, true)};
}

// Uses the same margin as the clipping in Text, so two texts that pass here are drawn uncut by
// DistanceLines.
bool CAirspaceListStyle::FitBeside(HDC dc, const RECT& rect, int split, const SDistances& texts) const {
  auto fits = [dc](const std::wstring& text, int room) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx <= room;
  };
  return fits(texts.horizontal, split - rect.left - ScaleMin(5)) && fits(texts.vertical, rect.right - split - ScaleMin(5));
}

int CAirspaceListStyle::DistanceLines(HDC dc, const RECT& rect, int y, int lineHeight, int split, const SDistances& texts,
                                      bool stacked) const {
  if (!stacked) {
    Text(dc, rect.left, y, split, texts.horizontal);
    Text(dc, split, y, rect.right, texts.vertical);
    return 1;
  }
  Text(dc, rect.left, y, rect.right, texts.horizontal);
  Text(dc, rect.left, y + lineHeight, rect.right, texts.vertical);
  return 2;
}

int CAirspaceListStyle::DrawAirspaceRow(HDC dc, const RECT& area, const CAirspaceItem& item, int flags,
                                        const CMapPage* page, bool boxed) const {
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, m_normal);
  const SHeights h = Measure(dc);
  RECT rect = area;
  rect.left += 2;
  if (page) rect.right -= 2;
  int y = area.top + 2;
  bool bold = true;
  std::wstring status = BeginRow(dc, item, boxed, bold);
  const bool notamBox = boxed && IsNotam(item);
  // A boxed NOTAM shows its status whatever the flags say. With the status cleared, the name gets
  // the full width.
  if (!notamBox && !(flags & aslist::kStatus)) status.clear();
  const int statusLeft = StatusLeft(dc, rect, status, bold);
  const int nameRight = status.empty() ? rect.right : statusLeft;
  auto drawStatus = [&] {
    SelectObject(dc, bold ? m_bold : m_normal);
    Text(dc, statusLeft, y, rect.right, status);
  };
  if (notamBox) {
    drawStatus();
    SelectObject(dc, m_normal);
    Text(dc, rect.left, y, nameRight, item.GetDisplayName());
    y += h.normal;
    SelectObject(dc, m_bold);
    y += Wrapped(dc, rect.left, y, rect.right, 2, h.bold, item.GetNotamDescription()) + ScaleMin(2);
  } else {
    drawStatus();
    SelectObject(dc, m_bold);
    Text(dc, rect.left, y, nameRight, item.GetDisplayName());
    y += h.bold;
  }
  SelectObject(dc, m_normal);
  if (flags & aslist::kFrequency) {
    Text(dc, rect.left, y, rect.right, AirspaceFrequencyLine(item));
    y += h.normal;
  }
  // A boxed row (the details) is as tall as it needs: distances too long to
  // stand beside each other take a line each.
  const SDistances distances = Distances(item, TranslatedText(45325, L"Vert.dist: "));
  // Only a boxed row may stack the distances, as a second line would overrun the fixed height of a
  // list row.
  const bool stacked = boxed && (flags & aslist::kDistance) && !FitBeside(dc, rect, rect.left + column1, distances);
  if (boxed) {
    int height = 0;
    // The backgrounds go down before the text, so these sums must match the steps of y below. With
    // a normal height of 12, limits take 6 + 24 = 30 and unstacked distances 6 + 12 + 6 = 24.
    if (flags & aslist::kLimits) height += 5 * h.normal / 2;
    if (flags & aslist::kDistance) height += (stacked ? 3 : 2) * h.normal;
    FillSolid(dc, RECT{rect.left, y, rect.left + column1 - 2, y + height}, kBoxLeft);
    FillSolid(dc, RECT{rect.left + column1 - 2, y, rect.right, y + height}, kBoxRight);
  }
  if (flags & aslist::kLimits) {
    if (boxed) y += h.normal / 2;
    y = LimitsBlock(dc, rect, y, item, h.normal);
  }
  if (flags & aslist::kDistance) {
    if (boxed) y += h.normal / 2;
    y += DistanceLines(dc, rect, y, h.normal, rect.left + column1, distances, stacked) * h.normal;
    if (boxed) y += h.normal / 2;
  }
  if (flags & aslist::kRemark) {
    Text(dc, rect.left, y, rect.right, item.Notam().text);
    y += h.normal;
  }
  if (page) {
    const int category = item.GetCategory();
    const int right = area.right - ScaleMin(5);
    // The swatch lies in the margin that Text leaves free at the right. It is left out when the
    // row is too low for its insets or the category is negative, which cannot index the styles.
    const RECT swatch{right, area.top + ScaleMin(8), right + ScaleMin(4), area.bottom - ScaleMin(8)};
    if (swatch.bottom > swatch.top && category >= 0) FillSolid(dc, swatch, page->airspaceStyles[category].pen.GetPenColor());
  }
  SelectObject(dc, oldFont);
  // Includes the top margin but not the bottom one.
  return y - area.top;
}

int CAirspaceListStyle::DrawNotamRow(HDC dc, const RECT& area, const CAirspaceItem& item) const {
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, m_normal);
  const SHeights h = Measure(dc);
  RECT rect = area;
  rect.left += 2;
  int y = area.top + 2;
  bool bold = true;
  const std::wstring status = BeginRow(dc, item, false, bold);
  const int statusLeft = StatusLeft(dc, rect, status, bold);
  SelectObject(dc, bold ? m_bold : m_normal);
  Text(dc, statusLeft, y, rect.right, status);
  SelectObject(dc, m_normal);
  Text(dc, rect.left, y, status.empty() ? rect.right : statusLeft, item.GetDisplayName());
  y += h.normal;
  SelectObject(dc, m_bold);
  y += Wrapped(dc, rect.left, y, rect.right, 2, h.bold, item.GetNotamDescription()) + ScaleMin(2);
  SelectObject(dc, m_normal);
  Text(dc, rect.left, y, rect.right, AirspaceFrequencyLine(item));
  y += h.normal + ScaleMin(2);
  const int c3 = rect.left + column3;
  // An altitude of "---" adds nothing and is dropped; any other follows the main text in brackets.
  auto limit = [](int ref, float metres) {
    std::wstring main, altitude;
    FormatLimit(main, altitude, ref, metres);
    return altitude == L"---" ? main : FormattedText(L"%ls (%ls)", main.c_str(), altitude.c_str());
  };
  Text(dc, rect.left, y, c3, limit(item.lowerRef, item.lower));
  Text(dc, c3, y, rect.right, limit(item.upperRef, item.upper));
  y += h.normal;
  // Not stacked, because the row height counts a single line here; a distance too long for its
  // half is clipped.
  DistanceLines(dc, rect, y, h.normal, c3, Distances(item, TranslatedText(46253, L"Vertical: ")), false);
  y += h.normal + ScaleMin(2);
  y += Wrapped(dc, rect.left, y, rect.right, 1, h.normal, item.Notam().text);
  SelectObject(dc, oldFont);
  return y - area.top;
}
