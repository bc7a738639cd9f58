// The two text pages beside the map pages: the status page (fix, position,
// altitudes, sun times) and the statistics page (the last thermals as bars,
// flight, task or recent statistics). Both scroll with the stylus.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/ui/shell/PowerStatus.h"
#include "config/settings/Settings.h"
#include "core/geo/SunTimes.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/text/DateText.h"
#include "core/text/FormatText.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "input/fix/FixStatusText.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/PageTexts.h"
#include "render/canvas/SectionTitle.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

constexpr unsigned kLeft = 0x800, kCentre = 0x801, kRight = 0x802;
constexpr uint32_t kBlinkMs = 2000;
constexpr int kMargin = 8;
constexpr plat::COLORREF kTabGrey = 0x808080;

// kUnset is a marker value assigned as it stands, so an exact comparison is enough.
bool TextPagesKnown(double v) { return v != CMapView::kUnset; }

// The one list behind ShownPageTexts. Each page clears it before drawing and the line helpers
// append to it, so it holds the texts of a single page.
std::vector<SPageText>& PageTexts() {
  static std::vector<SPageText> texts;
  return texts;
}

// Measured with the font selected at the moment, so it has to be asked again after a font change.
// The fallback of 12 keeps lines from falling on top of each other when the measurement gives no
// height.
int LineHeight(CCanvas& canvas) {
  plat::SIZE size{0, 0};
  canvas.GetTextExtent(&size, L"Hg");
  return size.cy > 0 ? size.cy : 12;
}

// Where the text itself stands in the line r, kept with the page's texts.
void NoteLine(CCanvas& canvas, const std::wstring& text, const plat::RECT& r, unsigned align) {
  // The width is right only while the font the text was drawn with is still selected. In a line
  // from 0 to 200, a text 50 wide is noted at 150 to 200 when right-aligned and at 75 to 125 when
  // centred.
  plat::SIZE size{0, 0};
  canvas.GetTextExtent(&size, text.c_str());
  plat::RECT drawn = r;
  if (align == kRight) drawn.left = r.right - size.cx;
  else if (align == kCentre) drawn.left = (r.left + r.right - size.cx) / 2;
  drawn.right = drawn.left + size.cx;
  PageTexts().push_back({text, drawn});
}

// Only the left and right edges of rect are used. The top comes separately, so several texts with
// different alignments can share one line.
void TextPagesLine(CCanvas& canvas, const std::wstring& text, const plat::RECT& rect, int top, unsigned align) {
  plat::RECT r{rect.left, top, rect.right, top + LineHeight(canvas)};
  canvas.DrawText(text.c_str(), &r, align, 0, 0);
  NoteLine(canvas, text, r, align);
}

// Each line of a text of CR LF separated lines, left-aligned from top; the top below them.
int TextLines(CCanvas& canvas, const std::wstring& text, const plat::RECT& rect, int top) {
  const int h = LineHeight(canvas);
  // The last piece has no separator after it and ends the loop. An empty text therefore still
  // takes one line, and a text ending in CR LF takes a blank one after it.
  for (size_t from = 0;;) {
    const size_t end = text.find(L"\r\n", from);
    TextPagesLine(canvas, text.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from), rect, top, kLeft);
    top += h;
    if (end == std::wstring::npos) return top;
    from = end + 2;
  }
}

// The title at the top, kept with the page's texts; the top moves below it.
void SectionTitle(CCanvas& canvas, const std::wstring& title, plat::RECT& rect) {
  // DrawSectionTitle moves rect, so the place of the title is kept first for the note.
  const plat::RECT at = rect;
  DrawSectionTitle(canvas, rect, title);
  if (!title.empty()) NoteLine(canvas, title, {at.left, at.top, at.right, at.top + LineHeight(canvas)}, kLeft);
}

std::wstring Metres(double v) { return TextPagesKnown(v) ? FormattedText(L"%5.0fm", v) : L" ----m"; }
// 1000 m are shown as 3281ft; an unknown height gives dashes instead of a converted marker value.
std::wstring Feet(double v) { return TextPagesKnown(v) ? FormattedText(L"%6.0fft", v * 3.2808399) : L" -----ft"; }

std::wstring TextPagesVario(double ms) {
  std::wstring out;
  if (g_activeUnits) g_activeUnits->FormatVario(out, ms, false);
  return out;
}

std::wstring Label(int id, const wchar_t* english) { return TranslatedText(id, english) + L":"; }

}  // namespace

// Landscape gives each altitude a column with label, metres and feet below each other; portrait
// gives each a row with the three side by side. Both are three lines high, so the returned top,
// with its gap of 4, holds for either.
int CMapView::DrawAltitudeBlock(plat::RECT rect) {
  CCanvas& c = m_backBuffer;
  const double values[3] = {m_currentFix.GetDisplayAltitude(), m_currentFix.navigationAltitude,
                            m_currentFix.GetHeightAboveGround()};
  const std::wstring labels[3] = {Label(45225, L"Altitude"), Label(45287, L"Fl.Level"), Label(45288, L"Height")};
  const int h = LineHeight(c);
  if (m_clientWidth > m_clientHeight) {
    const unsigned aligns[3] = {kLeft, kCentre, kRight};
    for (int k = 0; k < 3; ++k) {
      TextPagesLine(c, labels[k], rect, rect.top, aligns[k]);
      TextPagesLine(c, Metres(values[k]), rect, rect.top + h, aligns[k]);
      TextPagesLine(c, Feet(values[k]), rect, rect.top + 2 * h, aligns[k]);
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      TextPagesLine(c, labels[k], rect, rect.top + k * h, kLeft);
      TextPagesLine(c, Metres(values[k]), rect, rect.top + k * h, kCentre);
      TextPagesLine(c, Feet(values[k]), rect, rect.top + k * h, kRight);
    }
  }
  return rect.top + 3 * h + 4;
}

const std::vector<SPageText>& ShownPageTexts() { return PageTexts(); }

// Draws downwards with rect.top as the cursor that each block moves on, and returns where the
// content ends. The large font is selected again after each title, so the lines below do not
// depend on the font the title used.
int CMapView::DrawStatusPage(plat::RECT rect) {
  PageTexts().clear();
  CCanvas& c = m_backBuffer;
  const CFontDesc& small = g_settings->fonts[kFontStatSmall];
  const CFontDesc& large = g_settings->fonts[kFontStatLarge];
  const bool landscape = m_clientWidth > m_clientHeight;
  std::wstring title = TranslatedText(45223, L"Status");
  std::wstring battery, powerSource;
  FormatPowerStatus(battery, powerSource, false);
  // The battery is left out of the title when its text is only dashes.
  if (battery != L"---") title += L"  (" + TranslatedText(45953, L"Battery") + L": " + battery + L")";
  SectionTitle(c, title, rect);
  large.SelectInto(&c);
  c.SetTextColor(0x000000);
  std::wstring source = FormatSourceAndQuality(m_currentFix, m_sourceMode);
  const std::wstring letters = FormatFixStatusLetters(m_currentFix);
  if (!letters.empty()) source += L", " + letters;
  TextPagesLine(c, source, rect, rect.top, kLeft);
  // Same top as the line before: the source stands at the left and the satellite count at the
  // right of one line.
  TextPagesLine(c, FormatSatelliteCount(m_currentFix), rect, rect.top, kRight);
  rect.top += LineHeight(c) + 4;

  SectionTitle(c, TranslatedText(45224, L"Position"), rect);
  large.SelectInto(&c);
  std::wstring lat, lon;
  if (g_activeUnits) {
    g_activeUnits->FormatLatitude(lat, m_currentFix.latitude);
    g_activeUnits->FormatLongitude(lon, m_currentFix.longitude);
  }
  const int h = LineHeight(c);
  TextPagesLine(c, lat + (landscape ? L"  " + lon : L""), rect, rect.top, kLeft);
  if (!landscape) TextPagesLine(c, lon, rect, rect.top + h, kLeft);
  // One blank line follows in both layouts: with h = 20 the cursor moves 44 in landscape, where
  // both coordinates share a line, and 64 in portrait.
  rect.top += (landscape ? 2 : 3) * h + 4;

  if (!landscape) SectionTitle(c, TranslatedText(45225, L"Altitude"), rect);
  large.SelectInto(&c);
  rect.top = DrawAltitudeBlock(rect);

  const int32_t kind = g_activeUnits ? g_activeUnits->GetDaylight() : kSunRiseSet;
  SectionTitle(c, GetSunTimesTitle(kind), rect);
  large.SelectInto(&c);
  double rise = kUnset, set = kUnset;
  const double offset = g_activeUnits ? g_activeUnits->GetUtcOffset() : 0.0;
  // The floor drops the time of day from the fix's time, so the sun times are those of the whole
  // day the fix falls in. Results left at kUnset keep the dashes below.
  ComputeSunTimes(m_currentFix.longitude, m_currentFix.latitude, std::floor(m_currentFix.time), rise, set, kind);
  const uint32_t now = plat::GetTickCount();
  // The unsigned difference stays right when the tick count wraps. The flag can change only when
  // the page is drawn, so the two seconds are a minimum.
  if (now - m_statusBlinkTick >= kBlinkMs) {
    m_statusBlink = !m_statusBlink;
    m_statusBlinkTick = now;
  }
  std::wstring sun = L"--:--:-- - --:--:--";
  if (TextPagesKnown(rise) && TextPagesKnown(set)) {
    // Brings a time back into one day after the offset is added: 1.2 becomes 0.2 and -0.1 becomes
    // 0.9.
    const auto wrap = [](double t) { return t - std::floor(t); };
    rise = wrap(rise + offset);
    set = wrap(set + offset);
    if (set < rise) set += 1;
    // A local sunrise outside 01:00 to 12:00 points to a wrong UTC offset, and the hint then
    // alternates with the times. A sunrise at 0.25 with an offset of 0.5 lands on 0.75, which is
    // 18:00, and brings the hint.
    if (m_statusBlink && !(rise >= 1.0 / 24 && rise <= 0.5)) {
      sun = TranslatedText(45701, L"Check UTC offset!");
    } else {
      std::wstring a, b;
      FormatTime(a, rise, true);
      FormatTime(b, set - std::floor(set), true);
      sun = a + L" - " + b;
    }
  }
  TextPagesLine(c, sun, rect, rect.top, kLeft);
  rect.top += LineHeight(c) + 4;
  // What the program's receiver says besides.
  small.SelectInto(&c);
  // These lines are replaced by the frame timer and vary in number; standing last, they move none
  // of the blocks above.
  for (const std::wstring& line : m_statusLines) {
    TextPagesLine(c, line, rect, rect.top, kLeft);
    rect.top += LineHeight(c);
  }
  return rect.top;
}

// The upper third holds the thermals and the rest one of four statistics, chosen by the stored
// page number. The return value is the end of the statistics text, not of the rectangle.
int CMapView::DrawStatisticsPage(plat::RECT rect) {
  PageTexts().clear();
  CCanvas& c = m_backBuffer;
  const CFontDesc& small = g_settings->fonts[kFontStatSmall];
  const CFontDesc& large = g_settings->fonts[kFontStatLarge];
  const int height = rect.bottom - rect.top, width = rect.right - rect.left;
  // Taken before the title moves rect.top, so the split is a third of the whole page: 300 high,
  // the lower part starts 100 below the top.
  m_statBottomRect = {rect.left, rect.top + height / 3, rect.right, rect.bottom};
  SectionTitle(c, TranslatedText(45221, L"Thermals"), rect);

  // The newest four thermals as bars from base to top on one scale.
  ThermalRecord thermals[4];
  // Ends as the number of records filled; the loop stops at four or at the first index the list
  // does not have.
  int count = 0;
  CThermalList& list = GetThermalList();
  while (count < 4 && list.GetAt(count, thermals[count])) ++count;
  const int h = LineHeight(c);
  // One line stays free between the bars and the lower part. In a very low view nothing may be
  // left for the bars, and they are skipped.
  const int barTop = rect.top, barBottom = m_statBottomRect.top - h;
  if (count > 0 && barBottom > barTop) {
    // Start values beyond real altitudes, so the first thermal replaces both.
    double low = 1e9, high = -1e9;
    for (int i = 0; i < count; ++i) {
      low = std::min<double>(low, thermals[i].startAltitude);
      high = std::max<double>(high, thermals[i].endAltitude);
    }
    // At least 1, so a base equal to the top does not divide by zero.
    const double span = std::max(high - low, 1.0);
    for (int i = 0; i < count; ++i) {
      const ThermalRecord& t = thermals[i];
      const int left = rect.left + i * width / 6, right = i * width / 6 + width / 8 + 5;
      // Altitudes grow upwards and pixels downwards, hence the subtraction. From low 500 to high
      // 1500 on 100 pixels, a base at 750 lies 25 pixels above barBottom.
      const int bottom = barBottom - static_cast<int>((t.startAltitude - low) / span * (barBottom - barTop));
      const int top = barBottom - static_cast<int>((t.endAltitude - low) / span * (barBottom - barTop));
      c.FillRect({left, top, right, bottom}, g_settings->polar.GetClimbColour(t.climb));
      c.SetTextColor(0x000000);
      plat::RECT label{left, top, right, bottom};
      c.DrawText(TextPagesVario(t.climb).c_str(), &label, 0x25, 0, 0);
    }
  }
  // The last sixth of the width, which the four bars leave free: the unit in the small font with
  // the mean climb in the large font under it.
  const plat::RECT mean{rect.left + 5 * width / 6, rect.top + height / 6 - h, rect.right, rect.top + height / 6 + h};
  small.SelectInto(&c);
  TextPagesLine(c, g_activeUnits ? g_activeUnits->Quantity(EQuantity::VertSpeed).unitName : L"", mean, mean.top, kLeft);
  large.SelectInto(&c);
  TextPagesLine(c, TextPagesVario(count > 0 ? list.GetAverageClimb(4) : kUnset), mean, mean.top + h, kLeft);

  // Flight, task or recent statistics, stepped by taps on the tabs.
  m_statBottomRect.bottom -= h;
  int32_t page = 0;
  {
    auto lock = g_settings->WriteLock();
    // Taps may step the number past either end; it is brought back to 0 to 3 and stored, so -1
    // becomes 3. The setting changes here, hence the write lock.
    page = g_settings->system.statPage = (g_settings->system.statPage % 4 + 4) % 4;
  }
  // Both spans are kept in seconds, as the recent statistics take them; whole minutes serve only
  // the titles.
  const int minutes = g_settings->system.statTime / 60, minutes25 = g_settings->system.stat25Time / 60;
  const std::wstring mins = FormattedText(TranslatedText(45489, L"%d mins.").c_str(), minutes);
  const std::wstring mins25 = FormattedText(TranslatedText(45489, L"%d mins.").c_str(), minutes25);
  const std::wstring flight = TranslatedText(45602, L"Flight"), task = TranslatedText(45505, L"Task");
  const std::wstring recent = TranslatedText(45479, L"Last %d minutes statistics");
  const STaskOutputs outputs = GetActiveTask().GetOutputs();
  const std::wstring onTask = outputs.started ? L" (" + TranslatedText(45503, L"On Task") + L")" : L"";
  struct Tab {
    std::wstring title, left, right;
  };
  // Left and right name the neighbouring pages, in a ring: page 0 has page 3 at its left, and page
  // 3 has page 0 at its right. A change in the order of pages has to change these names and the
  // choice of statistics below together.
  const Tab tabs[4] = {{TranslatedText(45222, L"Flight statistics"), mins25, task},
                       {TranslatedText(45338, L"Task statistics"), flight, mins},
                       {FormattedText(recent.c_str(), minutes) + onTask, task, mins25},
                       {FormattedText(recent.c_str(), minutes25) + onTask, mins, flight}};
  // A copy, so m_statBottomRect keeps the whole lower part while the cursor moves down.
  plat::RECT body = m_statBottomRect;
  SectionTitle(c, tabs[page].title, body);
  c.SetTextColor(kTabGrey);
  TextPagesLine(c, L"\u00AB" + tabs[page].left, body, body.top, kLeft);
  TextPagesLine(c, tabs[page].right + L"\u00BB", body, body.top, kRight);
  body.top += LineHeight(c) + 2;
  c.SetTextColor(0x000000);

  large.SelectInto(&c);
  std::wstring texts[3];
  SFlightStatistics s;
  // The task's figures are moved into the flight structure so that all four pages go through the
  // same formatting; fields not set here keep their initial values.
  if (page == 1) {
    STaskStats t;
    bool finished = false;
    GetActiveTask().GetTaskStats(t, finished, true);
    s.averageVario = t.circlingClimb;
    s.circlingTime = t.circlingTime;
    s.distance = t.distance;
    s.averageSpeed = t.taskSpeed;
    s.xcSpeed = t.correctedSpeed;
    s.duration = t.elapsed;
  } else {
    s = page == 0 ? GetFltStat().GetFlightStatistics()
                  : GetFltStat().GetRecentStatistics(page == 2 ? g_settings->system.statTime
                                                               : g_settings->system.stat25Time);
  }
  FormatStatisticsTexts(s, texts);
  const int lh = LineHeight(c);
  int bottom = body.top;
  if (m_clientWidth > m_clientHeight) {
    const plat::RECT leftHalf{body.left, body.top, (body.left + body.right) / 2, body.bottom};
    const plat::RECT rightHalf{(body.left + body.right) / 2, body.top, body.right, body.bottom};
    bottom = TextLines(c, texts[0], leftHalf, body.top);
    TextLines(c, texts[1], rightHalf, body.top);
    // The third text starts at a fixed three lines below the top of the right half, however long
    // the second is. The lower end of the left and right columns is returned.
    return std::max(bottom, TextLines(c, texts[2], rightHalf, body.top + 3 * lh));
  }
  // In portrait the texts are stacked, bottom being the end of one and the start of the next.
  for (const std::wstring& text : texts) bottom = TextLines(c, text, body, bottom);
  return bottom;
}

// A speed over less than a minute (just after the start or take-off) says nothing yet.
void CMapView::FormatStatisticsTexts(SFlightStatistics s, std::wstring out[3]) {
  // Durations are fractions of a day, so this is one minute. After 30 seconds both speeds are
  // unset while distance and duration stay; s is a copy, so the caller's figures are untouched.
  constexpr double kShortestSpeedSpan = 60.0 / 86400.0;
  if (!TextPagesKnown(s.duration) || s.duration < kShortestSpeedSpan) s.averageSpeed = s.xcSpeed = kUnset;
  FormatFlightStatistics(out[0], out[1], out[2], s);
}

// Keeps the page from being scrolled past its ends; the offset is 0 at the top and negative
// further down. Each correction moves the anchor by the same amount as the offset, so the
// difference between the two stays as it was.
void CMapView::ClampScroll() {
  if (m_scrollExtent <= 0) return;
  if (m_scrollOffset > 0) {
    m_scrollAnchor -= m_scrollOffset;
    m_scrollOffset = 0;
  } else if (m_scrollOffset < 0 && m_scrollOffset + m_scrollExtent < m_clientHeight) {
    // With an extent of 1000 in a view 400 high, an offset of -700 would leave 100 empty at the
    // bottom and becomes -600. Content that fits the view goes back to 0.
    const int target = m_scrollExtent <= m_clientHeight ? 0 : m_clientHeight - m_scrollExtent;
    m_scrollAnchor += target - m_scrollOffset;
    m_scrollOffset = target;
  }
}
