/*
 * Edits how four map lines are drawn: the flight trace, the track vector, the target line and the
 * distance circles. OnInitDialogBody loads pens, show flags, style and length from the current map
 * page into the pickers and members, and DoDataExchange moves the members to and from the
 * controls. Store checks the length first, then writes everything back under the settings write
 * lock and reports a pending display change. When there is no current page the dialog still opens,
 * and Store skips the page values.
 */
#include "settings/flight/PageFlight.h"

#include <cmath>

#include "app/ui/ComboTable.h"
#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/buttons/ThicknessPicker.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/io/PathText.h"
#include "core/text/NumberText.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/PageForm.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageFlightTemplates{140, 10006, 11006};
constexpr int kPageFlightStyle = 1071;
constexpr int kPageFlightLength = 1121;
constexpr int kPageFlightTerrain = 1078;
constexpr uint32_t kTrackDisplay = 0x40;
constexpr int kMaxMinutes = 1440;

// Per line: its "Show" check, colour and width pickers, and pen.
struct Line {
  int show;
  int colour;
  int width;
  FlightPen pen;
};
// A row's position is the line index shared with ShowFlag, m_show, m_colours and m_widths.
// Reordering rows without changing ShowFlag's cases would tie a check box to another line's flag.
constexpr Line kLineIds[CPageFlight::kLines] = {
    {1074, 1083, 1084, kFltColor}, {1076, 1085, 1086, kCurTrkColor},
    {1077, 1087, 1088, kTargetColor}, {1079, 1089, 1090, kDistCircColor}};

const pageform::Row kPageFlightRows[] = {
    {Kind::kLabelCheck, 1074, L"Flight trace", -1, 0, nullptr, L"Show"},
    {Kind::kDropList, kPageFlightStyle, L"Style"},
    {Kind::kPickerPair, 1083, L"Color, width", -1, 1084},
    {.kind = Kind::kEdit, .id = kPageFlightLength, .label = L"Length [min.]", .spinId = 1122, .spinMin = 0, .spinMax = kMaxMinutes},
    {Kind::kLabelCheck, 1076, L"Track vector", -1, 0, nullptr, L"Show"},
    {Kind::kPickerPair, 1085, L"Color, width", -1, 1086},
    {Kind::kLabelCheck, 1077, L"Target", -1, 0, nullptr, L"Show"},
    {Kind::kCheck, kPageFlightTerrain, L"Show terrain collision"},
    {Kind::kPickerPair, 1087, L"Color, width", -1, 1088},
    {Kind::kLabelCheck, 1079, L"Distance circles", -1, 0, nullptr, L"Show"},
    {Kind::kPickerPair, 1089, L"Color, width", -1, 1090},
};

const ComboTableRow kPageFlightStyles[] = {{0, 46040, L"fixed", 0},    {1, 46041, L"mc", 1},       {2, 46042, L"vario", 2},
                                 {3, 46043, L"altitude", 3}, {4, 46044, L"gnd sp.", 4}, {-1, 0, nullptr, 0}};

// Returns a pointer so that loading and storing go through one mapping. An index other than 0, 1
// or 2 falls to the distance circles.
bool* ShowFlag(CMapPage& page, int line) {
  switch (line) {
    case 0: return &page.fltTrack;
    case 1: return &page.showCurTrk;
    case 2: return &page.showTarget;
    default: return &page.showDistCirc;
  }
}

}  // namespace

void RegisterFlightTemplates() { pageform::RegisterPage(kPageFlightTemplates, L"Flight", kPageFlightRows); }

CPageFlight::CPageFlight(CSettings& settings)
    : CSettingsPage(settings, kPageFlightTemplates.portrait, kPageFlightTemplates.landscape, kPageFlightTemplates.tall, 29032, L"Track & Target") {
  for (int i = 0; i < kLines; ++i) {
    m_colours[static_cast<size_t>(i)] = std::make_unique<CColourPicker>();
    m_widths[static_cast<size_t>(i)] = std::make_unique<CThicknessPicker>();
  }
}

// Defined here, where the picker classes are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
CPageFlight::~CPageFlight() = default;

void CPageFlight::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < kLines; ++i) DDX_Check(dx, kLineIds[i].show, m_show[static_cast<size_t>(i)]);
  DDX_Check(dx, kPageFlightTerrain, m_terrain);
  DDX_CBIndex(dx, kPageFlightStyle, m_styleIndex);
  DDX_Text(dx, kPageFlightLength, m_length);
}

bool CPageFlight::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  GetCurrentSettingsPageObject(m_page);
  for (int i = 0; i < kLines; ++i) {
    const size_t at = static_cast<size_t>(i);
    m_colours[at]->SubclassDlgItem(kLineIds[i].colour, this);
    m_colours[at]->SetSelectionMode(CColourPicker::kPickBackground);
    m_widths[at]->SubclassDlgItem(kLineIds[i].width, this);
    // The range of 1 to 8 also keeps the width within the uint8_t that Store casts it to.
    m_widths[at]->SetRange(1, 8);
    // Without a page the pickers are still attached and given their range; only the stored values
    // are skipped.
    if (!m_page) continue;
    const CPenBrush& pen = m_page->flightPens[kLineIds[i].pen];
    m_colours[at]->SetColour(pen.GetPenColor());
    m_widths[at]->SetThickness(pen.GetPenWidth());
    m_show[at] = *ShowFlag(*m_page, i) ? 1 : 0;
  }
  if (auto* styles = static_cast<CComboBox*>(GetDlgItem(kPageFlightStyle)))
    FillComboNearestValue(kPageFlightStyles, *styles, m_page ? m_page->fltColorKind : 0, &m_styleIndex, true);
  // The page holds the length in seconds and the box shows whole minutes: 5400 becomes 90. Integer
  // division drops a remainder, so 90 seconds shows as 1.
  m_length = std::to_wstring(m_page ? m_page->fltLen / 60 : 0);
  m_terrain = m_page && m_page->showTargetTerrain ? 1 : 0;
  // Comes last because it copies the members set above into the controls.
  UpdateData(false);
  return true;
}

bool CPageFlight::Store() {
  std::wstring length = m_length;
  TrimString(length);
  bool bad = false;
  const int32_t minutes = ParseIntPlain(length, 0, &bad);
  // Checked before the lock and the first write, so a refused length leaves the page as it was.
  // Both limits are accepted; 1440 minutes is stored as 86400.
  if (bad || minutes < 0 || minutes > kMaxMinutes) return Refuse(kPageFlightLength, L"Length", L"whole minutes from 0 to 1440");
  if (m_page) {
    auto lock = m_settings.WriteLock();
    for (int i = 0; i < kLines; ++i) {
      const size_t at = static_cast<size_t>(i);
      CPenBrush& pen = m_page->flightPens[kLineIds[i].pen];
      pen.SetColor(m_colours[at]->GetColour(), true, true);
      pen.SetPenWidth(static_cast<uint8_t>(m_widths[at]->GetThickness()));
      *ShowFlag(*m_page, i) = m_show[at] != 0;
    }
    // An index of -1 means no style is selected, and the stored one is kept.
    if (m_styleIndex >= 0) m_page->fltColorKind = static_cast<int32_t>(std::lround(GetTableValueAt(kPageFlightStyles, m_styleIndex)));
    m_page->fltLen = minutes * 60;
    m_page->showTargetTerrain = m_terrain != 0;
  }
  m_settings.AddPendingChanges(kTrackDisplay);
  return true;
}
