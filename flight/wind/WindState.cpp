// "mqv_wind.rcv": the last measurement, the current wind, the band height,
// the layout checks 150 and 48, the highest band and the band block.
#include <cmath>
#include <cstring>

#include "core/io/StateArchive.h"
#include "flight/wind/WindProfile.h"

namespace {
// Writer and reader must keep one order: five doubles, three integers, then the block of 150 x 48
// = 7200 bytes, preceded by its length.
constexpr int32_t kBandBytes = sizeof(WindBand);
constexpr int32_t kBlockBytes = wind::kBandCount * kBandBytes;

// Rejects only NaN and infinity. An empty band passes, since its -1 time and -16384 values are
// finite.
bool Plausible(const WindBand& band) {
  for (double v : {band.time, band.altitude, band.direction, band.speed, band.u, band.v})
    if (!std::isfinite(v)) return false;
  return true;
}
}  // namespace

// Takes m_lock itself, so the caller must not hold it: std::mutex is not recursive. m_lastTime is
// not saved.
void CWindProfile::WriteState(CStateArchive& archive) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (double v : {m_lastDirection, m_lastSpeed, m_currentDirection, m_currentSpeed, m_bandHeight}) archive.WriteDouble(v);
  archive.WriteInt(wind::kBandCount);
  archive.WriteInt(kBandBytes);
  archive.WriteInt(m_highest);
  archive.WriteBlob(m_bands, kBlockBytes);
}

// Everything is read into a copy first: a damaged or foreign file leaves the
// profile empty, never half filled.
bool CWindProfile::ReadState(CStateArchive& archive) {
  double values[5] = {};
  for (double& v : values) archive.ReadDouble(v);
  int32_t bands = 0, bandBytes = 0, highest = 0, block = 0;
  archive.ReadInt(bands);
  archive.ReadInt(bandBytes);
  archive.ReadInt(highest);
  // The highest band must be a valid index, 0 to 149. A NaN band height fails both comparisons and
  // is refused too.
  bool ok = archive.IsOk() && bands == wind::kBandCount && bandBytes == kBandBytes && highest >= 0 &&
            highest < wind::kBandCount && values[4] > 0 && values[4] < 10000;
  WindBand copy[wind::kBandCount];
  if (ok) ok = archive.ReadInt(block) && block == kBlockBytes;
  int64_t word = 0;
  // 7200 / 8 = 900 words fill the copy, and the first failed read ends the loop.
  for (int32_t i = 0; ok && i < kBlockBytes / 8; ++i) {
    ok = archive.ReadInt64(word);
    std::memcpy(reinterpret_cast<char*>(copy) + i * 8, &word, 8);
  }
  for (const WindBand& band : copy) ok = ok && Plausible(band);
  // Locked only now, so other threads never wait for the file reading.
  std::lock_guard<std::mutex> guard(m_lock);
  ResetLocked(-1.0);
  if (!ok) return false;
  m_lastDirection = values[0];
  m_lastSpeed = values[1];
  m_currentDirection = values[2];
  m_currentSpeed = values[3];
  m_bandHeight = values[4];
  m_highest = highest;
  std::memcpy(m_bands, copy, sizeof copy);
  return true;
}

// The default height goes in first; set after the load, it would overwrite the saved one.
bool CWindProfile::LoadState() {
  SetBandHeight();
  return m_file.Load([this](CStateArchive& archive) { return ReadState(archive); });
}

bool CWindProfile::SaveState(bool force) {
  return m_file.Save(force, [this](CStateArchive& archive) { WriteState(archive); });
}

void CWindProfile::DeleteState() { m_file.Delete(); }
