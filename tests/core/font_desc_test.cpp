/*
 * Exercises font descriptions that create a GDI font on demand, and the list that holds given-up
 * handles until they can be deleted. The description tests set up a CFontDesc, select it or ask
 * for its handle, and read the result back from GDI. The list tests park handles that are mostly
 * still selected into a device context, move the tick counter forward and purge. The list and the
 * tick offset outlive a single test, so sizes are compared with a count taken beforehand, and a
 * first purge starts a known minute.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/style/CanvasStyle.h"
#include "core/screen/FontDeleteList.h"
#include "core/style/FontDesc.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/surface.h"
#include "platform/os/thread/sync.h"

using namespace plat;

namespace {

LOGFONTW Description(LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW log{};
  log.lfHeight = height;
  log.lfWeight = weight;
  // The structure was zeroed above, so stopping one character short of LF_FACESIZE leaves the name
  // terminated.
  std::wcsncpy(log.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
  return log;
}

// Records the two calls that SelectInto is checked for; the other overrides exist because the
// interface demands them.
class CanvasSpy : public ICanvasStyle {
 public:
  // Keeps the pointer itself, so a test can tell that the very same description was handed over.
  void SetFont(const CFontDesc* f) override { font = f; }
  int SetTextColor(COLORREF c) override { text = c; return 1; }
  int SetPenColor(uint32_t) override { return 0; }
  int SetPenWidth(int) override { return 0; }
  int SetBrushColor(uint32_t) override { return 0; }
  uint32_t GetBrushColor() const override { return 0; }
  const CFontDesc* font = nullptr;
  COLORREF text = 0;
};

// Moves the tick counter forward for the purge's once-a-minute rule.
class TickShift {
 public:
  // Also runs when an ASSERT leaves the test early, so a shifted clock does not leak into later
  // tests.
  ~TickShift() { SetTickOffset(0); }
  // Steps add up: two calls with 30000 leave an offset of 60000.
  void Advance(uint32_t ms) { SetTickOffset(m_offset += ms); }

 private:
  uint32_t m_offset = 0;
};

}  // namespace

TEST(FontDesc, HandleFollowsTheDescription) {
  CFontDesc desc;
  LOGFONTW log = Description(-14);
  // Quality 5 goes in and NONANTIALIASED_QUALITY is expected back, so the caller's quality is not
  // kept.
  log.lfQuality = 5;
  desc.SetLogFont(&log);
  HFONT first = desc.GetHandle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(desc.GetHandle(), first);  // reused while nothing changes
  LOGFONTW stored{};
  desc.GetLogFont(&stored);
  EXPECT_EQ(stored.lfQuality, NONANTIALIASED_QUALITY);
  LOGFONTW made{};
  GetObject(first, sizeof made, &made);
  EXPECT_EQ(made.lfHeight, -14);

  desc.SetLogFont(nullptr);  // keeps the description, drops the handle
  // GetObjectType returns 0 for a handle that no longer exists. The font was selected nowhere, so
  // it could be deleted at once.
  EXPECT_EQ(GetObjectType(first), 0u);
  desc.GetLogFont(&stored);
  EXPECT_EQ(stored.lfHeight, -14);
  desc.GetLogFont(nullptr);

  // The handle was dropped above, so the next GetHandle must build a font from the edited
  // description.
  desc.LogFont()->lfHeight = -20;  // edited in place by a dialog
  LOGFONTW remade{};
  GetObject(desc.GetHandle(), sizeof remade, &remade);
  EXPECT_EQ(remade.lfHeight, -20);
}

TEST(FontDesc, CopyTakesDescriptionAndColourButNotTheOutline) {
  CFontDesc from, to;
  LOGFONTW log = Description(-18, FW_BOLD);
  from.SetLogFont(&log);
  from.SetColor(RGB(1, 2, 3));
  from.SetOutline(true);
  // Set to the opposite of the source, so that a copied outline flag would show.
  to.SetOutline(false);
  to.Copy(from);
  LOGFONTW copied{};
  to.GetLogFont(&copied);
  EXPECT_EQ(copied.lfWeight, FW_BOLD);
  EXPECT_EQ(to.GetColor(), RGB(1, 2, 3));
  EXPECT_FALSE(to.GetOutline());
}

TEST(FontDesc, SelectingSetsFontAndTextColour) {
  CFontDesc desc;
  LOGFONTW log = Description(-12);
  desc.SetLogFont(&log);
  desc.SetColor(RGB(9, 8, 7));
  CanvasSpy canvas;
  desc.SelectInto(&canvas);
  EXPECT_EQ(canvas.font, &desc);
  EXPECT_EQ(canvas.text, RGB(9, 8, 7));
  // Null targets must simply be ignored; returning from these calls is the whole check.
  desc.SelectInto(nullptr);
  desc.SelectIntoDC(nullptr);

  HDC dc = CreateCompatibleDC(nullptr);
  desc.SelectIntoDC(dc);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), desc.GetHandle());
  EXPECT_EQ(GetTextColor(dc), RGB(9, 8, 7));
  // Takes the font out of the context before desc goes out of scope and gives up its handle.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);
}

TEST(FontDeleteList, SelectedFontIsParkedAndDeletedOnceFree) {
  TickShift ticks;
  ticks.Advance(60000);
  PurgeFontDeleteList();  // starts the minute
  const size_t before = FontDeleteListSize();
  auto surface = CSurface::Create(4, 4);
  HDC dc = CreateSurfaceDC(surface.get(), POINT{}, RECT{0, 0, 4, 4});
  CFontDesc desc;
  LOGFONTW log = Description(-12);
  desc.SetLogFont(&log);
  desc.SelectIntoDC(dc);
  HFONT selected = desc.GetHandle();
  desc.SetColor(RGB(255, 0, 0));  // the handle is let go while still selected
  // SetColor gave the handle up, but dc still uses it, so it is parked and the object stays alive.
  EXPECT_EQ(FontDeleteListSize(), before + 1);
  EXPECT_EQ(GetObjectType(selected), OBJ_FONT);

  // Thirty seconds bring no pass; the second thirty complete the minute, and that pass finds the
  // font still in use.
  ticks.Advance(30000);
  PurgeFontDeleteList();  // too soon
  ticks.Advance(30000);
  PurgeFontDeleteList();  // still selected: stays
  EXPECT_EQ(FontDeleteListSize(), before + 1);

  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  ticks.Advance(50000);  // the clock runs on too: keep clear of the minute's edge
  PurgeFontDeleteList();
  EXPECT_EQ(FontDeleteListSize(), before + 1);
  // Fifty plus ten seconds complete the next minute, and this pass can delete the deselected font.
  ticks.Advance(10000);
  PurgeFontDeleteList();
  EXPECT_EQ(FontDeleteListSize(), before);
  EXPECT_EQ(GetObjectType(selected), 0u);
  DeleteDC(dc);
}

TEST(FontDeleteList, AHandleThatNeverFreesIsForgottenAfterSixtyOnePasses) {
  TickShift ticks;
  ticks.Advance(60000);
  PurgeFontDeleteList();
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW log = Description(-10);
  HFONT stuck = CreateFontIndirect(&log);
  SelectObject(dc, stuck);
  const size_t before = FontDeleteListSize();
  ParkFontHandle(stuck);
  // A whole minute per step makes each purge a real pass. The entry survives 61 of them.
  for (int pass = 1; pass <= 61; ++pass) {
    ticks.Advance(60000);
    PurgeFontDeleteList();
    EXPECT_EQ(FontDeleteListSize(), before + 1) << pass;
  }
  // The 62nd pass drops the entry but leaves the font alive, which is why DeleteObject can still
  // succeed below.
  ticks.Advance(60000);
  PurgeFontDeleteList();
  EXPECT_EQ(FontDeleteListSize(), before);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(DeleteObject(stuck));
  DeleteDC(dc);
}

TEST(FontDeleteList, EachHandleKeepsItsOwnAgeWhenOthersLeave) {
  TickShift ticks;
  const auto pass = [&ticks] {
    ticks.Advance(60000);
    PurgeFontDeleteList();
  };
  pass();
  LOGFONTW log = Description(-11);
  // A context holds one font at a time, so two stuck fonts need two contexts.
  HDC dcA = CreateCompatibleDC(nullptr);
  HDC dcB = CreateCompatibleDC(nullptr);
  HFONT stuckA = CreateFontIndirect(&log);
  HFONT stuckB = CreateFontIndirect(&log);
  HFONT freeable = CreateFontIndirect(&log);
  SelectObject(dcA, stuckA);
  SelectObject(dcB, stuckB);
  const size_t before = FontDeleteListSize();
  ParkFontHandle(stuckA);
  for (int p = 1; p <= 10; ++p) pass();
  // Parked behind A; the freeable one leaves on the next pass, between them.
  ParkFontHandle(freeable);
  ParkFontHandle(stuckB);
  // Pass 11 removes the freeable font, taking the count from three parked handles to two. Ages
  // tied to list positions instead of handles would go wrong here.
  for (int p = 11; p <= 72; ++p) {
    pass();
    // A goes on its 62nd pass (pass 62), B on its own 62nd (pass 72).
    const size_t expected = before + (p < 62 ? 2 : p < 72 ? 1 : 0);
    ASSERT_EQ(FontDeleteListSize(), expected) << "pass " << p;
  }
  SelectObject(dcA, GetStockObject(SYSTEM_FONT));
  SelectObject(dcB, GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(DeleteObject(stuckA));
  EXPECT_TRUE(DeleteObject(stuckB));
  DeleteDC(dcA);
  DeleteDC(dcB);
}

TEST(FontDeleteList, EmptyPurgeOnlyRecordsTheTime) {
  TickShift ticks;
  ticks.Advance(120000);
  // Must start a new minute even with nothing to delete; otherwise the purge fifty seconds later
  // could already remove the font.
  PurgeFontDeleteList();
  const size_t before = FontDeleteListSize();
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW log = Description(-10);
  HFONT font = CreateFontIndirect(&log);
  ParkFontHandle(font);  // deletable, but the minute has just begun
  ticks.Advance(50000);
  PurgeFontDeleteList();
  EXPECT_EQ(FontDeleteListSize(), before + 1);
  ticks.Advance(10000);
  PurgeFontDeleteList();
  EXPECT_EQ(FontDeleteListSize(), before);
  DeleteDC(dc);
}
