/*
 * Presents the working polar as three speed and sink pairs in the pilot's units and turns the
 * edited pairs back into the coefficients a, b and c. Initialisation computes each sink from the
 * old coefficients and keeps it in m_shownSinks, so that on OK an untouched text yields that exact
 * value and not its rounded form. The caller's data is written only after all six numbers have
 * parsed and the fit has succeeded.
 */
#include "settings/polar/CalcPolarDlg.h"

#include "core/geo/QuadFit.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "platform/ui/dialog/data_exchange.h"
#include "polar/GliderPolar.h"
#include "polar/GliderTable.h"
#include "settings/polar/PolarFields.h"
#include "settings/polar/PolarTemplates.h"

namespace {
constexpr const wchar_t* kSpeedFormat = L"%3.0f";
constexpr const wchar_t* kSinkFormat = L"%.02f";
}  // namespace

CCalcPolarDlg::CCalcPolarDlg(CWnd* parent, CUnitConverter& units, SCalcPolarData& data)
    : CVtxDialog(polarui::kCalcPortrait, parent, L"calcpolar"), m_units(units), m_data(data) {
  SetTemplate(polarui::kCalcPortrait, polarui::kCalcLandscape, polarui::kCalcTall);
}

void CCalcPolarDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, polarui::kName, m_name);
  DDX_Text(dx, polarui::kStall, m_stall);
  DDX_Text(dx, polarui::kLoad, m_load);
  for (int i = 0; i < 3; ++i) {
    DDX_Text(dx, polarui::kCalcSpeed1 + i, m_speeds[static_cast<size_t>(i)]);
    DDX_Text(dx, polarui::kCalcSink1 + i, m_sinks[static_cast<size_t>(i)]);
  }
}

bool CCalcPolarDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  SetDlgItemText(polarui::kCalcNameLabel, TranslatedText(45991, L"Glider"));
  m_name = m_data.name;
  m_stall = m_data.stall;
  m_load = m_data.load;
  const auto& [a, b, c] = m_data.abc;
  for (size_t i = 0; i < 3; ++i) {
    m_speeds[i] = PolarFieldText(m_units, EPolarField::kSpeed, kSpeedFormat, m_data.speeds[i]);
    m_shownSinks[i] = PolarSinkAt(a, b, c, m_data.speeds[i]);
    m_sinks[i] = PolarFieldText(m_units, EPolarField::kVertSpeed, kSinkFormat, m_shownSinks[i]);
  }
  SetDlgItemText(polarui::kCalcNote, L"");
  UpdateData(false);
  return true;
}

void CCalcPolarDlg::OnOK() {
  if (!UpdateData(true)) return;
  CPolarFieldReader reader(m_units);
  std::array<double, 3> speeds;
  double x[3], sinks[3];
  bool numbers = true;
  for (size_t i = 0; i < 3; ++i) {
    speeds[i] = reader.Read(EPolarField::kSpeed, m_speeds[i], kSpeedFormat, m_data.speeds[i]);
    sinks[i] = reader.Read(EPolarField::kVertSpeed, m_sinks[i], kSinkFormat, m_shownSinks[i]);
    // Dashes read as kUnset without marking the reader failed, so they need this test of their
    // own.
    numbers = numbers && speeds[i] != CGliderPolar::kUnset && sinks[i] != CGliderPolar::kUnset;
    // From m/s to units of 100 km/h: 25 m/s is 90 km/h, so x becomes 0.9.
    x[i] = speeds[i] * 0.036;
  }
  if (reader.Failed() || !numbers) return;
  double fit[3];
  bool error = false;
  FitParabola(x, sinks, fit, error);
  if (error) return;
  m_data.name = m_name;
  m_data.stall = m_stall;
  m_data.load = m_load;
  m_data.speeds = speeds;
  // The fit holds its terms in the opposite order to a, b, c.
  m_data.abc = {fit[2], fit[1], fit[0]};
  EndDialog(plat::IDOK);
}
