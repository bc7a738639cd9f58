#pragma once
// "Polar calculation": the polar's coefficients from three measured points.
// The pilot types three speeds and their sinks; OK fits the parabola through
// them and closes only when that succeeds (a bad text or speeds that do not
// differ keep the dialog open).
#include <array>
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

class CUnitConverter;

// What the page gives and takes back: its texts, the sample speeds (m/s) and
// the coefficients a, b, c (sink over speed in units of 100 km/h).
struct SCalcPolarData {
  std::wstring name;
  std::wstring stall;
  std::wstring load;
  std::array<double, 3> speeds{};
  std::array<double, 3> abc{};
};

class CCalcPolarDlg : public CVtxDialog {
 public:
  // data is read at initialisation and written on OK only.
  CCalcPolarDlg(CWnd* parent, CUnitConverter& units, SCalcPolarData& data);

  bool OnInitDialogBody() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CUnitConverter& m_units;
  SCalcPolarData& m_data;
  std::wstring m_name, m_stall, m_load;
  std::array<std::wstring, 3> m_speeds, m_sinks;
  std::array<double, 3> m_shownSinks{};
};
