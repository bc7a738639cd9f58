// The optimiser's state record; the program recomputes from the trace
// instead of restoring it, so only tests and tools use it.
#include "flight/RecoveryFields.h"
#include "igc/optimizer/FlightOptimizer.h"

void CFlightOptimizer::Fields(CRecoveryFields& io, int32_t& newest, int32_t& committed) {
  io.Double(m_lastTraceTime);
  io.Int(newest);
  io.Int(committed);
  io.Double(m_wideTolerance);
  io.Double(m_narrowTolerance);
  io.Int(m_commitLimit);
  io.Blob(&m_tables->open, sizeof(m_tables->open));
  io.Blob(m_tables->points, sizeof(m_tables->points));
  io.Double(m_trianglePerimeter);
  io.Blob(m_triangle, sizeof(m_triangle));
}

bool CFlightOptimizer::WriteState(CStateArchive& archive) {
  std::lock_guard<std::mutex> guard(m_stepLock);
  CRecoveryFields io(archive, true);
  Fields(io, m_newest, m_committed);
  return io.Sane();
}

bool CFlightOptimizer::ReadState(CStateArchive& archive) {
  std::lock_guard<std::mutex> guard(m_stepLock);
  ResetLocked();
  CRecoveryFields io(archive, false);
  int32_t newest = 0, committed = 0;
  Fields(io, newest, committed);
  // A damaged record never steers a write past the tables.
  const bool sane = io.Sane() && committed >= 0 && newest >= committed && newest <= opt::kLastOpenSlot;
  if (sane) {
    m_newest = newest;
    m_committed = committed;
  } else {
    ResetLocked();
  }
  Publish();
  return sane;
}
