/*
 * Works out optimised distances from the flight trace, a limited step at a time. Step goes on
 * after the last trace time it took, feeds qualifying points through ProcessPoint into the route
 * tables and publishes a copy of the results. m_stepLock covers the tables, m_resultLock only that
 * copy, so GetResults need not wait for a running step. A restart left in m_pendingRestart is
 * carried out by the next Step.
 */
#include "igc/optimizer/FlightOptimizer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/thread/TickCount.h"
#include "flight/trace/FlightTrace.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kOptRadius = 6370775.02;
constexpr int32_t kBatch = 256;
constexpr double kImplausibleRoute = 5000000.0;

bool Qualifies(const TracePoint& p) {
  return (p.flags & fix::kThermalDetection) && !(p.flags & fix::kPoorForCircling);
}
}  // namespace

CFlightOptimizer::CFlightOptimizer(const CFlightTrace& trace, const COptimizerContext& context)
    : m_trace(trace), m_context(context), m_tables(new opt::STables) {
  Reset();
}

CFlightOptimizer::~CFlightOptimizer() = default;

void CFlightOptimizer::Reset() {
  std::lock_guard<std::mutex> guard(m_stepLock);
  ResetLocked();
  Publish();
}

void CFlightOptimizer::ResetLocked() {
  m_lastTraceTime = -1.0;
  m_commitLimit = 250;
  // Metres become an angle in radians on the sphere: 10000 gives about 0.00157.
  m_wideTolerance = 10000.0 / kOptRadius;
  m_narrowTolerance = 1000.0 / kOptRadius;
  m_newest = m_committed = 0;
  *m_tables = opt::STables{};
  m_closedDistance = opt::kUnset;
  m_trianglePerimeter = m_triangleShape = 0;
  std::fill(std::begin(m_triangle), std::end(m_triangle), opt::SPoint{});
  m_closedLegs = m_trianglePairs = opt::SLengthMemo{};
  m_launchColumn = opt::SLaunchColumn{};
}

void CFlightOptimizer::Step() {
  std::lock_guard<std::mutex> guard(m_stepLock);
  const uint32_t start = m_context.GetTicks();
  // Taken and cleared in one operation, so a request arriving after this waits for the next step
  // instead of being lost.
  const double pending = m_pendingRestart.exchange(kNoRestart);
  if (pending != kNoRestart) {
    ResetLocked();
    m_lastTraceTime = pending;
  }
  m_stepFlight = m_context.GetFlight();
  m_stepLegs = m_context.GetOptLegs();
  int32_t index = m_lastTraceTime < 0 ? 0 : m_trace.FindByTime(m_lastTraceTime) + 1;
  bool more = true;
  while (more) {
    const std::vector<TracePoint> batch = m_trace.CopyPoints(index, index + kBatch - 1);
    if (batch.empty()) break;
    for (const TracePoint& p : batch) {
      ++index;
      if (p.time < m_lastTraceTime) continue;
      // Moved on before the point is processed, so a point that ends the step is not tried again.
      m_lastTraceTime = p.time;
      if (Qualifies(p) && !ProcessPoint({p.time, p.longitude, p.latitude})) {
        more = false;
        break;
      }
      if (TickDiff(start, m_context.GetTicks()) >= kStepBudgetMs) {
        more = false;
        break;
      }
    }
    // A short batch is the trace's end: 300 new points come as 256 and 44, and the second ends the
    // loop.
    if (static_cast<int32_t>(batch.size()) < kBatch) break;
  }
  Publish();
}

// False ends the step (a position jump in live input).
bool CFlightOptimizer::ProcessPoint(const opt::SPoint& point) {
  opt::STables& t = *m_tables;
  // The newest slot is provisional: unless m_newest advances below, the next point overwrites it,
  // as after a step of 30 metres.
  t.points[m_newest] = point;
  const double cosFactor = UpdateRoutes(t.open, t.open, m_newest);
  if (cosFactor == 0) return false;
  const int32_t stepMetres = m_newest > 0 ? t.distances[m_newest - 1] : 0;
  UpdateClosedRoute();
  // Without room for a whole reduction only the newest point is refreshed.
  if (m_newest == 0 || stepMetres > 50) {
    if (m_committed + opt::kMostCommits <= opt::kLastOpenSlot && !Reduce(cosFactor)) return false;
    if (m_newest < opt::kLastOpenSlot) ++m_newest;
  }
  TrackTriangle();
  return true;
}

void CFlightOptimizer::Publish() {
  SOptimizerResults r;
  r.lastTraceTime = m_lastTraceTime;
  std::copy(std::begin(m_tables->open.total), std::end(m_tables->open.total), r.totals);
  std::memcpy(r.routes, m_tables->open.route, sizeof(r.routes));
  r.closedDistance = m_closedDistance;
  r.trianglePerimeter = m_trianglePerimeter;
  r.triangleShape = m_triangleShape;
  std::copy(std::begin(m_triangle), std::end(m_triangle), r.triangle);
  // Taken only for the assignment; the tables were read under m_stepLock, which both callers hold.
  std::lock_guard<std::mutex> guard(m_resultLock);
  m_results = r;
}

SOptimizerResults CFlightOptimizer::GetResults() const {
  std::lock_guard<std::mutex> guard(m_resultLock);
  return m_results;
}

double CFlightOptimizer::GetDistance(int32_t turnPoints) {
  if (turnPoints < 0 || turnPoints >= opt::kLayers) return 0;
  const SOptimizerResults r = GetResults();
  if (r.totals[turnPoints] == 0) return 0;
  const double sum = opt::RouteLength(r.routes[turnPoints], turnPoints);
  int32_t allowance = m_recomputeAllowance.load();
  if (sum > kImplausibleRoute) {
    // A failed exchange reloads allowance, so two callers cannot spend the same one: with one
    // left, a single caller asks for the restart. The sum is returned either way.
    while (allowance > 0 && !m_recomputeAllowance.compare_exchange_weak(allowance, allowance - 1)) {
    }
    if (allowance > 0) SetPendingRestart(-1.0);
  }
  return sum;
}
