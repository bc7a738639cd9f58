/*
 * Moves the glider's polar between the settings and a page of texts. DoDataExchange carries the
 * texts between controls and members, SetFieldText formats values into them and ParseControls
 * reads them back, driven by one table of fields. Leaving a linked field recomputes its partner in
 * the texts only, while picking a glider or calculating also writes to the settings. Confirming
 * parses every field before the first one is stored, so a bad entry stores nothing.
 */
#include "settings/polar/PagePolar.h"

#include <cmath>

#include "app/ui/ComboTable.h"
#include "app/ui/layout/DialogLayout.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/io/PathText.h"
#include "core/locale/Localization.h"
#include "core/text/NumberText.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/message_box.h"
#include "polar/GliderClasses.h"
#include "polar/GliderTable.h"
#include "settings/common/SettingsPage.h"
#include "settings/polar/CalcPolarDlg.h"
#include "settings/polar/PolarFields.h"
#include "settings/polar/PolarTemplates.h"
#include "settings/polar/SelectPolarDlg.h"

// The numbers parsed from the page's texts, indexed by CPagePolar::Field and in the polar's own
// units, so that a whole page can be checked before the settings change.
struct SPolarValues {
  double v[CPagePolar::kFieldCount] = {};
};

namespace {

constexpr uint32_t kPagePolarPolarChanged = 0x1000;
constexpr double kMaxLoad = 255.0;  // kg/m2

// Ties a control to its quantity, display format and member of the polar, so that exchange,
// parsing and storing can loop over the fields. The label serves only the message about a bad
// entry.
struct SFieldInfo {
  int id;
  EPolarField kind;
  const wchar_t* format;
  double CGliderPolar::*value;
  const wchar_t* label;
};

// In the order of CPagePolar::Field.
constexpr SFieldInfo kPagePolarFields[CPagePolar::kFieldCount] = {
    {polarui::kStall, EPolarField::kSpeed, L"%2.2f", &CGliderPolar::stall, L"Stall speed"},
    {polarui::kLoad, EPolarField::kLoad, L"%.3f", &CGliderPolar::minLoad, L"Ref. load"},
    {polarui::kArea, EPolarField::kArea, L"%.2f", &CGliderPolar::wingArea, L"Wing area"},
    {polarui::kRefWeight, EPolarField::kWeight, L"%.0f", &CGliderPolar::minWeight, L"Ref. weight"},
    {polarui::kMaxWeight, EPolarField::kWeight, L"%.0f", &CGliderPolar::maxWeight, L"Max. weight"},
    {polarui::kEmptyWeight, EPolarField::kWeight, L"%.0f", &CGliderPolar::empty, L"Empty weight"},
    {polarui::kA, EPolarField::kPlain, L"%.2f", &CGliderPolar::a, L"A"},
    {polarui::kB, EPolarField::kPlain, L"%.2f", &CGliderPolar::b, L"B"},
    {polarui::kC, EPolarField::kPlain, L"%.2f", &CGliderPolar::c, L"C"},
    {polarui::kPilot, EPolarField::kWeight, L"%.0f", &CGliderPolar::pilotWeight, L"Pilot weight"},
    {polarui::kCopilot, EPolarField::kWeight, L"%.0f", &CGliderPolar::copilotWeight, L"Copilot weight"},
};

// Round figures of the speed unit (its factor against m/s), held in m/s.
std::array<double, 3> SampleSpeedsFor(double factor) {
  struct Unit {
    double factor;
    std::array<double, 3> speeds;
  };
  // The speeds of a row are in the row's own unit and the division turns them into m/s: 60 at the
  // factor 2.236937682 becomes about 26.8 m/s. A row applies only when its factor agrees to within
  // 1e-8.
  constexpr Unit kUnits[] = {{1.0, {25, 35, 45}}, {1.942606, {50, 65, 80}}, {2.236937682, {60, 75, 95}}};
  for (const Unit& unit : kUnits)
    if (std::fabs(factor - unit.factor) < 1e-8)
      return {unit.speeds[0] / unit.factor, unit.speeds[1] / unit.factor, unit.speeds[2] / unit.factor};
  // Any other factor gets 100, 120 and 150 km/h, about 27.8, 33.3 and 41.7 m/s.
  return {100 / 3.6, 120 / 3.6, 150 / 3.6};
}

// Works on a copy, so m_name keeps the text as typed.
std::wstring PagePolarTrimmed(std::wstring text) {
  TrimString(text);
  return text;
}

}  // namespace

CPagePolar::CPagePolar(CSettings& settings, CUnitConverter& units) : m_settings(settings), m_units(units) {
  SetTemplate(polarui::kPagePortrait, polarui::kPageLandscape, polarui::kPageTall);
}

CPagePolar::~CPagePolar() = default;

// The linked fields and the coefficients are evaluated when their edit loses the focus, not at
// each keystroke, so a half-typed number is not carried into other fields.
BEGIN_MESSAGE_MAP(CPagePolar, CVtxPropPage)
  ON_BN_CLICKED(polarui::kList, OnSelectGlider)
  ON_BN_CLICKED(polarui::kCalculate, OnCalculate)
  ON_EN_KILLFOCUS(polarui::kArea, OnAreaChanged)
  ON_EN_KILLFOCUS(polarui::kLoad, OnLoadChanged)
  ON_EN_KILLFOCUS(polarui::kRefWeight, OnMassChanged)
  ON_EN_KILLFOCUS(polarui::kA, OnCoefficientChanged)
  ON_EN_KILLFOCUS(polarui::kB, OnCoefficientChanged)
  ON_EN_KILLFOCUS(polarui::kC, OnCoefficientChanged)
END_MESSAGE_MAP()

void CPagePolar::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, polarui::kName, m_name);
  DDX_CBIndex(dx, polarui::kClass, m_classIndex);
  for (int i = 0; i < kFieldCount; ++i) DDX_Text(dx, kPagePolarFields[i].id, m_texts[i]);
}

bool CPagePolar::OnInitDialogBody() {
  if (static_cast<int32_t>(m_nIDTemplate) == polarui::kPageTall) StretchAcross(m_hWnd);
  CVtxPropPage::OnInitDialogBody();
  // Has to precede FillControls, whose info lines are computed at these speeds.
  m_samples = SampleSpeedsFor(m_units.Quantity(EQuantity::Speed).factor);
  if (auto* name = static_cast<CEdit*>(GetDlgItem(polarui::kName))) name->SetLimitText(CGliderPolar::kNameLength);
  // The crew weights are set here because FillControls leaves them out; picking another glider
  // therefore keeps what was typed for them.
  SetFieldText(kPilot, m_settings.polar.pilotWeight);
  SetFieldText(kCopilot, m_settings.polar.copilotWeight);
  FillControls(false);
  return true;
}

void CPagePolar::SetFieldText(Field field, double value) {
  m_texts[field] = PolarFieldText(m_units, kPagePolarFields[field].kind, kPagePolarFields[field].format, value);
}

void CPagePolar::SetZeroText(Field field) {
  // The whole-number format gives a bare 0 where the load's own "%.3f" would give 0.000.
  m_texts[field] = PolarFieldText(m_units, kPagePolarFields[field].kind, L"%.0f", 0.0);
}

void CPagePolar::FillClass() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(polarui::kClass));
  if (combo) FillComboNearestValue(kGliderClassRows, *combo, m_settings.polar.gliderClass, &m_classIndex, true);
}

// Derives the one missing value of area, load and mass from the other two, taking 0 or less as
// missing; with two or three missing nothing changes. A derived mass is cut to whole kilograms:
// 10.5 m2 at 33.3 kg/m2 is 349.65 and gives 349.
void CPagePolar::CompleteLinkedValues() {
  CGliderPolar& p = m_settings.polar;
  if (p.minWeight <= 0 && p.minLoad > 0 && p.wingArea > 0)
    p.minWeight = std::trunc(p.wingArea * p.minLoad);
  else if (p.minLoad <= 0 && p.minWeight > 0 && p.wingArea > 0)
    p.minLoad = p.minWeight / p.wingArea;
  else if (p.wingArea <= 0 && p.minWeight > 0 && p.minLoad > 0)
    p.wingArea = p.minWeight / p.minLoad;
}

// With coefficientsOnly the other texts go back to the controls as they are, so entries not yet
// stored survive a calculation. Otherwise the linked values are completed before the fields are
// formatted, so that a derived one shows as well.
void CPagePolar::FillControls(bool coefficientsOnly) {
  const CGliderPolar& p = m_settings.polar;
  if (!coefficientsOnly) {
    m_name = p.name;
    FillClass();
    CompleteLinkedValues();
    for (Field f : {kStall, kMaxWeight, kEmptyWeight, kArea, kLoad, kRefWeight}) SetFieldText(f, p.*kPagePolarFields[f].value);
  }
  for (Field f : {kA, kB, kC}) SetFieldText(f, p.*kPagePolarFields[f].value);
  UpdateData(false);
  UpdatePolarInfo();
}

// Stops at the first bad field, so on false the values are incomplete and must not be used. The
// polar's current value is passed as the shown one, which lets an untouched text return it
// unrounded.
bool CPagePolar::ParseControls(SPolarValues& values, int* failed) {
  CPolarFieldReader reader(m_units);
  for (int i = 0; i < kFieldCount; ++i) {
    values.v[i] = reader.Read(kPagePolarFields[i].kind, m_texts[i], kPagePolarFields[i].format, m_settings.polar.*kPagePolarFields[i].value);
    if (reader.Failed()) {
      if (failed) *failed = i;
      return false;
    }
  }
  return true;
}

void CPagePolar::StorePolar(const SPolarValues& values) {
  // The logger and the navigator copy the polar on their threads meanwhile.
  auto lock = m_settings.WriteLock();
  CGliderPolar& p = m_settings.polar;
  p.SetName(PagePolarTrimmed(m_name));
  // The combo gives a position, from which the row's id and then its value are found. Without a
  // selection, or without a row for the id, the class stays as it was.
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(polarui::kClass)); combo && m_classIndex >= 0) {
    const int32_t id = GetComboItemId(kGliderClassRows, *combo, m_classIndex);
    if (const ComboTableRow* row = FindTableRow(kGliderClassRows, id))
      p.gliderClass = static_cast<int32_t>(RoundHalfAway(row->value));
  }
  for (int i = 0; i < kFieldCount; ++i) p.*kPagePolarFields[i].value = values.v[i];
}

bool CPagePolar::Refuse(int id, const wchar_t* field, const std::wstring& accepts) {
  if (CWnd* control = GetDlgItem(id)) control->SetFocus();
  AfxMessageBox(InvalidEntryText(L"Polar", field, accepts), plat::MB_ICONEXCLAMATION);
  return false;
}

bool CPagePolar::OnValidate() {
  if (!UpdateData(true)) return false;
  if (PagePolarTrimmed(m_name).empty()) return Refuse(polarui::kName, L"Glider", L"a name");
  // Every field parses and the load is in range, or nothing is stored.
  SPolarValues values;
  int failed = 0;
  if (!ParseControls(values, &failed))
    return Refuse(kPagePolarFields[failed].id, kPagePolarFields[failed].label, L"a number, with its unit or in the page's unit");
  // The negated range also refuses a NaN, for which both comparisons are false.
  if (!(values.v[kLoad] >= 0 && values.v[kLoad] <= kMaxLoad))
    return Refuse(polarui::kLoad, L"Ref. load", L"0 to " + PolarFieldText(m_units, EPolarField::kLoad, L"%.0f", kMaxLoad));
  StorePolar(values);
  m_settings.AddPendingChanges(kPagePolarPolarChanged);
  return CVtxPropPage::OnApply();
}

// Changes the texts only; the settings follow on confirmation. Nothing is linked while any field
// of the page fails to parse, even one outside the three. A derived value lives on as rounded
// text: 355 kg on 10.5 m2 shows as 33.810 in kg/m2, and that is what the next parse reads.
void CPagePolar::Link(Field edited) {
  UpdateData(true);
  SPolarValues values;
  if (!ParseControls(values)) return;
  const double area = values.v[kArea], load = values.v[kLoad], mass = values.v[kRefWeight];
  // Unset values count as 0 or less.
  if (edited == kArea) {
    // With both known, the mass wins over the load: 300 kg on 10 m2 sets the load to 30 kg/m2.
    // Only without a mass is it derived from the load.
    if (area <= 0)
      SetZeroText(kRefWeight);
    else if (mass > 0)
      SetFieldText(kLoad, mass / area);
    else if (load > 0)
      SetFieldText(kRefWeight, load * area);
  } else {
    // The load or the mass: the other one follows with the area, else the area from both.
    const Field other = edited == kLoad ? kRefWeight : kLoad;
    // A load of 35 kg/m2 on 10 m2 gives 350 kg; with no area, 35 kg/m2 and 350 kg give 10 m2. The
    // tests for more than 0 also keep the divisors from being zero.
    if (values.v[edited] <= 0)
      SetZeroText(other);
    else if (area > 0)
      SetFieldText(other, edited == kLoad ? load * area : mass / area);
    else if (values.v[other] > 0)
      SetFieldText(kArea, mass / load);
  }
  UpdateData(false);
}

void CPagePolar::OnAreaChanged() { Link(kArea); }
void CPagePolar::OnLoadChanged() { Link(kLoad); }
void CPagePolar::OnMassChanged() { Link(kRefWeight); }

void CPagePolar::OnCoefficientChanged() {
  UpdateData(true);
  UpdatePolarInfo();
}

// Takes the coefficients from the texts, so the figures follow typing that is not stored yet.
void CPagePolar::UpdatePolarInfo() {
  CPolarFieldReader reader(m_units);
  const CGliderPolar& p = m_settings.polar;
  double abc[3];
  // The index f - kA relies on kA, kB and kC being neighbours in Field.
  for (Field f : {kA, kB, kC})
    abc[f - kA] = reader.Read(EPolarField::kPlain, m_texts[f], kPagePolarFields[f].format, p.*kPagePolarFields[f].value);
  const auto show = [this](int id, const std::wstring& text) {
    // Templates without the info lines have no such control, and the text is dropped.
    if (GetDlgItem(id)) SetDlgItemText(id, text);
  };
  show(polarui::kEmax, PolarEmaxText(abc[0], abc[1], abc[2]));
  show(polarui::kWmin, PolarWminText(m_units, abc[0], abc[1], abc[2]));
  for (int i = 0; i < 3; ++i)
    show(polarui::kSample1 + i, PolarSampleText(m_units, abc[0], abc[1], abc[2], m_samples[static_cast<size_t>(i)]));
}

void CPagePolar::OnSelectGlider() {
  UpdateData(true);  // the pilot's typing stays in the fields the list does not fill
  CSelectPolarDlg dialog(this, m_units);
  if (dialog.DoModal() != plat::IDOK) return;
  ApplyGliderRecord(GliderTable[dialog.GetSelected()], m_settings.polar);
  FillControls(false);
}

void CPagePolar::OnCalculate() {
  UpdateData(true);
  SPolarValues values;
  // If any text fails to parse, the dialog starts from the stored coefficients in place of the
  // typed ones.
  const bool parsed = ParseControls(values);
  const CGliderPolar& p = m_settings.polar;
  SCalcPolarData data{m_name, m_texts[kStall], m_texts[kLoad], m_samples,
                      {parsed ? values.v[kA] : p.a, parsed ? values.v[kB] : p.b, parsed ? values.v[kC] : p.c}};
  CCalcPolarDlg dialog(this, m_units, data);
  if (dialog.DoModal() != plat::IDOK) return;
  m_name = data.name;
  m_texts[kStall] = data.stall;
  m_texts[kLoad] = data.load;
  m_samples = data.speeds;
  {
    // The lock spans just the three assignments, so a thread copying the polar cannot get a mix of
    // old and new coefficients, nor wait for the dialog.
    auto lock = m_settings.WriteLock();
    m_settings.polar.a = data.abc[0];
    m_settings.polar.b = data.abc[1];
    m_settings.polar.c = data.abc[2];
  }
  // The new texts must reach the controls first, because Link starts by reading the controls back
  // and would otherwise restore the old load. The reference weight then follows the load as if its
  // field had been left, and FillControls replaces the old coefficients still in the texts.
  UpdateData(false);
  OnLoadChanged();
  FillControls(true);
}
