/*
 * Covers text from line breaking and prefix removal, which need no drawing, through font
 * measurement to text painted on a 120x60 surface. The breaking tests use a made-up width of 10
 * per character, so their results don't depend on a font. The font tests mostly compare
 * measurements with each other instead of fixed pixel counts, across sizes, weights, repeats and
 * threads. The painting tests look at the box around the non-white pixels or at single pixels.
 * Saving and loading PNG files is tested here as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/gfx/afx_dc.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/gfx/text_layout.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

// A negative height asks for the size of the characters, a positive one for the whole cell. The
// struct starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name stays
// terminated.
LOGFONTW Font(LONG height, const wchar_t* face = L"Tahoma", LONG weight = FW_NORMAL) {
  LOGFONTW log{};
  log.lfHeight = height;
  log.lfWeight = weight;
  std::wcsncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return log;
}

// Every character is 10 pixels wide.
int FixedWidth(std::wstring_view s) { return static_cast<int>(s.size()) * 10; }

// Each line comes back as a start and length within the text, turned into strings here so that a
// failure prints the words.
std::vector<std::wstring> Lines(std::wstring_view text, int width, bool wordBreak) {
  std::vector<std::wstring> out;
  for (const TextLine& l : BreakTextLines(text, width, wordBreak, FixedWidth))
    out.emplace_back(text.substr(l.start, l.length));
  return out;
}

}  // namespace

// One row of the table below; the width is in pixels, so 70 holds seven characters.
struct WrapCase {
  const char* name;
  std::wstring text;
  int width;
  bool wordBreak;
  std::vector<std::wstring> lines;
};

TEST(TextLayout, BreaksBetweenWordsToFitTheWidth) {
  // The limit is inclusive: "abc def" measures exactly 70 and stays on one line, while adding "
  // ghi" would make 110. A word of 80 at width 50 gets a line to itself instead of being split.
  const WrapCase cases[] = {
      {"fits on one line", L"abc def", 70, true, {L"abc def"}},
      {"breaks at the last space that fits", L"abc def ghi", 70, true, {L"abc def", L"ghi"}},
      {"spaces at a break are dropped", L"abc    def", 40, true, {L"abc", L"def"}},
      {"too long a word stays whole", L"a abcdefgh b", 50, true, {L"a", L"abcdefgh", L"b"}},
      {"line feeds always break", L"ab\ncd", 500, true, {L"ab", L"cd"}},
      {"CR LF counts as one break", L"ab\r\ncd", 500, false, {L"ab", L"cd"}},
      {"empty paragraphs are kept", L"ab\n\ncd", 500, true, {L"ab", L"", L"cd"}},
      {"without word break lines overflow", L"abc def ghi", 30, false, {L"abc def ghi"}},
      {"leading spaces stay on the first line", L"  ab", 100, true, {L"  ab"}},
      {"zero width gives one word a line", L"ab cd", 0, true, {L"ab", L"cd"}},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(Lines(c.text, c.width, c.wordBreak), c.lines) << c.name;
}

TEST(TextLayout, PrefixesAreRemovedAndDoubledAmpersandsKept) {
  EXPECT_EQ(StripPrefixes(L"&File"), L"File");
  EXPECT_EQ(StripPrefixes(L"Save && exit"), L"Save & exit");
  EXPECT_EQ(StripPrefixes(L"end&"), L"end");
}

TEST(Fonts, ExtentsGrowWithHeightAndWeight) {
  HDC dc = CreateCompatibleDC(nullptr);
  int lastWidth = 0, lastHeight = 0;
  // Ordered from small to large, because each pass must beat the width and height of the pass
  // before.
  for (LONG height : {-8, -10, -12, -16, -20, -28}) {
    LOGFONTW log = Font(height);
    HFONT font = CreateFontIndirect(&log);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, L"Waypoint 123", 12, &size));
    EXPECT_GT(size.cx, lastWidth) << height;
    EXPECT_GT(size.cy, lastHeight) << height;
    // The cell includes room above the characters, so it can't be lower than the requested
    // character height.
    EXPECT_GE(size.cy, -height) << height;
    lastWidth = size.cx;
    lastHeight = size.cy;
    // The font must be out of the context before it is deleted, and the next pass selects a new
    // one.
    SelectObject(dc, old);
    DeleteObject(font);
  }
  SIZE normal{}, bold{};
  LOGFONTW n = Font(-16), b = Font(-16, L"Tahoma", FW_BOLD);
  HFONT fn = CreateFontIndirect(&n), fb = CreateFontIndirect(&b);
  SelectObject(dc, fn);
  GetTextExtentPoint32(dc, L"Thermal", 7, &normal);
  SelectObject(dc, fb);
  GetTextExtentPoint32(dc, L"Thermal", 7, &bold);
  EXPECT_GT(bold.cx, normal.cx);
  // The bold font is still selected at this point, and deleting it needs it out of the context
  // first.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(fn);
  DeleteObject(fb);
  DeleteDC(dc);
}

// Layout measures the same labels again and again; what it is told must be
// the width of that text in that font, however many texts came between.
TEST(Fonts, ARepeatedMeasurementGivesTheWidthOfThatTextInThatFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The three long texts share their first 70 characters, so a remembered width looked up by a
  // shortened text would come out wrong.
  const std::wstring longText(70, L'W');
  const std::vector<std::wstring> texts = {L"Waypoint 1", L"Waypoint 12", L"Waypoint 123", L"i", L"W",
                                           longText, longText + L"i", longText + L"WW"};
  // These differ in size, weight or face, so widths mixed up between fonts show as equal lists.
  const LOGFONTW logs[] = {Font(-11), Font(-23), Font(-23, L"Tahoma", FW_BOLD), Font(-23, L"Courier")};
  std::vector<HFONT> fonts;
  for (const LOGFONTW& log : logs) fonts.push_back(CreateFontIndirect(&log));
  // Measures all texts in order and leaves the font selected, which is why a stock font is
  // selected before the fonts are deleted.
  auto widths = [&](HFONT font) {
    SelectObject(dc, font);
    std::vector<LONG> out;
    for (const std::wstring& text : texts) {
      SIZE size{};
      GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
      out.push_back(size.cx);
    }
    return out;
  };
  std::vector<std::vector<LONG>> first;
  // Finishes all the fonts before any repeat, so the later comparison also crosses font changes.
  for (HFONT font : fonts) first.push_back(widths(font));
  for (size_t f = 0; f < fonts.size(); ++f) {
    const std::vector<LONG>& w = first[f];
    // Each text is wider than the one it extends.
    EXPECT_LT(w[0], w[1]) << f;
    EXPECT_LT(w[1], w[2]) << f;
    // Entries 5 to 7 are the long text, then the same plus "i", then plus "WW", so each has to be
    // wider than the one before.
    EXPECT_LT(w[5], w[6]) << f;
    EXPECT_LT(w[6], w[7]) << f;
    if (f > 0) EXPECT_NE(w, first[0]) << f << " measured as the first font";
  }
  // A screen's worth of other texts in between, then the same ones again.
  SelectObject(dc, fonts[0]);
  // Gives 3000 different labels, from "Label 0" to "Label 2999", so that remembered widths come
  // under pressure before the repeat.
  for (int i = 0; i < 3000; ++i) {
    const std::wstring other = L"Label " + std::to_wstring(i);
    SIZE size{};
    GetTextExtentPoint32(dc, other.c_str(), static_cast<int>(other.size()), &size);
  }
  for (size_t f = 0; f < fonts.size(); ++f) EXPECT_EQ(widths(fonts[f]), first[f]) << f;
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (HFONT font : fonts) DeleteObject(font);
  DeleteDC(dc);
}

// The average and largest widths are measured only when asked for; a font
// whose texts were measured first reports them all the same.
TEST(Fonts, MetricsGiveTheCharacterWidthsAfterTextsWereMeasured) {
  HDC dc = CreateCompatibleDC(nullptr);
  // No other test in this file uses these heights, so here these fonts start out unmeasured.
  for (LONG height : {-37, -41}) {
    LOGFONTW log = Font(height);
    HFONT font = CreateFontIndirect(&log);
    SelectObject(dc, font);
    SIZE w{}, i{};
    // The texts have to be measured before GetTextMetrics is called; the other way round the test
    // would not cover the order it is about.
    GetTextExtentPoint32(dc, L"W", 1, &w);
    GetTextExtentPoint32(dc, L"i", 1, &i);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // In a proportional face the average lies between a narrow "i" and a wide "W", and the maximum
    // is at least the "W".
    EXPECT_GT(tm.tmAveCharWidth, i.cx) << height;
    EXPECT_LT(tm.tmAveCharWidth, w.cx) << height;
    EXPECT_GE(tm.tmMaxCharWidth, w.cx) << height;
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  DeleteDC(dc);
}

// The map's thread and the UI thread measure with the same faces at once.
TEST(Fonts, ThreadsMeasuringTheSameFaceGetWhatOneThreadGets) {
  const LOGFONTW log = Font(-19);
  // Each call makes its own context and font, so what the threads have in common is the font
  // description, which is only read, and whatever the library shares.
  auto measureAll = [&log](std::vector<LONG>& widths, LONG& average) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirect(&log);
    SelectObject(dc, font);
    for (int i = 0; i < 700; ++i) {
      // The remainder gives 300 different texts, so 700 rounds measure each at least twice and the
      // first hundred three times.
      const std::wstring text = L"Turnpoint " + std::to_wstring(i % 300);
      SIZE size{};
      GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
      widths.push_back(size.cx);
    }
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    average = tm.tmAveCharWidth;
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
  };
  std::vector<LONG> widths[3];
  LONG averages[3] = {};
  {
    // Thread arguments are copied unless wrapped in std::ref, and the results have to land in
    // these arrays. Each thread writes its own elements, so no lock is needed.
    std::thread a(measureAll, std::ref(widths[0]), std::ref(averages[0]));
    std::thread b(measureAll, std::ref(widths[1]), std::ref(averages[1]));
    // Both threads must be finished before their results are read.
    a.join();
    b.join();
  }
  // The single-threaded run comes last on purpose: run first, it would already have measured the
  // texts that the threads are meant to meet at the same time.
  measureAll(widths[2], averages[2]);
  EXPECT_EQ(widths[0], widths[2]);
  EXPECT_EQ(widths[1], widths[2]);
  EXPECT_EQ(averages[0], averages[2]);
  EXPECT_EQ(averages[1], averages[2]);
}

TEST(Fonts, PositiveHeightIsTheCellHeight) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (LONG height : {12, 20, 32}) {
    LOGFONTW log = Font(height);
    HFONT font = CreateFontIndirect(&log);
    SelectObject(dc, font);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // One pixel either way is allowed, since scaling a face to a whole-pixel cell involves
    // rounding.
    EXPECT_NEAR(tm.tmHeight, height, 1) << height;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  DeleteDC(dc);
}

TEST(Fonts, FitCountsTheCharactersThatFit) {
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE whole{};
  GetTextExtentPoint32(dc, L"abcdef", 6, &whole);
  // Starts at a value that fails the check below, so a call that doesn't set it is noticed.
  int fit = -1;
  int dx[6] = {};
  SIZE size{};
  // Half the full width is the limit. The array receives running widths, so dx[fit - 1] is the
  // width of all characters that fit, while size covers the whole string whatever the limit.
  ASSERT_TRUE(GetTextExtentExPoint(dc, L"abcdef", 6, whole.cx / 2, &fit, dx, &size));
  EXPECT_GT(fit, 0);
  EXPECT_LT(fit, 6);
  EXPECT_LE(dx[fit - 1], whole.cx / 2);
  // Stops at fit, as entries past the last fitting character are not relied on.
  for (int i = 1; i < fit; ++i) EXPECT_GT(dx[i], dx[i - 1]);
  EXPECT_EQ(size.cx, whole.cx);
  DeleteDC(dc);
}

// The installed families, once each: the scalable DejaVu ones among them.
TEST(Fonts, TheInstalledFamiliesAreEnumeratedOnceEach) {
  // A multiset keeps repeats, so a family reported twice gives a count of 2 instead of going
  // unnoticed.
  std::multiset<std::wstring> faces;
  // The lambda captures nothing, so it can serve as a plain callback, and the set travels through
  // the LPARAM. Returning 1 keeps the enumeration going.
  auto collect = [](const ENUMLOGFONTW* f, const TEXTMETRICW* tm, DWORD type, LPARAM p) -> int {
    EXPECT_GT(tm->tmHeight, 0);
    auto* all = reinterpret_cast<std::multiset<std::wstring>*>(p);
    all->insert(f->elfLogFont.lfFaceName);
    if (std::wstring(f->elfLogFont.lfFaceName).starts_with(L"DejaVu Sans")) EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    return 1;
  };
  // The result is what the last callback returned, hence 1 here, and 0 for the unknown face below,
  // where no callback runs.
  EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&faces)), 1);
  EXPECT_EQ(faces.count(L"DejaVu Sans"), 1u);
  EXPECT_EQ(faces.count(L"DejaVu Sans Mono"), 1u);
  int styles = 0;
  auto count = [](const ENUMLOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM p) -> int {
    ++*reinterpret_cast<int*>(p);
    return 1;
  };
  // With a family name the callback runs once per style, four for this one, and the lower-case
  // spelling must still match.
  EnumFontFamilies(nullptr, L"dejavu sans mono", count, reinterpret_cast<LPARAM>(&styles));
  EXPECT_EQ(styles, 4);
  styles = 0;
  EXPECT_EQ(EnumFontFamilies(nullptr, L"No Such Face", count, reinterpret_cast<LPARAM>(&styles)), 0);
  EXPECT_EQ(styles, 0);
}

// Gives each test a fresh white 120x60 surface and a context that draws on it.
class TextCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = CSurface::Create(120, 60);
    surface->Fill(RECT{0, 0, 120, 60}, RGB(255, 255, 255));
    dc.Attach(CreateSurfaceDC(surface.get(), POINT{}, RECT{0, 0, 120, 60}));
  }
  // Detaching first keeps the CDC from deleting the same handle again in its destructor. This runs
  // while the surface still exists.
  void TearDown() override { DeleteDC(dc.Detach()); }
  // Bounding box of the pixels that are not white.
  RECT Ink() const {
    // Starts inside out so that the first inked pixel sets all four sides. On a blank surface
    // right stays -1, which a test below uses to show that nothing was drawn.
    RECT r{1000, 1000, -1, -1};
    for (int y = 0; y < surface->Height(); ++y)
      for (int x = 0; x < surface->Width(); ++x)
        if (surface->GetPixel(x, y) != RGB(255, 255, 255)) {
          r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
          // Right and bottom are one past the last inked pixel, as in other RECTs: a single pixel
          // at (5, 7) gives 5, 7, 6, 8.
          r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  std::unique_ptr<CSurface> surface;
  CDC dc;
};

TEST_F(TextCanvas, GlyphsHaveExactlyTheTextColour) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(200, 10, 60));
  dc.TextOut(2, 2, L"Glide 42");
  std::set<COLORREF> colours;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) colours.insert(surface->GetPixel(x, y));
  // Any blended edge pixel would add a third colour to the set.
  EXPECT_EQ(colours, (std::set<COLORREF>{RGB(255, 255, 255), RGB(200, 10, 60)}));
}

TEST_F(TextCanvas, DrawTextAlignsInsideTheRectangleAndClipsToIt) {
  struct AlignCase {
    const char* name;
    UINT format;
    bool (*check)(const RECT& ink);
  };
  // The box runs from 10 to 110 across and 10 to 50 down. Its centre is (60, 30), so centred ink
  // has left + right near 120 and top + bottom near 60; the slack allows for uneven space around
  // the glyphs.
  const AlignCase cases[] = {
      {"left top", DT_LEFT | DT_SINGLELINE, [](const RECT& r) { return r.left < 14 && r.top < 20; }},
      {"right", DT_RIGHT | DT_SINGLELINE, [](const RECT& r) { return r.right > 100 && r.right <= 110; }},
      {"centre", DT_CENTER | DT_VCENTER | DT_SINGLELINE,
       [](const RECT& r) { return std::abs((r.left + r.right) - 120) <= 4 && std::abs((r.top + r.bottom) - 60) <= 6; }},
      {"bottom", DT_BOTTOM | DT_SINGLELINE, [](const RECT& r) { return r.bottom <= 50 && r.bottom > 40; }},
  };
  for (const AlignCase& c : cases) {
    // Ink left by the case before would widen the measured box.
    surface->Fill(RECT{0, 0, 120, 60}, RGB(255, 255, 255));
    RECT box{10, 10, 110, 50};
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(L"QNH", &box, c.format);
    const RECT ink = Ink();
    EXPECT_TRUE(c.check(ink)) << c.name << " ink " << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    EXPECT_GE(ink.left, 10) << c.name;
    EXPECT_LE(ink.right, 110) << c.name;
  }
  surface->Fill(RECT{0, 0, 120, 60}, RGB(255, 255, 255));
  // Thirteen letters can't fit in 20 pixels, so ink ending by x = 30 shows the clipping at work.
  RECT narrow{10, 10, 30, 30};
  dc.DrawText(L"Wwwwwwwwwwwww", &narrow, DT_SINGLELINE);
  const RECT ink = Ink();
  EXPECT_LE(ink.right, 30);
  EXPECT_LE(ink.bottom, 30);
}

TEST_F(TextCanvas, CalcRectMeasuresWrappedText) {
  TEXTMETRICW tm{};
  dc.GetTextMetrics(&tm);
  // With DT_CALCRECT the width of 60 is the wrapping limit, and the bottom of 0 is replaced by the
  // measured height.
  RECT box{0, 0, 60, 0};
  const int height = dc.DrawText(L"one two three four", &box, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GE(height, 2 * tm.tmHeight);
  EXPECT_EQ(box.bottom, height);
  EXPECT_LE(box.right, 60);
  EXPECT_GT(box.right, 0);
  EXPECT_EQ(Ink().right, -1);  // measuring draws nothing
  // A single line doesn't wrap, so the 10-pixel width is no limit and right grows to the full text
  // width.
  RECT single{0, 0, 10, 0};
  EXPECT_EQ(dc.DrawText(L"one two", &single, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  EXPECT_EQ(single.right, dc.GetTextExtent(L"one two").cx);
}

TEST_F(TextCanvas, OpaqueBackgroundFillsTheTextBox) {
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(0, 0, 255));
  dc.TextOut(5, 5, L"A");
  const SIZE size = dc.GetTextExtent(L"A");
  EXPECT_EQ(surface->GetPixel(5, 5), RGB(0, 0, 255));
  // The box starts at 5 and is size.cx wide, so 5 + cx - 1 is the last filled column and 5 + cx
  // the first untouched one.
  EXPECT_EQ(surface->GetPixel(5 + size.cx - 1, 5 + size.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(surface->GetPixel(5 + size.cx, 5), RGB(255, 255, 255));
}

TEST_F(TextCanvas, EscapementTurnsTextCounterClockwise) {
  LOGFONTW log = Font(-14);
  // Escapement counts tenths of a degree, so 900 is a quarter turn.
  log.lfEscapement = 900;
  CFont font;
  font.CreateFontIndirect(&log);
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(20, 55, L"Ridge");
  // The local font is destroyed at the end of the test and must no longer be selected by then.
  dc.SelectObject(old);
  const RECT ink = Ink();
  EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);  // runs upwards
  // The text starts at (20, 55) and rises from there; one pixel of slack is allowed below and to
  // the left.
  EXPECT_LE(ink.bottom, 56);
  EXPECT_GE(ink.left, 19);
}

TEST_F(TextCanvas, FillSolidRectAndDraw3dRect) {
  CDC& d = dc;
  const RECT r{4, 4, 14, 12};
  d.FillSolidRect(&r, RGB(1, 2, 3));
  // The call leaves its colour behind as the background colour, so later opaque text would use it.
  EXPECT_EQ(d.GetBkColor(), RGB(1, 2, 3));
  EXPECT_EQ(surface->GetPixel(13, 11), RGB(1, 2, 3));
  EXPECT_EQ(surface->GetPixel(14, 11), RGB(255, 255, 255));
  d.Draw3dRect(&r, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(surface->GetPixel(4, 4), RGB(255, 0, 0));
  EXPECT_EQ(surface->GetPixel(12, 4), RGB(255, 0, 0));
  // The frame covers x 4 to 13 and y 4 to 11. The first colour takes the top and left edges but
  // stops one pixel short, so the corners (13, 4) and (4, 11) belong to the second.
  EXPECT_EQ(surface->GetPixel(13, 4), RGB(0, 0, 255));
  EXPECT_EQ(surface->GetPixel(4, 11), RGB(0, 0, 255));
  EXPECT_EQ(surface->GetPixel(8, 8), RGB(1, 2, 3));
}

TEST(Png, RoundTripKeepsEveryPixel) {
  auto surface = CSurface::Create(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) surface->SetPixel(x, y, RGB(x * 30, y * 50, (x * y) % 256));
  const std::string path = mvtest::MakeTempDir("png") + "/shot.png";
  ASSERT_EQ(SavePng(*surface, path), 0);
  auto loaded = LoadPng(path);
  // The lines below use the surface, so the test has to stop here if loading failed.
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->Width(), 7);
  ASSERT_EQ(loaded->Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(loaded->GetPixel(x, y), surface->GetPixel(x, y)) << x << "," << y;
}

TEST(Png, MissingOrBrokenFilesGiveNoSurface) {
  const std::string dir = mvtest::MakeTempDir("png-bad");
  EXPECT_EQ(LoadPng(dir + "/missing.png"), nullptr);
  FILE* f = std::fopen((dir + "/broken.png").c_str(), "wb");
  // A correct PNG signature followed by plain text gets past a check of the first bytes and has to
  // fail later, in the decoding.
  std::fputs("\x89PNG\r\n\x1a\nnot really", f);
  std::fclose(f);
  EXPECT_EQ(LoadPng(dir + "/broken.png"), nullptr);
  auto surface = CSurface::Create(2, 2);
  EXPECT_EQ(SavePng(*surface, dir + "/no/such/dir/x.png"), -1);
}

TEST_F(TextCanvas, UpdateCurrentPositionContinuesWhereTheTextEnded) {
  dc.SetTextAlign(TA_UPDATECP);
  MoveToEx(dc, 3, 4, nullptr);
  dc.TextOut(100, 100, L"ab");  // the coordinates are ignored
  dc.TextOut(0, 0, L"cd");
  POINT end{};
  // MoveToEx hands back the position it replaces, which is how the test learns where the text
  // ended.
  MoveToEx(dc, 0, 0, &end);
  // The start of 3 plus both widths shows that the second text continued where the first stopped.
  EXPECT_EQ(end.x, 3 + dc.GetTextExtent(L"ab").cx + dc.GetTextExtent(L"cd").cx);
  EXPECT_EQ(end.y, 4);
  EXPECT_LT(Ink().right, 100);
}
