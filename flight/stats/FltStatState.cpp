// "mqv_fltstat.rcv": the statistics' values in their stored order.
#include "core/io/StateArchive.h"
#include "flight/RecoveryFields.h"
#include "flight/stats/FltStat.h"

namespace {
// Serves both reading and writing, the direction being set in io, so the two cannot drift apart.
// The order of the calls is the file's layout: moving, adding or dropping one makes existing files
// read wrongly.
void Transfer(CRecoveryFields& io, SFltStatValues& v) {
  io.Double(v.soaringStartAltitude);
  io.Double(v.lastAltitude);
  io.Double(v.takeOffAltitude);
  io.Int(v.groundSamples);
  io.Double(v.groundAltitude);
  io.Double(v.groundGpsAltitude);
  io.Double(v.groundLatitude);
  io.Double(v.groundLongitude);
  io.Text(v.elevationSource);
  io.Double(v.pendingTakeOffTime);
  io.Double(v.takeOffTime);
  io.Double(v.lastFlyingTime);
  io.Double(v.soaringStart);
  io.Double(v.engineTime);
  io.Byte(v.groundRestart);
  io.Byte(v.resetPending);
  io.Double(v.highestAltitude);
  io.Double(v.highestAltitudeTime);
  io.Double(v.altitudeIntegral);
  io.Double(v.fastestGroundSpeed);
  io.Double(v.fastestGroundSpeedTime);
  io.Double(v.bestClimb);
  io.Double(v.bestClimbTime);
  io.Double(v.worstClimb);
  io.Double(v.worstClimbTime);
}
}  // namespace

bool CFltStat::SaveState(bool force) {
  // A copy is written, so the live values are not touched while the file is being saved.
  SFltStatValues v = Snapshot();
  return m_file.Save(force, [&v](CStateArchive& archive) {
    CRecoveryFields io(archive, true);
    Transfer(io, v);
  });
}

// Read into a fresh record; only a whole, sane file replaces the values.
bool CFltStat::LoadState() {
  SFltStatValues loaded;
  bool read = false;
  const bool ok = m_file.Load([&](CStateArchive& archive) {
    read = true;
    CRecoveryFields io(archive, false);
    Transfer(io, loaded);
    // Ground samples outside 0 to 100 reject the whole file, even if its other fields are sane.
    return io.Sane() && loaded.groundSamples >= 0 && loaded.groundSamples <= 100;
  });
  // The callback never ran, so nothing was read and the present values stay.
  if (!read) return ok;
  // Reached for good and bad files alike: once reading has begun the old values go, and a bad file
  // ends in a reset.
  Clear();
  if (!ok) {
    Reset();
    return false;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_values = loaded;
  return true;
}

void CFltStat::DeleteStateFile() { m_file.Delete(); }
