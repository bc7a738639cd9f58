#pragma once
// The "Thermal Assistant" page: above which vario variance the assistant
// shows its bubbles and sounds its alert, how far ahead of the best lift the
// alert sounds (in seconds or degrees of turn), the map zoom while it shows,
// whether the map hides, and whether the assistant is used at all. The
// variance lists offer round values in the pilot's vertical-speed unit and
// take any speed typed, "always" or "never".
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CUnitConverter;
struct ComboTableRow;

class CPageThermal : public CSettingsPage {
 public:
  CPageThermal(CSettings& settings, CUnitConverter& units);
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnSoundKind();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowVariance(int id, double value);
  // m/s, or false for a text that is no speed, "always" or "never".
  bool ReadVariance(const std::wstring& text, double& value) const;
  void EnableSoundLists();

  CUnitConverter& m_units;
  const ComboTableRow* m_variances = nullptr;
  double m_tableFactor = 1;
  std::wstring m_bubbles, m_sound, m_seconds, m_degrees;
  int m_zoomIndex = -1;
  int m_hideMap = 0;
  int m_useTa = 0;
  int m_inDegrees = 0;
};

void RegisterThermalTemplates();
