/*
 * Edits the optimisation and FAI area display of one map page, together with the leg count, which
 * belongs to the system settings. The row table describes the form and is registered once for its
 * three templates. Opening the page copies the settings into members and pickers, and OK brings
 * them back through data exchange and Store. The colour and width pickers stay outside data
 * exchange: they are filled on opening and asked directly in Store. Rotate bypasses this path and
 * changes the task options on the click itself.
 */
#include "settings/contest/PageOpt.h"

#include <cmath>

#include "app/ui/ComboTable.h"
#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/buttons/ThicknessPicker.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/FillRows.h"
#include "settings/common/PageForm.h"
#include "settings/common/WholeNumber.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageOptTemplates{275, 10068, 11068};
constexpr int kShowOpt = 1072;
constexpr int kOptColour = 1085;
constexpr int kOptWidth = 1086;
constexpr int kLegs = 1123;
constexpr int kShowTriangle = 1076;
constexpr int kShowFai = 1073;
constexpr int kFaiColour = 1202;
constexpr int kPageOptFill = 1203;
constexpr int kKmLines = 1075;
constexpr int kClickFai = 1074;
constexpr int kRotate = 1083;
// Two separate change bits: this one goes out with OK, the map display bit below with Rotate.
constexpr uint32_t kOptChanged = 0x800000;
constexpr uint32_t kPageOptMapDisplay = 0x200;

const pageform::Row kPageOptRows[] = {
    {Kind::kLabelCheck, kShowOpt, L"Flight Optimization", -1, 0, nullptr, L"Show"},
    {Kind::kPickerPair, kOptColour, L"Color, width", -1, kOptWidth},
    {.kind = Kind::kEdit, .id = kLegs, .label = L"Nr.of points", .spinId = 1124, .spinMin = 0, .spinMax = 5},
    {Kind::kCheck, kShowTriangle, L"Show optimized triangle"},
    {Kind::kLabelCheck, kShowFai, L"FAI Triangle Area", -1, 0, nullptr, L"Show"},
    {Kind::kPicker, kFaiColour, L"Color"},
    {Kind::kDropList, kPageOptFill, L"Fill"},
    {Kind::kCheck, kKmLines, L"Show km.lines"},
    {Kind::kCheckButton, kClickFai, L"Rotate on click", -1, kRotate, L"Rotate"},
};

}  // namespace

void RegisterOptTemplates() { pageform::RegisterPage(kPageOptTemplates, L"Opt", kPageOptRows); }

CPageOpt::CPageOpt(CSettings& settings)
    : CSettingsPage(settings, kPageOptTemplates.portrait, kPageOptTemplates.landscape, kPageOptTemplates.tall, 29005, L"OLC & FAI area"),
      m_optColour(std::make_unique<CColourPicker>()),
      m_optWidth(std::make_unique<CThicknessPicker>()),
      m_faiColour(std::make_unique<CColourPicker>()) {}

// Defined here and not in the header, where the pickers are only forward declared: unique_ptr
// needs their full types to delete them.
CPageOpt::~CPageOpt() = default;

BEGIN_MESSAGE_MAP(CPageOpt, CSettingsPage)
  ON_BN_CLICKED(kRotate, OnRotate)
END_MESSAGE_MAP()

void CPageOpt::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kShowOpt, m_showOpt);
  // The count travels as text, so that Store can judge exactly what was typed and refuse it with
  // the page's own message.
  DDX_Text(dx, kLegs, m_legs);
  DDX_Check(dx, kShowTriangle, m_showTriangle);
  DDX_Check(dx, kShowFai, m_showFai);
  DDX_CBIndex(dx, kPageOptFill, m_fillIndex);
  DDX_Check(dx, kKmLines, m_kmLines);
  DDX_Check(dx, kClickFai, m_clickFai);
}

bool CPageOpt::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  // m_page may stay null; the steps that use it test for that, and the members then keep their
  // initial values.
  GetCurrentSettingsPageObject(m_page);
  // The pickers exist since the constructor but have no window until they are attached to the
  // dialog's controls here.
  m_optColour->SubclassDlgItem(kOptColour, this);
  m_optColour->SetSelectionMode(CColourPicker::kPickBackground);
  m_optWidth->SubclassDlgItem(kOptWidth, this);
  // Thickness is limited to 1 to 8, which also keeps the narrowing to uint8_t in Store free of
  // loss.
  m_optWidth->SetRange(1, 8);
  m_faiColour->SubclassDlgItem(kFaiColour, this);
  m_faiColour->SetSelectionMode(CColourPicker::kPickBackground);
  {
    auto lock = m_settings.ReadLock();
    m_legs = std::to_wstring(m_settings.system.optLegs);
    if (m_page) {
      const CPenBrush& opt = m_page->flightPens[kOptColor];
      m_optColour->SetColour(opt.GetPenColor());
      m_optWidth->SetThickness(opt.GetPenWidth());
      m_faiColour->SetColour(m_page->flightPens[kFaiFill].GetPenColor());
      m_showOpt = m_page->showOpt ? 1 : 0;
      m_showFai = m_page->showFai ? 1 : 0;
      m_clickFai = m_page->clickFai ? 1 : 0;
      m_kmLines = m_page->showFaiKm ? 1 : 0;
      m_showTriangle = m_page->showFaiTriangle ? 1 : 0;
    }
  }
  // This call receives the address of m_fillIndex, so it has to come before UpdateData(false),
  // which hands the index to the list. Without a map page the list is filled for an alpha of 255.
  if (auto* fill = static_cast<CComboBox*>(GetDlgItem(kPageOptFill)))
    FillComboNearestValue(kFillRows, *fill, m_page ? m_page->flightPens[kFaiFill].GetFillAlpha() : 255, &m_fillIndex, true);
  UpdateData(false);
  return true;
}

void CPageOpt::OnRotate() {
  {
    // The lock covers both indices, so a reader under the read lock finds them moved together. It
    // is released before the change is announced.
    auto lock = m_settings.WriteLock();
    m_settings.taskOptions.faiAreaIndex1 += 1;
    m_settings.taskOptions.faiAreaIndex2 += 1;
  }
  m_settings.AddPendingChanges(kPageOptMapDisplay);
}

bool CPageOpt::Store() {
  int32_t legs = 0;
  // The check comes before the first write, so a refusal leaves the settings as they were. "5"
  // passes; "6", "2.5" and an empty field do not.
  if (!ParseWholeNumber(m_legs, 0, 5, legs)) return Refuse(kLegs, L"Nr.of points", L"a whole number from 0 to 5");
  if (m_page) {
    auto lock = m_settings.WriteLock();
    CPenBrush& opt = m_page->flightPens[kOptColor];
    opt.SetColor(m_optColour->GetColour(), true, true);
    opt.SetPenWidth(static_cast<uint8_t>(m_optWidth->GetThickness()));
    m_page->showOpt = m_showOpt != 0;
    m_settings.system.optLegs = legs;
    CPenBrush& fai = m_page->flightPens[kFaiFill];
    fai.SetColor(m_faiColour->GetColour(), true, true);
    m_page->showFai = m_showFai != 0;
    m_page->clickFai = m_clickFai != 0;
    m_page->showFaiKm = m_kmLines != 0;
    m_page->showFaiTriangle = m_showTriangle != 0;
    // An index of -1 means that no row is selected; the fill then keeps its present alpha.
    if (m_fillIndex >= 0) fai.SetFillAlpha(static_cast<int>(GetTableValueAt(kFillRows, m_fillIndex)));
    ShiftStyleColours(*m_page);
  }
  m_settings.AddPendingChanges(kOptChanged);
  return true;
}
