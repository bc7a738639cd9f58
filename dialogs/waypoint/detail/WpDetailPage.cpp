/*
 * Draws one waypoint as lines of text into a device context and collects the drawn strings in
 * order. CPageWriter holds the running y, the column limits and both fonts; the section functions
 * write through it and move y down as they go, so the order of their calls is the layout.
 * DrawWpDetailPage places the sections in one column, or in two when the style is landscape. The
 * figures are read from the point as they stand, so distance, bearing and arrival altitudes must
 * be up to date beforehand. The y returned lets a caller judge whether the page fitted.
 */
#include "dialogs/waypoint/detail/WpDetailPage.h"

#include <algorithm>
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/SunTimes.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "platform/ui/gfx/gdi.h"
#include "waypoints/point/WpItem.h"

using namespace plat;

namespace {

// Start value of both sun times in DrawSun; a time still equal to it after the computation is
// shown as dashes.
constexpr double kWpDetailPageUnset = CWpBase::kUnset;

// A height of 0 keeps the one from the settings, and -12 steps in when that leaves no height at
// all. The caller owns the font and must delete it.
HFONT MakeFont(SettingsFont which, int height) {
  LOGFONTW font{};
  if (g_settings) g_settings->fonts[which].GetLogFont(&font);
  if (height != 0) font.lfHeight = height;
  if (font.lfHeight == 0) font.lfHeight = -12;
  return CreateFontIndirect(&font);
}

// Runway lengths and widths go through this as well, so they appear in the altitude unit. Without
// active units the result is empty and only the label shows.
std::wstring WpDetailPageAltitude(const wchar_t* format, double metres) {
  std::wstring out;
  if (g_activeUnits) g_activeUnits->FormatAltitude(out, format, metres, true);
  return out;
}

// Lines of label-and-value pairs and titled sections, from the top down.
class CPageWriter {
 public:
  // Both fonts must exist before the line height and the label shift are measured. The shift
  // lowers small labels onto the baseline of the values: capitals 20 high beside labels 14 high
  // give 6 pixels. The style and texts are held by reference and must outlive the writer.
  CPageWriter(HDC dc, const RECT& rect, const SWpDetailPageStyle& style, std::vector<std::wstring>& texts)
      : m_dc(dc), m_area(rect), m_y(rect.top), m_style(style), m_texts(texts) {
    m_small = MakeFont(kFontStatSmall, 0);
    m_value = MakeFont(kFontStatLarge, style.valueFontHeight);
    m_old = SelectObject(dc, m_value);
    m_line = std::max(1, TextHeight(m_value, L"Hg") - (style.landscape ? 2 : 0));
    m_baseShift = std::max(0, TextHeight(m_value, L"H") - TextHeight(m_small, L"H"));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
  }
  // A font must not be deleted while it is selected, so the context gets its former font back
  // first.
  ~CPageWriter() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_small);
    DeleteObject(m_value);
  }

  int Y() const { return m_y; }
  void SetY(int y) { m_y = y; }
  void Advance(int pixels) { m_y += pixels; }
  void NextLine() { m_y += m_line; }
  int LineHeight() const { return m_line; }
  // Later lines go between these x (the whole width by default).
  void Columns(int left, int right) {
    // Only the x limits change; y stays, so a caller that starts a second column must also set y
    // back.
    m_area.left = left;
    m_area.right = right;
  }
  const RECT& Area() const { return m_area; }

  // Like Pair, this leaves y alone, so a left and a right item can share a line until NextLine
  // ends it.
  void Value(const std::wstring& text, UINT align) { Text(m_value, text, 0, align); }
  // A label in the small font and its value, baseline-aligned; left or right.
  void Pair(const std::wstring& label, const std::wstring& value, bool right) {
    const int labelWidth = TextWidth(m_small, label), valueWidth = TextWidth(m_value, value);
    // Right-aligned, label and value are placed as one block: with the edge at 240, a label of 30
    // and a value of 50 start at 160 and 190.
    const int x = right ? m_area.right - labelWidth - valueWidth : m_area.left;
    Draw(m_small, label, x, m_y + m_baseShift);
    Draw(m_value, value, x + labelWidth, m_y);
  }
  // The section title in the small font with a line under it.
  void Section(const std::wstring& title) {
    const int h = TextHeight(m_small, L"Hg");
    // An empty title still takes the height of a title and gets its rule, but adds nothing to the
    // texts.
    if (!title.empty()) Draw(m_small, title, m_area.left, m_y);
    RECT rule{m_area.left, m_y + h, m_area.right, m_y + h + 1};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(m_dc, &rule, black);
    DeleteObject(black);
    m_y += h + 2;
  }
  // The text wrapped to the width; the position moves below it.
  void Wrapped(const std::wstring& text) {
    SelectObject(m_dc, m_value);
    RECT r{m_area.left, m_y, m_area.right, m_y + 10000};
    // This first pass only measures the wrapped height into r.bottom; the second one draws. The
    // value font has to be selected before both, or the line breaks would be worked out for
    // another font.
    DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    RECT shown{m_area.left, m_y, m_area.right, m_y + (r.bottom - r.top)};
    DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &shown, DT_WORDBREAK | DT_NOPREFIX);
    if (!text.empty()) m_texts.push_back(text);
    // Empty text still takes one line.
    m_y += std::max(m_line, static_cast<int>(r.bottom - r.top));
  }

 private:
  int TextWidth(HFONT font, const std::wstring& text) {
    // The font stays selected afterwards, so each drawing routine selects its own and none relies
    // on the current one.
    SelectObject(m_dc, font);
    SIZE size{};
    GetTextExtentPoint32(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  int TextHeight(HFONT font, const wchar_t* text) {
    SelectObject(m_dc, font);
    SIZE size{};
    GetTextExtentPoint32(m_dc, text, static_cast<int>(std::wcslen(text)), &size);
    return size.cy;
  }
  void Draw(HFONT font, const std::wstring& text, int x, int y) {
    SelectObject(m_dc, font);
    // The wide rectangle and DT_NOCLIP let a long text run on past its column instead of being
    // cut.
    RECT r{x, y, m_area.right + 10000, y + m_line + 10};
    DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    m_texts.push_back(text);
  }
  void Text(HFONT font, const std::wstring& text, int shift, UINT align) {
    const int x = align == DT_RIGHT ? m_area.right - TextWidth(font, text) : m_area.left;
    Draw(font, text, x, m_y + shift);
  }

  HDC m_dc;
  RECT m_area;
  int m_y;
  const SWpDetailPageStyle& m_style;
  std::vector<std::wstring>& m_texts;
  HFONT m_small = nullptr;
  HFONT m_value = nullptr;
  HGDIOBJ m_old = nullptr;
  int m_line = 12;
  int m_baseShift = 0;
};

std::wstring Label(int id, const wchar_t* english) { return TranslatedText(id, english) + L": "; }

void DrawNavigation(CPageWriter& page, const CWpItem& wp) {
  CUnitConverter* units = g_activeUnits;
  std::wstring distance, bearing, mc, arrival, arrivalMc0, requiredMc, ratio;
  if (units) {
    units->FormatDistanceWithUnit(distance, wp.distance);
    units->FormatBearing(bearing, wp.bearing, true, false, false);
    units->FormatVertSpeed(mc, L"%.1f", g_settings ? g_settings->polar.mc : 0.0, false);
    units->FormatAltitude(arrival, L"%+.0f", wp.arrivalAltitude, true);
    units->FormatAltitude(arrivalMc0, L"%+.0f", wp.arrivalAltitudeBestGlide, true);
  }
  wp.GetColumnText(requiredMc, 6, 0);
  wp.GetColumnText(ratio, 7, 0);
  page.Pair(Label(45539, L"Dis"), distance, false);
  page.Pair(Label(45540, L"Brg"), bearing, true);
  page.NextLine();
  page.Pair(L"Mc " + mc + L": ", arrival, false);
  // Equal altitudes would only repeat the first figure, so the second is left out; the line is
  // used up either way.
  if (std::fabs(wp.arrivalAltitudeBestGlide - wp.arrivalAltitude) > 1e-8) page.Pair(L"Mc 0: ", arrivalMc0, true);
  page.NextLine();
  page.Pair(Label(45542, L"Req.Mc"), requiredMc, false);
  page.Pair(Label(45543, L"Req.L/D"), ratio, true);
  page.NextLine();
  page.Advance(2 + 4);
}

// Landscape has a narrow column, so the width joins the runway text and the frequency gets its own
// line. Otherwise the frequency stands at the right of the runway line, and a tall page adds the
// width below.
void DrawRunway(CPageWriter& page, const CWpItem& wp, const SWpDetailPageStyle& style) {
  page.Section(TranslatedText(45544, L"Runway info"));
  std::wstring runway = wp.GetRunwayText() + L" " + WpDetailPageAltitude(L"%.0f", wp.GetRunwayLength());
  if (style.landscape) runway += L" " + WpDetailPageAltitude(L"%.0f", wp.GetRunwayWidth());
  page.Value(runway, DT_LEFT);
  const std::wstring frequency(wp.GetFrequency());
  if (style.landscape) {
    page.NextLine();
    page.Pair(Label(45545, L"Freq"), frequency, false);
  } else {
    page.Pair(Label(45545, L"Freq"), frequency, true);
  }
  page.NextLine();
  if (style.tall) {
    page.Pair(Label(45914, L"Width"), WpDetailPageAltitude(L"%.0f", wp.GetRunwayWidth()), false);
    page.NextLine();
  }
  page.Advance(2);
}

void DrawSun(CPageWriter& page, const CWpItem& wp, const SWpDetailPageStyle& style) {
  const int32_t kind = g_activeUnits ? g_activeUnits->GetDaylight() : kSunRiseSet;
  const double offset = g_activeUnits ? g_activeUnits->GetUtcOffset() : 0.0;
  page.Section(GetSunTimesTitle(kind));
  double rise = kWpDetailPageUnset, set = kWpDetailPageUnset;
  ComputeSunTimes(wp.longitude, wp.latitude, std::floor(NowLocal()), rise, set, kind);
  std::wstring first = L"--:--:--", second = L"--:--:--";
  bool warning = false;
  if (rise != kWpDetailPageUnset && set != kWpDetailPageUnset) {
    // The offset is a fraction of a day and can push a time over midnight: 0.96 + 0.08 = 1.04
    // becomes 0.04. Because floor rounds down, -0.02 likewise becomes 0.98.
    const auto wrap = [](double t) { return t - std::floor(t); };
    rise = wrap(rise + offset);
    set = wrap(set + offset);
    // A sunrise before 01:00 or after 12:00 counts as implausible: 0.25 (06:00) passes, 0.6
    // (14:24) does not.
    warning = style.sunWarning && (rise < 1.0 / 24 || rise > 0.5);
    FormatTime(first, rise, true);
    FormatTime(second, set, true);
  }
  if (warning) {
    first = TranslatedText(45701, L"Check UTC offset!");
    second.clear();
  }
  if (style.landscape) {
    page.Value(first, DT_LEFT);
    page.NextLine();
    if (!second.empty()) page.Value(second, DT_LEFT);
    // The second line is used up even when the warning has emptied it, so the page keeps its
    // height while blinking.
    page.NextLine();
  } else {
    page.Value(warning ? first : first + L" - " + second, DT_LEFT);
    page.NextLine();
  }
  page.Advance(2);
}

}  // namespace

int DrawWpDetailPage(HDC dc, const RECT& rect, const CWpItem& wp, const SWpDetailPageStyle& style,
                     std::vector<std::wstring>& texts) {
  CPageWriter page(dc, rect, style, texts);
  page.Value(std::wstring(wp.GetDisplayName()), DT_LEFT);
  page.Value(WpDetailPageAltitude(L"%.0f", wp.elevation), DT_RIGHT);
  page.NextLine();
  page.Section(L"");
  DrawNavigation(page, wp);
  const int width = rect.right - rect.left;
  // The left column gets 40 percent: a page 320 wide splits at 128, and the description beside a
  // runway starts at 132.
  const int split = rect.left + width * 40 / 100;
  const int sectionTop = page.Y();
  const bool runway = wp.IsLandable();
  if (style.landscape) page.Columns(rect.left, split);
  if (runway) DrawRunway(page, wp, style);
  if (style.landscape) {
    // The description beside the runway section (over the whole width without one).
    const int below = page.Y();
    page.SetY(sectionTop);
    page.Columns(runway ? split + 4 : rect.left, rect.right);
    page.Section(TranslatedText(45546, L"Description"));
    page.Wrapped(std::wstring(wp.GetDescription()));
    // The left column resumes below the runway section. Without one, below equals sectionTop and
    // the sun section starts two line heights further down.
    page.SetY(std::max(below, sectionTop + 2 * page.LineHeight()));
    page.Columns(rect.left, split);
  }
  // In one column the description comes last, since its length is open and nothing has to follow
  // it.
  DrawSun(page, wp, style);
  if (!style.landscape) {
    page.Columns(rect.left, rect.right);
    page.Section(TranslatedText(45546, L"Description"));
    page.Wrapped(std::wstring(wp.GetDescription()));
  }
  return page.Y();
}
