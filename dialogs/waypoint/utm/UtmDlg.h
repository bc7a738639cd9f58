#pragma once
// A position between latitude/longitude and UTM, both ways: the caller sets
// latitude and longitude, runs the dialog and, on OK, reads them back.
// Values not set hold -16384.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

inline constexpr int kUtmLatitudeId = 1319;
inline constexpr int kUtmLongitudeId = 1320;
inline constexpr int kUtmEastingId = 1321;
inline constexpr int kUtmNorthingId = 1322;
inline constexpr int kUtmZoneId = 1323;
inline constexpr int kUtmToUtmId = 1083;
inline constexpr int kUtmToLatLonId = 1084;

class CUtmDlg : public CVtxDialog {
 public:
  static constexpr double kUnset = -16384.0;
  explicit CUtmDlg(CWnd* parent);
  ~CUtmDlg() override;

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnOK() override;

  double longitude = kUnset;  // radians
  double latitude = kUnset;
  std::wstring zone;  // zone number and band letter
  double easting = kUnset;  // metres
  double northing = kUnset;

 private:
  void ShowGeographic();
  void ShowUtm();
  bool ReadGeographic();
  bool ReadUtm();

  plat::HFONT m_bold = nullptr;
};

// Easting or northing as shown: whole metres, halves away from zero, seven digits.
std::wstring FormatUtmMetres(double metres);

void RegisterUtmTemplates();
