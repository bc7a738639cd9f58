/*
 * Lets the user edit the FANET options and the ground mode in a modal dialog. The templates are
 * built from two group helpers and registered under three ids, which the constructor hands to the
 * base class. OnInitDialogBody copies the settings into members and then into the controls;
 * OnChange alters only the member m_type and its display. OnOK is the one place that writes the
 * settings and the map page, so until then nothing outside the dialog has changed.
 */
#include "settings/radar/FanetSetupDlg.h"

#include <cmath>
#include <vector>

#include "app/ui/ComboTable.h"
#include "app/ui/layout/DialogLayout.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/styles.h"
#include "settings/common/PageMenuChoice.h"

using namespace plat;

namespace {

constexpr int kBroadcast = 1071;
constexpr int kTracking = 1072;
constexpr int kKestra = 1073;
constexpr int kWeather = 1070;
constexpr int kGroundType = 1359;
constexpr int kChange = 1345;
constexpr int kFanetSetupDlgPortrait = 343;
constexpr int kFanetSetupDlgLandscape = 10098;
constexpr int kFanetSetupDlgTall = 11098;
constexpr uint32_t kFanetSetupDlgRadarChanged = 0x2000000;

// Each row holds its id, the text id, the text and the value that is stored. The row number and
// the value differ: row 4, "Need a ride", stands for 8. The row with id -1 ends the table, and
// FanetSetupDlgRowOf relies on it to stop.
const ComboTableRow kGroundTypes[] = {
    {0, 46223, L"Walking", 1},      {1, 46224, L"Vehicle", 2},
    {2, 46225, L"Bike", 3},         {3, 46226, L"Boat", 4},
    {4, 46227, L"Need a ride", 8},  {5, 46228, L"Landed well", 9},
    {6, 46229, L"Need technical support", 12}, {7, 46230, L"Need medical help", 13},
    {8, 46231, L"Distress call", 14}, {-1, 0, nullptr, 0},
};

// Finds the row by value, not by id; the small tolerance is there because the comparison is made
// in floating point. Type 8 gives row 4, type 5 has no row and gives -1.
int FanetSetupDlgRowOf(int32_t type) {
  for (int i = 0; kGroundTypes[i].id >= 0; ++i)
    if (std::fabs(kGroundTypes[i].value - type) < 1e-8) return i;
  return -1;
}

constexpr DWORD kFanetShown = WS_CHILD | WS_VISIBLE;
constexpr DWORD kFanetTab = kFanetShown | WS_TABSTOP;

// The radio's three checks in their group at (x, y), width w; the KESTRA
// check's long text takes two lines in a narrow group. Returns the group's bottom.
int RadioGroup(std::vector<DialogItemTemplate>& items, int x, int y, int w, bool narrow) {
  // The group is 37 units plus this height: 57 when narrow, so a group at y 2 ends at 59, the
  // value returned for placing what follows.
  const int kestraHeight = narrow ? 20 : 11;
  items.push_back({-1, L"BUTTON", L"Radio", x, y, w, 37 + kestraHeight, kFanetShown | BS_GROUPBOX, 0});
  items.push_back({kBroadcast, L"BUTTON", L"Broadcast my name", x + 4, y + 10, w - 8, 11, kFanetTab | BS_AUTOCHECKBOX, 0});
  items.push_back({kTracking, L"BUTTON", L"Allow online tracking", x + 4, y + 22, w - 8, 11, kFanetTab | BS_AUTOCHECKBOX, 0});
  items.push_back({kKestra, L"BUTTON", L"Transmit my position to KESTRA devices", x + 4, y + 34, w - 8, kestraHeight,
                   kFanetTab | BS_AUTOCHECKBOX | (narrow ? BS_MULTILINE : 0), 0});
  return y + 37 + kestraHeight;
}

// The ground mode shown large, its change button under it at the right.
int GroundGroup(std::vector<DialogItemTemplate>& items, int x, int y, int w, int h) {
  items.push_back({-1, L"BUTTON", L"Ground mode", x, y, w, h, kFanetShown | BS_GROUPBOX, 0});
  // The text ends at y + h - 17, one unit above the button; with h 56 it is 30 units high.
  items.push_back({kGroundType, L"STATIC", L"", x + 4, y + 9, w - 8, h - 26, kFanetShown | SS_LEFT, 0});
  items.push_back({kChange, L"BUTTON", L"Change...", x + w - 50, y + h - 16, 44, 13, kFanetTab | BS_PUSHBUTTON, 0});
  return y + h;
}

// Portrait and tall: the groups one under the other; landscape: side by side.
DialogTemplate FanetTemplate(int id, int cx, bool landscape) {
  const int w = cx - 4;
  std::vector<DialogItemTemplate> items;
  int y = 0;
  if (landscape) {
    // For cx 200 a column is 97 wide: the groups start at 2 and 101, and the second ends at 198,
    // which leaves a margin of 2 on both sides.
    const int column = (cx - 6) / 2;
    y = RadioGroup(items, 2, 2, column, true);
    // Height y - 2 makes this group end level with the radio group, so the y already set serves
    // for the controls below both.
    GroundGroup(items, 4 + column, 2, column, y - 2);
  } else {
    y = RadioGroup(items, 2, 2, w, cx < 200);
    y = GroundGroup(items, 2, y + 2, w, 56);
  }
  items.push_back({kWeather, L"BUTTON", L"Show weather info", 2, y + 3, w, 11, kFanetTab | BS_AUTOCHECKBOX, 0});
  items.push_back({IDOK, L"BUTTON", L"OK", 2, y + 17, 50, 14, kFanetTab | BS_DEFPUSHBUTTON, 0});
  items.push_back({IDCANCEL, L"BUTTON", L"Cancel", 56, y + 17, 50, 14, kFanetTab | BS_PUSHBUTTON, 0});
  // The buttons end at y + 31, so 33 leaves a margin of 2. In portrait y is 117 here and the
  // dialog is 150 high.
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"FANET Setup", cx, y + 33, std::move(items));
}

}  // namespace

std::wstring FanetGroundTypeName(int32_t type) {
  const int row = FanetSetupDlgRowOf(type);
  return row < 0 ? std::wstring(L"???") : TranslatedText(kGroundTypes[row].textId, kGroundTypes[row].text);
}

void RegisterFanetSetupTemplates() {
  RegisterDialogTemplate(FanetTemplate(kFanetSetupDlgPortrait, 150, false));
  RegisterDialogTemplate(FanetTemplate(kFanetSetupDlgTall, 150, false));
  RegisterDialogTemplate(FanetTemplate(kFanetSetupDlgLandscape, 200, true));
}

BEGIN_MESSAGE_MAP(CFanetSetupDlg, CVtxDialog)
  ON_BN_CLICKED(kChange, OnChange)
END_MESSAGE_MAP()

CFanetSetupDlg::CFanetSetupDlg(CWnd* parent, CSettings& settings, CMapPage* page)
    : CVtxDialog(kFanetSetupDlgPortrait, parent, L"fanet"), m_settings(settings), m_page(page) {
  SetTemplate(kFanetSetupDlgPortrait, kFanetSetupDlgLandscape, kFanetSetupDlgTall);
}

// The control only uses the font, it does not own it; the last one made by ShowType is freed here.
CFanetSetupDlg::~CFanetSetupDlg() {
  if (m_typeFont) DeleteObject(m_typeFont);
}

void CFanetSetupDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kBroadcast, m_broadcast);
  DDX_Check(dx, kTracking, m_tracking);
  DDX_Check(dx, kKestra, m_kestra);
  DDX_Check(dx, kWeather, m_weather);
}

bool CFanetSetupDlg::OnInitDialogBody() {
  if (m_nIDTemplate == kFanetSetupDlgTall) StretchAcross(m_hWnd);
  CVtxDialog::OnInitDialogBody();
  const CFanetSettings& fanet = m_settings.fanet;
  m_broadcast = fanet.broadcastName ? 1 : 0;
  m_tracking = fanet.enableTracking ? 1 : 0;
  m_kestra = fanet.doKestra ? 1 : 0;
  // Without a page the box starts clear, and OnOK stores it nowhere.
  m_weather = m_page && m_page->fanetShowWeather ? 1 : 0;
  // A negative stored type starts as 1, "Walking", and OK then stores that 1.
  m_type = fanet.groundType < 0 ? 1 : fanet.groundType;
  ShowType();
  // Must come after the members are set, as it copies them into the check boxes.
  UpdateData(false);
  return true;
}

// The mode others see, large: four times the dialog's font, smaller when its
// name would not fit the line. A type without a name shows as such.
void CFanetSetupDlg::ShowType() {
  const std::wstring name = FanetGroundTypeName(m_type);
  CWnd* text = GetDlgItem(kGroundType);
  LOGFONTW base{};
  HFONT own = GetFont();
  // Without the control or a base font there is nothing to measure, so the name is set in whatever
  // font the control has.
  if (!text || !own || !GetObject(own, sizeof base, &base)) {
    SetDlgItemText(kGroundType, name);
    return;
  }
  RECT room{};
  text->GetClientRect(&room);
  HDC dc = GetDC(text->m_hWnd);
  HFONT fitted = nullptr;
  // Tries the largest size first: a base height of -12 is tried as -48, -36, -24 and -12. Factor 1
  // is accepted even when the name does not fit, so the loop cannot end without a choice.
  for (int factor = 4; factor >= 1 && !fitted; --factor) {
    LOGFONTW font = base;
    font.lfHeight *= factor;
    font.lfWidth *= factor;
    HFONT candidate = CreateFontIndirect(&font);
    HGDIOBJ old = SelectObject(dc, candidate);
    SIZE size{};
    GetTextExtentPoint32(dc, name.c_str(), static_cast<int>(name.size()), &size);
    // A font must not be deleted while it is selected into a device context, so the old one goes
    // back before the candidate may be dropped.
    SelectObject(dc, old);
    if (factor == 1 || (size.cx <= room.right && size.cy <= room.bottom)) fitted = candidate;
    else DeleteObject(candidate);
  }
  ReleaseDC(text->m_hWnd, dc);
  // The control gets the new font before the previous one is deleted; the other order would leave
  // it with a dead handle.
  text->SetFont(fitted);
  if (m_typeFont) DeleteObject(m_typeFont);
  m_typeFont = fitted;
  SetDlgItemText(kGroundType, name);
}

void CFanetSetupDlg::OnChange() {
  const int32_t row = ChooseOnPageMenu(m_hWnd, kGroundTypes, m_type, L"Ground mode");
  if (row >= 0) {
    // The menu answers with a row, while m_type holds the stored value, so row 5 becomes 9. A
    // negative answer keeps the present type.
    m_type = static_cast<int32_t>(kGroundTypes[row].value);
    ShowType();
  }
  SetFocus();
}

void CFanetSetupDlg::OnOK() {
  // When the exchange fails the dialog stays open and no setting is touched.
  if (!UpdateData(true)) return;
  {
    // The lock covers the settings and the page together, and the inner block releases it before
    // the change is announced.
    auto lock = m_settings.WriteLock();
    CFanetSettings& fanet = m_settings.fanet;
    fanet.broadcastName = m_broadcast != 0;
    fanet.enableTracking = m_tracking != 0;
    fanet.doKestra = m_kestra != 0;
    fanet.groundType = m_type;
    if (m_page) m_page->fanetShowWeather = m_weather != 0;
  }
  m_settings.AddPendingChanges(kFanetSetupDlgRadarChanged);
  EndDialog(IDOK);
}
