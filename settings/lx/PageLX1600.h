#pragma once
// The two pages of the LX160x vario (or the NORVIK V7, which speaks its
// protocol): "LX160x" for the vario filters, range, averaging and the
// speed-to-fly switching, "LX160x(2)" for the audio tones and the LCD
// indicator. The values go into the settings' LX1600 record; after OK the
// instrument sends them to the device. "Autozero" and "Test" act at once.
#include <array>
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"
#include "settings/lx/LxInstrument.h"

class CDeviceManager;
class CUnitConverter;

class CPageLX1600 : public CSettingsPage {
 public:
  CPageLX1600(CSettings& settings, CUnitConverter& units, CDeviceManager* devices);
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnAutozero();
  DECLARE_MESSAGE_MAP()

 private:
  CUnitConverter& m_units;
  SLxInstrument m_instrument;
  bool m_knots = false;
  double m_speedFactor = 1.0;
  std::array<int, 7> m_combos{};  // filter, range, TE filter, smart filter, mode, switch style, dead band
  std::wstring m_average;
  std::wstring m_teLevel;
  std::wstring m_speed;
  int m_permanent = 0;
};

class CPageLX1600Audio : public CSettingsPage {
 public:
  CPageLX1600Audio(CSettings& settings, CDeviceManager* devices);
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnTest();
  void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  SLxInstrument m_instrument;
  std::array<int, 9> m_combos{};  // style, SC style, SC volume, six indicator fields
  std::array<std::wstring, 3> m_frequencies;  // min, zero, max
};

void RegisterLx1600Templates();
