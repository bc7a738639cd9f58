#pragma once
// The flight distance optimiser: follows the flown trace, reduced on the fly
// to at most 500 points, and keeps the longest routes with 0 to 5 turn points,
// the longest route back to the launch and the largest triangle.
//
// Threads: one thread steps it (Step, Reset, ReadState take the step lock,
// which guards the working tables). Results are published after every step as
// one snapshot under the result lock; readers copy it. The pending restart
// time and the recompute allowance are atomics, written from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "igc/optimizer/OptimizerTables.h"

class CFlightTrace;
class CGpsFix;
class CRecoveryFields;
class CStateArchive;

// What the optimiser reads of the flight beyond the trace.
struct SOptimizerFlight {
  bool hasLaunch = false;
  double launchLongitude = opt::kUnset, launchLatitude = opt::kUnset;
  double takeOffTime = opt::kUnset;
  double landingTime = opt::kUnset;  // the last flying time while in the air
};

class COptimizerContext {
 public:
  virtual ~COptimizerContext() = default;
  // The flight statistics' launch position and times.
  virtual SOptimizerFlight GetFlight() const;
  // System/OptLegs: the turn points of the closed route.
  virtual int32_t GetOptLegs() const;
  // Position jumps end a step only in live input; the program reads receivers only.
  virtual bool IsLiveInput() const { return true; }
  virtual uint32_t GetTicks() const;
};

struct SOptimizerResults {
  double lastTraceTime = -1.0;
  int32_t totals[opt::kLayers] = {};
  opt::SPoint routes[opt::kLayers][opt::kLayers + 1] = {};
  double closedDistance = opt::kUnset;  // m
  double trianglePerimeter = 0;          // m
  double triangleShape = 0;              // area over the longest side squared
  opt::SPoint triangle[3] = {};
};

class CFlightOptimizer {
 public:
  static constexpr double kNoRestart = opt::kUnset;
  static constexpr uint32_t kStepBudgetMs = 100;
  static constexpr const wchar_t* kStateFileName = L"mqv_fltopt.rcv";

  CFlightOptimizer(const CFlightTrace& trace, const COptimizerContext& context);
  ~CFlightOptimizer();
  CFlightOptimizer(const CFlightOptimizer&) = delete;
  CFlightOptimizer& operator=(const CFlightOptimizer&) = delete;

  void Reset();
  // New trace points for at most 100 ms of ticks.
  void Step();
  // From any thread: the next step starts over after this time (-1.0: from
  // the start of the trace; kNoRestart cancels).
  void SetPendingRestart(double time) { m_pendingRestart.store(time); }
  double GetPendingRestart() const { return m_pendingRestart.load(); }

  // Exact length of the best open route with that many turn points (0 to 5).
  // An implausible length (over 5,000 km) restarts the optimiser, three times at most.
  double GetDistance(int32_t turnPoints);
  // The best triangle's perimeter less its closing gap, or -16384.
  double GetTriangleClosingDistance(const CGpsFix& fix) const;
  SOptimizerResults GetResults() const;
  double GetLastTraceTime() const { return GetResults().lastTraceTime; }

  // The best triangle (prefix "-T", "-0".."-2", PNT3 again as "-0", "-L")
  // and the best route with that many turn points (prefix + the number) as
  // IGC C records, dated now: one "label:record" line each, CR LF ended.
  // Empty while there is no such triangle or route.
  std::wstring FormatTriangleRecords(const std::wstring& prefix) const;
  std::wstring FormatRouteRecords(const std::wstring& prefix, int32_t turnPoints) const;

  bool WriteState(CStateArchive& archive);
  bool ReadState(CStateArchive& archive);

  // Inspection for tests and the benchmark.
  int32_t GetCommittedIndex() const { return m_committed; }
  int32_t GetPointIndex() const { return m_newest; }
  opt::SPoint GetStoredPoint(int32_t index) const { return m_tables->points[index]; }

 private:
  void ResetLocked();
  bool ProcessPoint(const opt::SPoint& point);
  double UpdateRoutes(const opt::SRouteTable& history, opt::SRouteTable& table, int32_t n);
  void UpdateClosedRoute();
  double UpdateLaunchColumn(int32_t n);
  bool Reduce(double cosFactor);
  bool Commit(const opt::SPoint& point);
  void TrackTriangle();
  void Publish();
  void Fields(CRecoveryFields& io, int32_t& newest, int32_t& committed);

  const CFlightTrace& m_trace;
  const COptimizerContext& m_context;
  std::mutex m_stepLock;
  std::unique_ptr<opt::STables> m_tables;
  double m_lastTraceTime = -1.0;
  int32_t m_commitLimit = 250;
  double m_wideTolerance = 0, m_narrowTolerance = 0;  // rad
  int32_t m_newest = 0, m_committed = 0;
  double m_closedDistance = opt::kUnset;
  double m_trianglePerimeter = 0, m_triangleShape = 0;
  opt::SPoint m_triangle[3] = {};
  opt::SLengthMemo m_closedLegs, m_trianglePairs;
  opt::SLaunchColumn m_launchColumn;
  // Read once a step: a fast replay's step takes hundreds of points, each
  // would take the flight statistics' lock and the settings' again.
  SOptimizerFlight m_stepFlight;
  int32_t m_stepLegs = 0;

  std::atomic<int32_t> m_recomputeAllowance{3};
  std::atomic<double> m_pendingRestart{kNoRestart};
  mutable std::mutex m_resultLock;
  SOptimizerResults m_results;
};

// The program's one optimiser over the program's trace and flight statistics.
CFlightOptimizer& GetFlightOptimizer();
