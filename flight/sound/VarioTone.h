#pragma once
// The audio vario's tone: pitch, beep period and beep length follow the climb
// rate; made sample by sample (22050 Hz, 16-bit mono) from a one-period wave
// table with integer arithmetic. Beeps fade in and out over 2 ms and the
// pitch glides one phase unit per sample, so changes do not click.
//
// Parameters are written by the notification queue's callers under the
// queue's lock and read by the Sound thread between samples.
#include <atomic>
#include <cstdint>

struct SVarioToneSettings {
  double freqMin = 200;   // "VarioFreqMin", full sink
  double freqZero = 600;  // "VarioFreqZero"
  double freqMax = 2200;  // "VarioFreqMax", full climb
  bool useSilence = true;                  // "VarioUseSilenceThreshold"
  double silenceLower = -5.0;              // "VarioSilenceThresholdMin"
  double silenceUpper = 0.01;              // "VarioSilenceThresholdMax", in flight
  double silenceUpperGround = 0.4;         // "VarioSilenceThresholdMaxGround"
  bool mute = false;                       // "VarioMute"
};

// The speed-to-fly tone: the speed above (positive) or below the speed to
// fly, mapped linearly, with its own pitches and silence band.
struct SStfToneSettings {
  double freqMin = 250;   // "StfFreqMin", far below the speed to fly
  double freqZero = 550;  // "StfFreqZero"
  double freqMax = 2000;  // "StfFreqMax"
  bool useSilence = true;                // "StfUseSilenceThreshold"
  double silenceLower = -1.3888888885;   // "StfSilenceThresholdMin"
  double silenceUpper = 1.3888888885;    // "StfSilenceThresholdMax", also on the ground
};

class CVarioTone {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr int kTableSize = 4096;
  static constexpr int kFadeSamples = 44;
  static constexpr int kAmplitudeStep = 744;
  static constexpr int kFullAmplitude = kFadeSamples * kAmplitudeStep;  // 32736
  static constexpr double kFullScale = 10.0;  // m/s
  static constexpr double kStfFullScale = 16.666666662;  // m/s (60 km/h)

  CVarioTone();

  // v in m/s or -16384 (silence); flying picks the in-flight silence band.
  void SetValue(double v, bool test, bool flying);
  void SetFrequencies(double min, double zero, double max);
  void SetSilence(double lower, double upper, double upperGround, bool use);
  void SetMute(bool mute) { m_settings.mute = mute; }
  const SVarioToneSettings& GetSettings() const { return m_settings; }
  // v in m/s: the true airspeed less the speed to fly; -16384 silence.
  void SetStfValue(double v);
  void SetStfFrequencies(double min, double zero, double max);
  void SetStfSilence(double lower, double upper, bool use);
  void SetSilent(bool silent);

  // One buffer of samples; the tone becomes idle when a fade-out ends in it.
  void Fill(int16_t* out, int count);
  // Before each buffer: counters within the current on- and off-times.
  void LimitCounters();

  bool IsIdle() const { return m_idle; }
  bool IsSilencing() const { return m_silencing; }
  // The output is to be reset before the next samples (a tone from idle).
  bool TakeRestart();
  void SetIdle(bool idle) { m_idle = idle; }
  void StartPhaseAtTarget() { m_phaseStep = m_targetStep; }
  int GetTargetStep() const { return m_targetStep; }
  int GetPeriod() const { return m_period; }
  int GetOnTime() const { return m_onTime; }

 private:
  int16_t NextSample();
  // The beep: pitch (Hz), period and on-time in samples.
  void SetShape(double frequency, int period, int onTime);

  SVarioToneSettings m_settings;
  SStfToneSettings m_stf;
  int16_t m_table[kTableSize];
  std::atomic<bool> m_idle{true};
  std::atomic<bool> m_silencing{false};
  std::atomic<bool> m_restart{true};
  std::atomic<int> m_targetStep{0};
  std::atomic<int> m_period{1};
  std::atomic<int> m_onTime{0};
  std::atomic<int> m_offTime{1};
  std::atomic<int> m_onCounter{0};
  std::atomic<int> m_offCounter{1};
  int m_phaseStep = 0;
  int m_phase = 0;
  std::atomic<int> m_amplitude{0};  // read by SetSilent on the caller's thread
};
