// A first real screen on the window framework: a two-page "waypoint settings"
// sheet with portrait and landscape templates, driven only by the stylus and
// keys at three screen sizes, and compared with golden pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/afx_dc.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/dialog/property_sheet.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

// The 800s number the templates and the rest the controls. Portrait and landscape templates share
// control ids, so one page class works with either layout.
enum : int {
  kPointPortrait = 800,
  kPointLandscape = 801,
  kDisplayPortrait = 802,
  kDisplayLandscape = 803,
  kSheetName = 1201,
  kKind = 1202,
  kTurnpoint = 1203,
  kAltitude = 1204,
  kAltitudeSpin = 1205,
  kPoints = 1206,
  kZoom = 1301,
  kCylinder = 1302,
  kSector = 1303,
  kColour = 1304,
};

// For items the Tab key skips: the labels, the spin and the second radio button.
constexpr DWORD kVisible = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

// Builds a child-style template for a sheet page. Positions and sizes are dialog units, so the
// pixel size follows the font and the dpi.
DialogTemplate Page(int id, const wchar_t* caption, int cx, int cy, std::vector<DialogItemTemplate> items) {
  DialogTemplate t;
  t.id = id;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.fontFace = L"Tahoma";
  t.items = std::move(items);
  return t;
}

// Field positions: x, y of the first column and of the list (portrait below the
// fields, landscape beside them).
void RegisterTemplates() {
  // UDS_AUTOBUDDY takes the control created just before as buddy, so the spin's entry must stay
  // directly after the altitude field. UDS_ALIGNRIGHT then places it at that field's right edge,
  // which is why its own x and y are 0. UDS_SETBUDDYINT writes the position into the field as
  // text.
  const DWORD spin = kVisible | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT;
  // LVS_SHOWSELALWAYS keeps the selected row marked when the focus moves elsewhere.
  const DWORD list = kTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  RegisterDialogTemplate(Page(kPointPortrait, L"Point", 156, 130,
                              {{-1, L"STATIC", L"Name:", 4, 6, 30, 8, kVisible, 0},
                               {kSheetName, L"EDIT", L"", 36, 4, 116, 12, kTab | WS_BORDER, 0},
                               {kKind, L"COMBOBOX", L"", 4, 20, 148, 60, kTab | CBS_DROPDOWNLIST, 0},
                               {kTurnpoint, L"BUTTON", L"Turnpoint", 4, 36, 70, 10, kTab | BS_AUTOCHECKBOX, 0},
                               {kAltitude, L"EDIT", L"", 84, 35, 68, 12, kTab | WS_BORDER | ES_NUMBER, 0},
                               {kAltitudeSpin, L"msctls_updown32", L"", 0, 0, 10, 12, spin, 0},
                               {kPoints, L"SysListView32", L"", 4, 52, 148, 76, list, 0}}));
  RegisterDialogTemplate(Page(kPointLandscape, L"Point", 210, 84,
                              {{-1, L"STATIC", L"Name:", 4, 6, 26, 8, kVisible, 0},
                               {kSheetName, L"EDIT", L"", 30, 4, 68, 12, kTab | WS_BORDER, 0},
                               {kKind, L"COMBOBOX", L"", 4, 20, 94, 60, kTab | CBS_DROPDOWNLIST, 0},
                               {kTurnpoint, L"BUTTON", L"Turnpoint", 4, 36, 70, 10, kTab | BS_AUTOCHECKBOX, 0},
                               {kAltitude, L"EDIT", L"", 4, 50, 60, 12, kTab | WS_BORDER | ES_NUMBER, 0},
                               {kAltitudeSpin, L"msctls_updown32", L"", 0, 0, 10, 12, spin, 0},
                               {kPoints, L"SysListView32", L"", 102, 4, 104, 78, list, 0}}));
  // One item list serves both orientations because it fits the smaller height of 84. WS_GROUP on
  // the first radio button opens the group and WS_GROUP on the colour button closes it, so the
  // order of these entries matters: DDX_Radio counts from the first button.
  const std::vector<DialogItemTemplate> display = {
      {-1, L"STATIC", L"Zoom:", 4, 6, 30, 8, kVisible, 0},
      {kZoom, L"msctls_trackbar32", L"", 36, 4, 116, 14, kTab, 0},
      {kCylinder, L"BUTTON", L"Cylinder", 4, 24, 70, 10, kTab | WS_GROUP | BS_AUTORADIOBUTTON, 0},
      {kSector, L"BUTTON", L"Sector", 4, 36, 70, 10, kVisible | BS_AUTORADIOBUTTON, 0},
      {kColour, L"BUTTON", L"", 84, 24, 40, 22, kTab | WS_GROUP | BS_OWNERDRAW, 0}};
  RegisterDialogTemplate(Page(kDisplayPortrait, L"Display", 156, 130, display));
  RegisterDialogTemplate(Page(kDisplayLandscape, L"Display", 210, 84, display));
}

void RemoveTemplates() {
  for (int id : {kPointPortrait, kPointLandscape, kDisplayPortrait, kDisplayLandscape}) RemoveDialogTemplate(id);
}

// Reads the current screen size, so the screen must be configured before a page is constructed.
// 320x240 is landscape, 240x320 is not, and a square screen counts as portrait.
bool Landscape() { return GetSystemMetrics(SM_CXSCREEN) > GetSystemMetrics(SM_CYSCREEN); }

class CPointPage : public CPropertyPage {
 public:
  // The template is fixed at construction; a later change of screen size does not switch it.
  CPointPage() : CPropertyPage(Landscape() ? kPointLandscape : kPointPortrait) {}
  // These members hold the values between exchanges, so the test can read them after the windows
  // are gone.
  std::wstring m_name = L"";
  int m_kind = 0;
  int m_turnpoint = 0;
  int m_altitude = 0;

 protected:
  // The controls are filled before the base class runs, because the base call is where MFC-style
  // dialogs load members into controls: a combo box needs its strings before an index can be
  // selected.
  bool OnInitDialog() override {
    auto* kind = static_cast<CComboBox*>(GetDlgItem(kKind));
    for (const wchar_t* s : {L"Cylinder", L"Sector", L"Line", L"Keyhole"}) kind->AddString(s);
    static_cast<CSpinButtonCtrl*>(GetDlgItem(kAltitudeSpin))->SetRange32(0, 5000);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kPoints));
    list->InsertColumn(0, L"Waypoint", LVCFMT_LEFT, 100);
    list->InsertColumn(1, L"km", LVCFMT_RIGHT, 40);
    // Far more rows than fit, so the list has a scroll bar to tap. The distances wrap at 300: row
    // 42 shows 294 and row 43 shows 1.
    for (int i = 0; i < 200; ++i) {
      list->InsertItem(i, L"Point " + std::to_wstring(i));
      list->SetItemText(i, 1, std::to_wstring(i * 7 % 300));
    }
    return CPropertyPage::OnInitDialog();
  }
  // Serves both directions: dx decides whether members go to the controls or come back from them.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kSheetName, m_name);
    DDX_CBIndex(dx, kKind, m_kind);
    DDX_Check(dx, kTurnpoint, m_turnpoint);
    DDX_Text(dx, kAltitude, m_altitude);
  }
};

// Owner-drawn: a swatch of the chosen colour, framed when it has the focus.
class CColourButton : public CButton {
 public:
  COLORREF m_colour = RGB(0, 128, 255);
  void DrawItem(DRAWITEMSTRUCT* di) override {
    CDC* dc = CDC::FromHandle(di->hDC);
    RECT r = di->rcItem;
    // The whole item is painted black first; filling the area two pixels further in leaves a black
    // frame. Painting the full rectangle also wipes an earlier focus mark.
    dc->FillSolidRect(&r, RGB(0, 0, 0));
    InflateRect(&r, -2, -2);
    dc->FillSolidRect(&r, m_colour);
    if (di->itemState & ODS_FOCUS) {
      // Three more pixels in, so the focus mark lies five pixels from the edge, on the colour and
      // not on the frame.
      InflateRect(&r, -3, -3);
      dc->DrawFocusRect(&r);
    }
  }

 private:
  // Positive values grow the rectangle and negative ones shrink it: -2 turns {0, 0, 40, 22} into
  // {2, 2, 38, 20}.
  static void InflateRect(RECT* r, int dx, int dy) { *r = RECT{r->left - dx, r->top - dy, r->right + dx, r->bottom + dy}; }
};

class CDisplayPage : public CPropertyPage {
 public:
  CDisplayPage() : CPropertyPage(Landscape() ? kDisplayLandscape : kDisplayPortrait) {}
  int m_zoom = 20;
  // Index within the radio group: 0 for Cylinder, 1 for Sector.
  int m_shape = 0;
  std::vector<int> m_scrollSenders;
  // Held by value, so the wrapper lives as long as the page whose button it draws.
  CColourButton m_colour;

 protected:
  bool OnInitDialog() override {
    // Attaches the wrapper to the button the template created, so that drawing requests reach
    // CColourButton::DrawItem.
    m_colour.SubclassDlgItem(kColour, this);
    return CPropertyPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Slider(dx, kZoom, m_zoom);
    DDX_Radio(dx, kCylinder, m_shape);
  }
  // The handler as every screen writes it: the sender tells which control moved.
  void OnHScroll(UINT code, UINT, CScrollBar* sender) {
    // Intermediate codes are ignored, so one finished move adds one id. The sender is null when a
    // scroll message comes from no control.
    if (code == TB_ENDTRACK && sender) m_scrollSenders.push_back(sender->GetDlgCtrlID());
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDisplayPage, CPropertyPage)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

std::unique_ptr<CSurface> Snapshot() {
  CSurface* screen = GetScreenSurface();
  // A pixel copy is needed because the screen surface itself changes with the next repaint.
  auto copy = CSurface::Create(screen->Width(), screen->Height());
  for (int y = 0; y < screen->Height(); ++y) {
    for (int x = 0; x < screen->Width(); ++x) copy->SetPixel(x, y, screen->GetPixel(x, y));
  }
  return copy;
}

// What the screen shows now must be what a repaint of the whole sheet shows:
// nothing left over from before a change.
void ExpectNothingStale(const char* when) {
  // Pending paints are finished first; otherwise work merely not yet done would look like stale
  // pixels.
  CTestDriver::PumpUntilIdle();
  auto before = Snapshot();
  InvalidateRect(CTestDriver::ActiveDialog(), nullptr, TRUE);
  CTestDriver::PumpUntilIdle();
  auto after = Snapshot();
  const double share = mvtest::DifferentShare(*before, *after);
  EXPECT_EQ(share, 0.0) << "stale pixels " << when;
  // Both pictures are kept on failure, since a share alone does not show where the difference
  // lies.
  if (share > 0) {
    const std::string dir = mvtest::MakeTempDir("stale");
    SavePng(*before, dir + "/before.png");
    SavePng(*after, dir + "/after.png");
    ADD_FAILURE() << "see " << dir;
  }
}

// The tab strip lies above the shown page, both inside the sheet.
void ExpectTabStripAbovePage(CPropertySheet& sheet) {
  // Both rectangles are in screen coordinates, so their edges can be compared directly.
  RECT tab;
  RECT page;
  sheet.GetTabControl()->GetWindowRect(&tab);
  sheet.GetActivePage()->GetWindowRect(&page);
  EXPECT_TRUE(sheet.GetTabControl()->IsWindowVisible());
  EXPECT_LE(tab.bottom, page.top);
  EXPECT_GT(tab.Height(), 0);
}

void TapTab(CPropertySheet& sheet, int index) {
  CTabCtrl* tab = sheet.GetTabControl();
  RECT r;
  tab->GetWindowRect(&r);
  const int count = tab->GetItemCount();
  // Cuts the strip into 2 * count parts and taps the odd boundary, the centre of a tab when tabs
  // share the width evenly. With two tabs and a width of 240, index 1 gives 240 * 3 / 4 = 180.
  CTestDriver::TapAt(POINT{r.left + r.Width() * (2 * index + 1) / (2 * count), (r.top + r.bottom) / 2});
}

// Gives screen coordinates, the form TapAt is given throughout this test.
POINT CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct Screen {
  int width, height, dpi, taskBar;
};

class WinSampleSheet : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    const Screen s = GetParam();
    // Comes first: the fill below and the choice of template in the page constructors depend on
    // the new size.
    SetScreenConfig(ScreenConfig{s.width, s.height, s.dpi, s.taskBar});
    RegisterTemplates();
    // The picture covers the whole screen, including the task bar area the sheet leaves free, so
    // pixels from an earlier size must not remain there.
    GetScreenSurface()->Fill(RECT{0, 0, s.width, s.height}, RGB(0, 0, 0));
    m_dir = mvtest::MakeTempDir("win_sample_sheet");
  }
  void TearDown() override {
    RemoveTemplates();
    SetScreenConfig(ScreenConfig{});
  }
  // Used for both the new picture and the golden one, for example sample_sheet_240x320_point.png.
  std::string Name(const char* page) const {
    const Screen s = GetParam();
    return "sample_sheet_" + std::to_string(s.width) + "x" + std::to_string(s.height) + "_" + page + ".png";
  }
  void Shoot(const char* page) {
    // Checked before saving, so a control outside the screen is reported by name of the page and
    // not just as a picture difference.
    EXPECT_EQ(mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()), std::vector<std::string>{}) << page;
    ASSERT_EQ(SavePng(*GetScreenSurface(), m_dir + "/" + Name(page)), 0);
  }
  void ExpectGolden(const char* page) {
    EXPECT_EQ(mvtest::CompareWithGolden(m_dir + "/" + Name(page), mvtest::FixturesDir() + "/win/" + Name(page)), "");
  }
  std::string m_dir;
};

TEST_P(WinSampleSheet, StylusAndKeysFillBothPagesAndThePicturesMatch) {
  CPointPage point;
  CDisplayPage display;
  CPropertySheet sheet(L"Waypoint settings");
  sheet.AddPage(&point);
  sheet.AddPage(&display);
  CTestDriver driver;
  // The steps are queued here and run later, inside the modal loop of DoModal. They capture the
  // pages and the sheet by reference, so those must outlive that call.
  driver
      .Then([&] {
        RECT work;
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        RECT shown;
        sheet.GetWindowRect(&shown);
        EXPECT_EQ(shown, work) << "full screen in the work area";
        ExpectTabStripAbovePage(sheet);
        // The first tab stop has the focus: typing goes into the name.
        EXPECT_EQ(GetFocus(), CTestDriver::Control(kSheetName));
        CTestDriver::TypeText(L"Monte Cucco");
        CTestDriver::TapAt(CentreOf(CTestDriver::Control(kKind)));  // drops the list over the fields below
        // One step down from the initial index 0 selects Sector, so m_kind ends as 1.
        CTestDriver::SendKey(VK_DOWN);
        CTestDriver::SendKey(VK_RETURN);
        CTestDriver::Click(kTurnpoint);
        // The spin sits inside the right side of its number field.
        RECT edit;
        RECT spin;
        GetWindowRect(CTestDriver::Control(kAltitude), &edit);
        GetWindowRect(CTestDriver::Control(kAltitudeSpin), &spin);
        // The field ends where the spin begins: it was narrowed to make room, so the two do not
        // overlap.
        EXPECT_EQ(edit.right, spin.left);
        EXPECT_EQ(edit.top, spin.top);
        // Starts at 0: twelve steps up and three down leave 9.
        for (int i = 0; i < 12; ++i) CTestDriver::Spin(kAltitudeSpin, 1);
        CTestDriver::Spin(kAltitudeSpin, -3);
        EXPECT_EQ(CTestDriver::GetText(kAltitude), L"9");
        auto* spinner = static_cast<CSpinButtonCtrl*>(CWnd::FromHandle(CTestDriver::Control(kAltitudeSpin)));
        // Starts as true, so the check below proves that GetPos32 wrote to it.
        bool error = true;
        EXPECT_EQ(spinner->GetPos32(&error), 9);
        EXPECT_FALSE(error);
        ExpectNothingStale("after spin taps");
      })
      .Then([&] {
        // Scroll the list by its bar, then pick a row with the stylus.
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(kPoints)));
        RECT r;
        list->GetWindowRect(&r);
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        // Aims at the middle of the lower arrow, a square as wide as the scroll bar, one pixel
        // inside the list's border. Two taps move the list by two rows.
        CTestDriver::TapAt(POINT{r.right - 1 - bar / 2, r.bottom - 1 - bar / 2});
        CTestDriver::TapAt(POINT{r.right - 1 - bar / 2, r.bottom - 1 - bar / 2});
        EXPECT_EQ(list->GetTopIndex(), 2);
        EXPECT_TRUE(CTestDriver::SelectItem(kPoints, 3));
        ExpectNothingStale("after scrolling the list");
        // Taken before the page is switched, while the scrolled list and the selected row are on
        // the screen.
        Shoot("point");
      })
      .Then([&] {
        TapTab(sheet, 1);
        EXPECT_EQ(sheet.GetActivePage(), &display);
        ExpectTabStripAbovePage(sheet);
        EXPECT_TRUE(CTestDriver::MoveSlider(kZoom, 60));
        // Exactly one entry: the whole move ends in one TB_ENDTRACK, sent by the zoom slider.
        EXPECT_EQ(display.m_scrollSenders, std::vector<int>{kZoom});
        CTestDriver::Click(kSector);
        EXPECT_EQ(IsDlgButtonChecked(display.m_hWnd, kSector), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(display.m_hWnd, kCylinder), BST_UNCHECKED);
        CTestDriver::Click(kColour);  // the focus leaves the radio button
        ExpectNothingStale("after the focus moved");
        Shoot("display");
        // Closes the sheet and ends DoModal, so it must stay the last action.
        CTestDriver::Click(IDOK);
      });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // Without this a sheet that closed early would skip its remaining steps, and their checks,
  // unnoticed.
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(point.m_name, L"Monte Cucco");
  EXPECT_EQ(point.m_kind, 1);
  EXPECT_EQ(point.m_turnpoint, 1);
  EXPECT_EQ(point.m_altitude, 9);
  EXPECT_EQ(display.m_zoom, 60);
  EXPECT_EQ(display.m_shape, 1);
  // The pictures were saved during the modal loop; comparing them here keeps a mismatch from
  // disturbing the steps.
  ExpectGolden("point");
  ExpectGolden("display");
}

// A portrait screen, a landscape one, and the portrait one doubled in pixels, dpi and task bar
// height.
INSTANTIATE_TEST_SUITE_P(Screens, WinSampleSheet,
                         ::testing::Values(Screen{240, 320, 96, 26}, Screen{320, 240, 96, 26}, Screen{480, 640, 192, 52}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
