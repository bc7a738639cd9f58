#pragma once
// The "Vario" page: the audio vario's filter, tone frequencies, silence band,
// mute and averager. OK and "Test" hand the values to the sound service at
// once, so the page keeps the values it found and gives them back on Cancel.
// "Test" sweeps the tone from 0 up to 10 m/s, down to -10 m/s, in 0.1 m/s
// steps every 100 ms.
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CUnitConverter;

class CPageVario : public CSettingsPage {
 public:
  static constexpr plat::UINT_PTR kTestTimer = 6;
  static constexpr plat::UINT kTestStepMs = 100;

  CPageVario(CSettings& settings, CUnitConverter& units);
  ~CPageVario() override;
  bool OnInitDialogBody() override;
  void OnCancel() override;
  bool IsTesting() const { return m_testing; }
  double TestValue() const { return m_testValue; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnTest();
  void OnTimer(plat::UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  struct Values {
    int32_t filter, freqMin, freqZero, freqMax;
    double silenceMin, silenceMax, silenceMaxGround;
    bool useSilence, mute;
    int32_t averageSeconds;
  };
  void Show();
  // Checks every field, then writes them and hands the tone to the sound
  // service; false (with the message) when a field is bad.
  bool ApplyValues();
  void EndTest();
  static void HandToSound(const Values& values);
  Values Stored() const;
  void Write(const Values& values);

  CUnitConverter& m_units;
  Values m_found{};
  int m_filterIndex = -1;
  std::wstring m_freqMin, m_freqZero, m_freqMax;
  std::wstring m_sink, m_climb;
  std::wstring m_average;
  int m_mute = 0;
  int m_useSilence = 0;
  bool m_testing = false;
  std::wstring m_testCaption;
  double m_testValue = 0;
  double m_testStep = 0.1;
};

void RegisterVarioTemplates();
