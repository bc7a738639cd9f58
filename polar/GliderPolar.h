#pragma once
// The glider's performance polar: the coefficients and masses the pilot
// enters, the current MacCready value, bugs and loading, and every
// performance figure derived from them (speed to fly, best glide, netto,
// ballast conversions, climb colours).
//
// Threads: the stored fields are written and recalculated on the UI thread
// only. The derived figures are published as one set under a small lock by
// Recalc; the speed-to-fly, sink and netto calls of the "Reader" thread read
// one published set, so they never see half a recalculation. A caller that
// asks several questions per fix takes Figures() once.
#include <cstdint>
#include <mutex>
#include <string>

#include "core/style/PenBrush.h"
#include "polar/PolarFigures.h"

class CProfileArchive;

class CGliderPolar {
 public:
  static constexpr double kUnset = -16384.0;
  static constexpr size_t kNameLength = 20;
  enum LoadKind : int32_t { kLoadRatio = 0, kWingLoading = 1, kWaterBallast = 2 };
  enum ClimbFillIndex : int32_t { kFillNeg = 0, kFillBelowMc = 1, kFillMc = 2, kFillPos = 3 };

  CGliderPolar();
  virtual ~CGliderPolar();
  CGliderPolar(const CGliderPolar&) = delete;
  CGliderPolar& operator=(const CGliderPolar&) = delete;

  virtual void SetDefaults();
  // Derives the figures from the stored fields; with notify the new speed to
  // fly goes to the registered listener (the audio vario).
  void Recalc(bool notify);
  void CopyFrom(const CGliderPolar& other);

  // The last published set of derived figures.
  CPolarFigures Figures() const;
  CSpeedSink SpeedToFly(double climb, double altitude) const { return Figures().SpeedToFly(climb, altitude); }
  double GetSink(double speed) const { return Figures().Sink(speed); }
  double McForSpeed(double speed, double altitude) const { return Figures().McForSpeed(speed, altitude); }
  double SpeedForGlide(double ratio, double windOffset) const { return Figures().SpeedForGlide(ratio, windOffset); }
  double GetNetto(double airspeed, double vario, double altitude) const {
    return Figures().GetNetto(airspeed, vario, altitude);
  }
  double SpeedForAirMass(double airMass, double altitude) const {
    return Figures().SpeedForAirMass(airMass, altitude);
  }
  double GlideRatioAtSpeedToFly(double headwind, double altitude) const {
    return Figures().GlideRatioAtSpeedToFly(headwind, altitude);
  }
  double SpeedForBestGlideInWind(double headwind, double crosswind) const {
    return Figures().SpeedForBestGlideInWind(headwind, crosswind);
  }
  // Climb and cruise speed for the en-route time figures of that mode.
  void GetEteValues(int32_t mode, double& climb, double& cruiseSpeed) const;

  double GetLoad(int32_t kind) const;
  // Does not recalculate; callers do.
  void SetLoad(double value, int32_t kind);
  double RatioForBallastPercent(double percent) const;
  double BallastPercentForRatio(double ratio) const;
  double GetBallastPercent() const { return BallastPercentForRatio(overload); }
  // Pilot plus co-pilot mass of the polar that counts for the crew (the live
  // settings' one once registered), unset without a pilot mass.
  double GetCrewMass() const;

  const CPenBrush& ClimbFill(double climb, double mc) const;
  const CPenBrush& GetClimbFill(double climb) const { return ClimbFill(climb, mc); }
  plat::COLORREF GetClimbColour(double climb) const { return GetClimbFill(climb).GetBrushColor(); }

  // Profile form: one element with the name as text and the values as
  // attributes, then the four fills under the key followed by their names.
  bool Read(const wchar_t* section, const wchar_t* key, CProfileArchive* archive);
  bool Write(const wchar_t* section, const wchar_t* key, CProfileArchive* archive) const;
  void SetName(const std::wstring& text) { name = text.substr(0, kNameLength); }

  // Stored fields, in their stored order.
  int32_t eteCalc = 0;
  bool eteUseAlt = true;
  std::wstring name;
  int32_t gliderClass = 1;
  double a = 0, b = 0, c = 0;  // sink over speed in units of 100 km/h, as entered
  double wingArea = kUnset;
  double minLoad = 0;
  double minWeight = kUnset;
  double maxWeight = kUnset;
  double empty = kUnset;
  double pilotWeight = 0;
  double copilotWeight = 0;
  double mc = 0;
  double bugs = 0;
  double overload = 1.0;
  double stall = 0;
  CPenBrush climbFills[4];

  // Hooks the flight computer registers at start-up.
  using StfListener = void (*)(double speed);
  static void SetStfListener(StfListener listener);
  struct IEteSource {
    virtual ~IEteSource() = default;
    virtual double MeanThermalClimb() = 0;   // last four thermals
    virtual double RecentCruiseSpeed() = 0;  // from the flight trace
  };
  static void SetEteSource(IEteSource* source);
  // The polar whose pilot and co-pilot masses every polar's loads use.
  static void SetCrewPolar(const CGliderPolar* polar);

 private:
  void Publish(const CPolarFigures& figures);

  mutable std::mutex m_figuresLock;
  CPolarFigures m_figures;
};

// The glider classes in the order of the class list, ended by a row with id -1.
struct ComboTableRow;
extern const ComboTableRow* const g_gliderClassTable;  // kGliderClassRows (GliderClasses.h)
