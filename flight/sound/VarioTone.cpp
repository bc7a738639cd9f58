/*
 * Turns a climb or a speed difference into beeps. SetValue and SetStfValue choose pitch, beat and
 * beep length, and the last call wins; Fill produces the samples and takes up a new shape when a
 * beep begins. Going silent is a fade: SetSilent starts it and Fill sets m_idle at its end.
 */
#include "flight/sound/VarioTone.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kVarioToneUnset = -16384.0;
constexpr double kVarioToneTwoPi = 6.283185307179586;
}  // namespace

CVarioTone::CVarioTone() {
  for (int i = 0; i < kTableSize; ++i) {
    const double x = kVarioToneTwoPi * i / kTableSize;
    // A sine with its third and fifth harmonics; the amplitudes add up to 32000, which fits 16
    // bits.
    m_table[i] = static_cast<int16_t>(24000 * std::sin(x) + 6000 * std::sin(3 * x) + 2000 * std::sin(5 * x));
  }
}

void CVarioTone::SetFrequencies(double min, double zero, double max) {
  m_settings.freqMin = min;
  m_settings.freqZero = zero;
  m_settings.freqMax = max;
}

void CVarioTone::SetSilence(double lower, double upper, double upperGround, bool use) {
  // A lower limit above the upper one is pulled down to it, which leaves an empty band.
  m_settings.silenceLower = std::min(lower, upper);
  m_settings.silenceUpper = upper;
  m_settings.silenceUpperGround = upperGround;
  m_settings.useSilence = use;
}

void CVarioTone::SetSilent(bool silent) {
  if (silent) {
    // The fade-out takes exactly the samples the amplitude needs.
    m_onCounter = m_amplitude.load() / kAmplitudeStep;
    // One pause sample after the fade, so that Fill reaches its silencing branch instead of
    // starting a beep.
    m_offCounter = 1;
    if (!m_idle) m_silencing = true;
  } else {
    // A tone that was only fading goes on without a restart.
    m_restart = m_idle.load();
    m_idle = false;
    m_silencing = false;
  }
}

bool CVarioTone::TakeRestart() { return m_restart.exchange(false); }

void CVarioTone::SetValue(double v, bool test, bool flying) {
  // The unset value must skip the clamp, or it would sound as the strongest sink.
  if (v != kVarioToneUnset) v = std::clamp(v, -kFullScale, kFullScale);
  const SVarioToneSettings& s = m_settings;
  const double upper = test || flying ? s.silenceUpper : s.silenceUpperGround;
  // A test value ignores mute but still keeps to the silence band. The band's limits themselves
  // sound.
  bool silent = v == kVarioToneUnset || (!test && s.mute);
  if (!silent && s.useSilence && s.silenceLower < v && v < upper) silent = true;
  SetSilent(silent);
  if (silent) {
    SetShape(s.freqZero, 1, 0);
    return;
  }
  double w = 0, frequency = s.freqZero;
  if (std::fabs(v) >= 1e-8) {
    // Logarithmic from 0 to 1, so small climbs change the tone more than the same step near full
    // scale.
    w = std::log(1 + std::fabs(v)) / std::log(1 + kFullScale);
    frequency = s.freqZero + ((v > 0 ? s.freqMax : s.freqMin) - s.freqZero) * w;
  }
  // The beat goes from 600 ms at zero to 100 ms at full scale; w = 0.5 gives 350 ms. Climb and
  // zero sound for three quarters of it (450 of 600 ms), sink for all of it, which makes a
  // continuous tone.
  const int period = static_cast<int>(kSampleRate * (600 - (600 - 100) * w) / 1000);
  SetShape(frequency, period, v >= 0 ? period * 3 / 4 : period);
}

void CVarioTone::SetStfValue(double v) {
  const SStfToneSettings& s = m_stf;
  // The vario's mute silences this tone as well.
  const bool silent = v == kVarioToneUnset || m_settings.mute || (s.useSilence && s.silenceLower < v && v < s.silenceUpper);
  SetSilent(silent);
  if (silent) {
    SetShape(s.freqZero, 1, 0);
    return;
  }
  const double w = std::min(std::fabs(v) / kStfFullScale, 1.0);
  const double frequency = s.freqZero + ((v > 0 ? s.freqMax : s.freqMin) - s.freqZero) * w;
  // Halfway to full scale above zero the beat is 1000 ms, with a beep of 125 ms; below zero it is
  // 950 ms.
  const double periodMs = v > 0 ? 1400 - (1400 - 600) * w : 1400 - (1400 - 500) * w;
  const int period = static_cast<int>(kSampleRate * periodMs / 1000);
  SetShape(frequency, period, std::min(period, kSampleRate * 125 / 1000));
}

void CVarioTone::SetStfFrequencies(double min, double zero, double max) {
  m_stf.freqMin = min;
  m_stf.freqZero = zero;
  m_stf.freqMax = max;
}

void CVarioTone::SetStfSilence(double lower, double upper, bool use) {
  m_stf.silenceLower = std::min(lower, upper);
  m_stf.silenceUpper = upper;
  m_stf.useSilence = use;
}

void CVarioTone::SetShape(double frequency, int period, int onTime) {
  // Table entries per sample. A silent shape has no on-time and leaves the pitch alone, so the
  // fade-out keeps its tone.
  if (onTime > 0) m_targetStep = static_cast<int>(kTableSize * frequency / kSampleRate);
  m_period = period;
  m_onTime = onTime;
  m_offTime = period == 0 ? 1 : period - onTime;
}

void CVarioTone::LimitCounters() {
  // During a fade the on counter holds the fade's length; the silent shape's on-time of 0 would
  // cut it off at once.
  if (m_silencing) return;
  m_onCounter = std::min(m_onCounter.load(), m_onTime.load());
  m_offCounter = std::min(m_offCounter.load(), m_offTime.load());
}

int16_t CVarioTone::NextSample() {
  const int onCounter = m_onCounter;
  const bool silencing = m_silencing;
  // Fades at the end of a beep only when a pause follows, so a continuous tone has no dips.
  if (m_amplitude > 0 && (silencing || (m_offTime > 0 && onCounter < kFadeSamples))) {
    m_amplitude -= kAmplitudeStep;
  } else if (m_amplitude < kFullAmplitude && onCounter > kFadeSamples) {
    m_amplitude += kAmplitudeStep;
  }
  const int target = m_targetStep;
  // Pitch moves by at most one table step per sample, so a new value glides within a beep.
  if (m_phaseStep < target) ++m_phaseStep;
  if (m_phaseStep > target) --m_phaseStep;
  int16_t sample = 0;
  if (m_amplitude >= kFullAmplitude) {
    sample = m_table[m_phase];
  } else if (m_amplitude > 0) {
    sample = static_cast<int16_t>(m_amplitude * m_table[m_phase] / kFullAmplitude);
  } else {
    // The next beep then starts from the beginning of the wave, where it is near zero.
    m_phase = 0;
  }
  m_phase = (m_phase + m_phaseStep) % kTableSize;
  m_onCounter = onCounter - 1;
  return sample;
}

void CVarioTone::Fill(int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    if (m_onCounter >= 1) {
      out[i] = NextSample();
      continue;
    }
    if (m_offCounter < 1) {
      // A new beep begins; this sample is its first.
      m_onCounter = m_onTime.load();
      m_offCounter = m_offTime.load();
      m_phaseStep = m_targetStep;
      // With an on-time of 0 this sample falls through to silence.
      if (m_onCounter >= 1) {
        out[i] = NextSample();
        continue;
      }
    }
    out[i] = 0;
    m_offCounter = m_offCounter - 1;
    if (m_silencing) {
      // Keeps the rest of this buffer silent: ending at i = 99 of 220 leaves 120 samples, and the
      // counter is 0 again at the buffer's end.
      m_offCounter = count - i - 1;
      m_idle = true;
      m_amplitude = 0;
      m_silencing = false;
    }
  }
}
