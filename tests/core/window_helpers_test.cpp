/*
 * Runs the window helpers against real controls of the platform layer. The fixture creates a host
 * window for each test, and the tests add combo boxes, edits, spin buttons and buttons as its
 * children. They fill these by messages, call a helper and read the state back from the controls,
 * so what is checked is what a dialog would show.
 */
#include "core/screen/WindowHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screen/ScreenMetrics.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

class WindowHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    InitScreenMetrics();
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = L"HelpersHost";
    // The class has to be registered before CreateWindowEx can find it by name. The result is not
    // looked at here; the assertion on m_host catches a failure.
    RegisterClass(wc);
    m_host = CreateWindowEx(0, L"HelpersHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, 0);
    ASSERT_NE(m_host, nullptr);
  }
  void TearDown() override { DestroyWindow(m_host); }
  HWND Child(const wchar_t* cls, int id, DWORD style = 0) {
    return CreateWindowEx(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, m_host, id);
  }
  std::vector<std::wstring> Items(HWND combo) {
    std::vector<std::wstring> out;
    const auto count = SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // CB_GETLBTEXT is given no buffer size, so the items listed in these tests must stay under
      // 64 characters.
      wchar_t text[64] = {};
      SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  HWND m_host = nullptr;
};

// The bitmap outlives the device context it was made with. The caller owns it and has to delete
// it.
HBITMAP Bitmap(int w, int h) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(dc, w, h);
  DeleteDC(dc);
  return b;
}

TEST_F(WindowHelpers, StretchesOnlyWhenTheSizeDiffersByTenPercent) {
  HBITMAP source = Bitmap(100, 100);
  const struct {
    int w, h;
    // One side is enough to cause a stretch. From 100, growing to 110 counts but shrinking to 90
    // does not; 89 does.
    bool made;
  } cases[] = {{109, 95, false}, {90, 100, false}, {110, 100, true}, {89, 100, true}, {240, 48, true}};
  for (const auto& c : cases) {
    HBITMAP out = StretchBitmap(nullptr, source, {0, 0, c.w, c.h});
    EXPECT_EQ(out != nullptr, c.made) << c.w << "x" << c.h;
    // Null means that no copy was made. Otherwise the result is a new bitmap, deleted below.
    if (!out) continue;
    BITMAP info{};
    GetObjectW(out, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.w);
    EXPECT_EQ(info.bmHeight, c.h);
    DeleteObject(out);
  }
  EXPECT_EQ(StretchBitmap(nullptr, nullptr, {0, 0, 10, 10}), nullptr);
  DeleteObject(source);
}

TEST_F(WindowHelpers, ComboItemNearestByData) {
  HWND combo = Child(L"COMBOBOX", 10, CBS_DROPDOWNLIST);
  EXPECT_EQ(FindComboItemByData(5, combo), -1);
  for (int data : {10, 20, 30}) {
    const auto i = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
    // Attached at the index CB_ADDSTRING returned, which is where the item really went.
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
  }
  // 25 is equally far from 20 and 30 and goes to the earlier item. Values beyond the ends give the
  // first or the last item.
  const struct {
    intptr_t value;
    int32_t index;
  } cases[] = {{24, 1}, {25, 1}, {26, 2}, {-100, 0}, {1000, 2}};
  for (const auto& c : cases) EXPECT_EQ(FindComboItemByData(c.value, combo), c.index) << c.value;
}

TEST_F(WindowHelpers, FaceListHasNoDuplicatesNorKqFaces) {
  HWND faces = Child(L"COMBOBOX", 11, CBS_DROPDOWNLIST);
  ENUMLOGFONTW font{};
  for (const wchar_t* name : {L"Tahoma", L"KQ Symbols", L"Tahoma", L"Courier"}) {
    wcscpy(font.elfLogFont.lfFaceName, name);
    // A font enumeration goes on while its callback returns nonzero, so a skipped face must return
    // 1 as well.
    EXPECT_EQ(EnumFontFaceProc(&font, nullptr, kTrueTypeFontType, reinterpret_cast<LPARAM>(faces)), 1);
  }
  EXPECT_EQ(Items(faces).size(), 2u);
  HWND sizes = Child(L"COMBOBOX", 12, CBS_DROPDOWNLIST);
  FillFontSizeCombo(m_host, faces, 0, sizes);
  const std::vector<std::wstring> standard = {L"5",  L"6",  L"7",  L"8",  L"9",  L"10", L"11", L"12",
                                              L"13", L"14", L"16", L"18", L"20", L"24", L"28", L"36"};
  EXPECT_EQ(Items(sizes), standard);
  // Has to remove the items too, not just the data attached to them.
  ClearComboItemData(faces);
  EXPECT_TRUE(Items(faces).empty());
}

TEST_F(WindowHelpers, EnumeratedSizesAreListedInOrderOnce) {
  HWND sizes = Child(L"COMBOBOX", 13, CBS_DROPDOWNLIST);
  const double pixelsPerPoint = GetVerticalDpi() / 72.0;
  for (int points : {12, 8, 10, 12}) {
    TEXTMETRICW metrics{};
    // The height includes the internal leading, which the helper must take off again. At 96 dpi, 8
    // points give 10.67 + 2, cut to 12; 12 - 2 = 10 pixels are 7.5 points, which must round to 8.
    metrics.tmHeight = static_cast<LONG>(points * pixelsPerPoint + 2);
    metrics.tmInternalLeading = 2;
    EnumFontSizeProc(nullptr, &metrics, 0, reinterpret_cast<LPARAM>(sizes));
  }
  // Ordered by number: as text, 10 would come before 8.
  EXPECT_EQ(Items(sizes), (std::vector<std::wstring>{L"8", L"10", L"12"}));
}

TEST_F(WindowHelpers, SpinAndEditStayInStep) {
  HWND edit = Child(L"EDIT", 20);
  HWND spin = Child(L"msctls_updown32", 21);
  // The low word is the upper limit and the high word the lower, so this is 0 to 100.
  SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(100, 0));
  SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // Numbers are cut to whole ones and held within the range, while text that is no number stays as
  // typed.
  const struct {
    const wchar_t* typed;
    const wchar_t* shown;
  } cases[] = {{L"42", L"42"}, {L"250", L"100"}, {L"abc", L"abc"}, {L"7.9", L"7"}};
  for (const auto& c : cases) {
    SetWindowText(edit, c.typed);
    SyncSpinFromEdit(edit, spin);
    EXPECT_EQ(GetWindowText(edit), c.shown) << c.typed;
  }
  // Needs the 32-bit range: read as a signed 16-bit position, 35000 would come back as -30536.
  SendMessage(spin, UDM_SETRANGE32, 0, 40000);
  SetWindowText(edit, L"35000");
  SyncSpinFromEdit(edit, spin);
  EXPECT_EQ(GetWindowText(edit), L"35000") << "no sign from a 16-bit position";
  // Too large for a 32-bit integer, so the value must be limited to the range before it is
  // converted.
  SetWindowText(edit, L"1e30");
  SyncSpinFromEdit(edit, spin);
  EXPECT_EQ(GetWindowText(edit), L"40000");
  SendMessage(spin, UDM_SETRANGE32, static_cast<WPARAM>(-500), 500);
  SetWindowText(edit, L"-20");
  SyncSpinFromEdit(edit, spin);
  EXPECT_EQ(GetWindowText(edit), L"-20");
  SetSpinBuddyText(0, 55, spin);
  EXPECT_EQ(GetWindowText(edit), L"55");
  SetSpinBuddyText(0, 66, edit);  // not a spin button: nothing
  EXPECT_EQ(GetWindowText(edit), L"55");
}

TEST_F(WindowHelpers, HideOrDisableListedControls) {
  HWND a = Child(L"BUTTON", 31), b = Child(L"BUTTON", 32);
  // Zero ends the list. No control has the id 99, and it must be passed over without stopping the
  // walk, or 32 would stay enabled.
  const int32_t ids[] = {31, 99, 32, 0};
  // False disables the controls but leaves them visible; true hides them.
  HideOrDisableDlgItems(false, m_host, ids);
  EXPECT_FALSE(IsWindowEnabled(a));
  EXPECT_FALSE(IsWindowEnabled(b));
  EXPECT_TRUE(IsWindowVisible(a));
  HideOrDisableDlgItems(true, m_host, ids);
  EXPECT_FALSE(IsWindowVisible(b));
  RedrawWindowTree(m_host);  // walks every child without trouble
}

}  // namespace
