/*
 * Holds a glider's stored polar fields and publishes the figures computed from them. Recalc feeds
 * the coefficients, overload, bugs and mc to ComputePolarFigures and swaps the result in under a
 * mutex, so an edited field reaches readers of Figures only after Recalc. The listener, the
 * en-route source and the crew polar are shared by all polars through atomics, so one polar's
 * loads may use another's crew masses. kUnset marks a missing value and has to be tested before
 * arithmetic.
 */
#include "polar/GliderPolar.h"

#include <atomic>
#include <cmath>

#include "core/style/ComboTableRow.h"
#include "polar/GliderClasses.h"
#include "platform/os/types.h"

namespace {
std::atomic<CGliderPolar::StfListener> g_stfListener{nullptr};
std::atomic<CGliderPolar::IEteSource*> g_eteSource{nullptr};
std::atomic<const CGliderPolar*> g_crewPolar{nullptr};

constexpr double kDefaultBallastRange = 150.0;  // kg, without both masses
constexpr double kMinOverload = 0.8;
constexpr double kMaxOverload = 3.0;

bool IsSet(double value) { return value != CGliderPolar::kUnset; }

// Red sits in the lowest byte: (255, 192, 0) gives 0x00C0FF.
plat::COLORREF Rgb(int r, int g, int b) {
  return static_cast<plat::COLORREF>(r | (g << 8) | (b << 16));
}
}  // namespace

const ComboTableRow* const g_gliderClassTable = kGliderClassRows;

CGliderPolar::CGliderPolar() { SetDefaults(); }

// Withdraws this polar as crew polar only if it is the registered one; another polar's
// registration stays. GetCrewMass then falls back to the polar it is called on.
CGliderPolar::~CGliderPolar() {
  const CGliderPolar* self = this;
  g_crewPolar.compare_exchange_strong(self, nullptr);
}

// The constructor calls this too, and at that point a derived class's override does not run.
void CGliderPolar::SetDefaults() {
  eteCalc = 0;
  eteUseAlt = true;
  name = L"Default";
  gliderClass = 1;
  a = 1.94;
  b = -2.9;
  c = 1.69;
  wingArea = kUnset;
  minLoad = 30.0;
  minWeight = kUnset;
  maxWeight = kUnset;
  empty = kUnset;
  pilotWeight = 80.0;
  copilotWeight = 0.0;
  mc = 0.0;
  bugs = 0.0;
  overload = 1.0;
  stall = 20.0;
  const plat::COLORREF fills[4] = {Rgb(128, 128, 128), Rgb(0, 0, 255), Rgb(255, 192, 0), Rgb(255, 0, 0)};
  for (int i = 0; i < 4; ++i) {
    climbFills[i] = CPenBrush();
    climbFills[i].SetPenColor(0);
    climbFills[i].SetBrushColor(fills[i]);
  }
  Publish(CPolarFigures());
  Recalc(false);
}

void CGliderPolar::Recalc(bool notify) {
  const CPolarFigures figures = ComputePolarFigures(a, b, c, overload, bugs, mc);
  Publish(figures);
  // Loaded once, so the null test and the call see the same pointer even if the listener is
  // changed meanwhile.
  const StfListener listener = g_stfListener.load();
  if (notify && listener) listener(figures.stf.speed);
}

void CGliderPolar::Publish(const CPolarFigures& figures) {
  std::lock_guard<std::mutex> lock(m_figuresLock);
  m_figures = figures;
}

CPolarFigures CGliderPolar::Figures() const {
  std::lock_guard<std::mutex> lock(m_figuresLock);
  return m_figures;
}

void CGliderPolar::CopyFrom(const CGliderPolar& other) {
  if (&other == this) return;
  eteCalc = other.eteCalc;
  eteUseAlt = other.eteUseAlt;
  name = other.name;
  gliderClass = other.gliderClass;
  a = other.a;
  b = other.b;
  c = other.c;
  wingArea = other.wingArea;
  minLoad = other.minLoad;
  minWeight = other.minWeight;
  maxWeight = other.maxWeight;
  empty = other.empty;
  pilotWeight = other.pilotWeight;
  copilotWeight = other.copilotWeight;
  mc = other.mc;
  bugs = other.bugs;
  overload = other.overload;
  stall = other.stall;
  for (int i = 0; i < 4; ++i) climbFills[i] = other.climbFills[i];
  // Takes over the published figures without recalculating or notifying. Figures returns a copy
  // and releases the other polar's lock before Publish takes this one's, so the two locks are
  // never held together.
  Publish(other.Figures());
}

// Mode 0 takes both values from the published figures; mode 1 pairs the source's climb with the
// speed to fly for it; mode 3 pairs mc with the source's cruise speed; other modes take both from
// the source. Whatever needs a source is kUnset when none is registered.
void CGliderPolar::GetEteValues(int32_t mode, double& climb, double& cruiseSpeed) const {
  const CPolarFigures figures = Figures();
  IEteSource* source = g_eteSource.load();
  const bool fromMc = mode == 0 || mode == 3;
  climb = fromMc ? figures.mc : (source ? source->MeanThermalClimb() : kUnset);
  if (mode == 0) {
    cruiseSpeed = figures.stf.speed;
  } else if (mode == 1) {
    cruiseSpeed = IsSet(climb) ? figures.SpeedToFly(climb, kUnset).speed : kUnset;
  } else {
    cruiseSpeed = source ? source->RecentCruiseSpeed() : kUnset;
  }
}

// A missing co-pilot mass counts as 0, but a missing pilot mass makes the whole sum unset.
double CGliderPolar::GetCrewMass() const {
  const CGliderPolar* crew = g_crewPolar.load();
  if (!crew) crew = this;
  if (!IsSet(crew->pilotWeight)) return kUnset;
  return crew->pilotWeight + (IsSet(crew->copilotWeight) ? crew->copilotWeight : 0.0);
}

double CGliderPolar::GetLoad(int32_t kind) const {
  switch (kind) {
    case kLoadRatio:
      return overload;
    case kWingLoading:
      return minLoad > 0 ? overload * minLoad : kUnset;
    case kWaterBallast: {
      const double crew = GetCrewMass();
      if (!IsSet(empty) || !IsSet(minWeight) || !IsSet(crew)) return kUnset;
      // Reference mass times ratio, less the empty glider and crew: 1.2 * 350 - 240 - 80 gives 100
      // kg of water.
      return std::fmax(0.0, overload * minWeight - empty - crew);
    }
    default:
      return kUnset;
  }
}

// Inverse of GetLoad: each kind is turned into overload, the one stored value. A kind whose
// reference values are missing leaves overload as it was, apart from the limits below.
void CGliderPolar::SetLoad(double value, int32_t kind) {
  const double crew = GetCrewMass();
  const bool massesSet = IsSet(empty) && IsSet(minWeight) && IsSet(crew);
  if (kind == kLoadRatio) {
    overload = value;
  } else if (kind == kWingLoading && minLoad > 0) {
    overload = value / minLoad;
  } else if (kind == kWaterBallast && massesSet) {
    overload = (empty + crew + value) / minWeight;
  }
  // Water cannot be negative: with 350 kg reference, 240 empty and 80 crew, a ratio of 0.9 means
  // 315 kg, so it is raised to 320 / 350, about 0.914. The fixed limits come last and have the
  // final word.
  if (massesSet && overload * minWeight - empty - crew < 0) overload = (empty + crew) / minWeight;
  overload = std::fmin(kMaxOverload, std::fmax(kMinOverload, overload));
}

// Percent of the span between reference and maximum mass: 350 and 500 kg at 50 percent give 425 /
// 350, about 1.214.
double CGliderPolar::RatioForBallastPercent(double percent) const {
  if (!IsSet(minWeight)) return 1.0;
  const double range = IsSet(maxWeight) ? maxWeight - minWeight : kDefaultBallastRange;
  return (range * percent / 100.0 + minWeight) / minWeight;
}

double CGliderPolar::BallastPercentForRatio(double ratio) const {
  if (!IsSet(ratio)) return kUnset;
  if (!IsSet(minWeight)) return 0.0;
  const double range = IsSet(maxWeight) ? maxWeight - minWeight : kDefaultBallastRange;
  // A span of 1 kg or less counts as no ballast range, which also avoids dividing by zero.
  if (std::fabs(range) <= 1.0) return 0.0;
  return (ratio - 1.0) * minWeight * 100.0 / range;
}

// Upper bounds belong to the lower band: with mc 2.0, a climb of 1.5 is below mc, 1.8 is at mc and
// 2.1 is above. With mc at 0.5 or less the below-mc band vanishes, because climbs up to 0 are
// taken first.
const CPenBrush& CGliderPolar::ClimbFill(double climb, double mcValue) const {
  if (climb <= 0) return climbFills[kFillNeg];
  const double m = IsSet(mcValue) ? mcValue : 2.5;
  if (climb <= m - 0.5) return climbFills[kFillBelowMc];
  if (climb <= m) return climbFills[kFillMc];
  return climbFills[kFillPos];
}

void CGliderPolar::SetStfListener(StfListener listener) { g_stfListener.store(listener); }
void CGliderPolar::SetEteSource(IEteSource* source) { g_eteSource.store(source); }
void CGliderPolar::SetCrewPolar(const CGliderPolar* polar) { g_crewPolar.store(polar); }
