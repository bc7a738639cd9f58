/*
 * Builds a message and turns numbers into the sound ids that speak them. AddSpokenAltitude and
 * AddSpokenDistance pick the unit, AddSpoken rounds, and AddSpokenNumber splits the result into
 * word ids appended to the message's list. The unit factors are shared by the whole program;
 * changing them leaves the ids of messages already built as they are.
 */
#include "flight/notify/NotifyMsg.h"

#include "core/objects/ItfBase.h"

#include <atomic>
#include <cmath>

#include "core/text/NumberText.h"

namespace {
std::atomic<double> g_altitudeFactor{1.0};
std::atomic<double> g_distanceFactor{0.001};

constexpr uint16_t kZero = 8, kTwenty = 28, kHundred = 36, kThousand = 37;
constexpr uint16_t kMeters = 38, kFeet = 39, kKilometers = 40, kMiles = 41;
}  // namespace

void SetSpokenUnitFactors(double altitudeFactor, double distanceFactor) {
  g_altitudeFactor = altitudeFactor;
  g_distanceFactor = distanceFactor;
}

CNotifyMsg::CNotifyMsg(int kind_, int priority_, uint32_t displayMs_, const std::wstring& title_,
                       const std::wstring& body_, int titleSize_, int bodySize_, int extra_, CItfBase* related_)
    : kind(kind_), priority(priority_), displayMs(displayMs_), title(title_), body(body_), titleSize(titleSize_),
      bodySize(bodySize_), extra(extra_), related(related_) {
  // The destructor gives this reference back, so code that replaces related must move the
  // reference with it.
  ItfSafeAddRef(related);
}

CNotifyMsg::~CNotifyMsg() { ItfSafeRelease(related); }

// Appends ids from the largest part to the smallest; 1205 gives 9, 37, 10, 36, 13. A negative n
// adds nothing.
void CNotifyMsg::AddSpokenNumber(int n) {
  if (n < 0) return;
  if (n == 0) {
    AddSound(kZero);
    return;
  }
  if (n >= 1000) {
    AddSpokenNumber(n / 1000);
    AddSound(kThousand);
    n %= 1000;
  }
  if (n >= 100) {
    AddSound(static_cast<uint16_t>(n / 100 + kZero));
    AddSound(kHundred);
    n %= 100;
  }
  if (n >= 20) {
    // Tens start at 20, hence the 2 taken off: 45 gives 4 + 28 - 2 = 30, then 5 + 8 = 13.
    AddSound(static_cast<uint16_t>(n / 10 + kTwenty - 2));
    n %= 10;
  }
  if (n != 0) AddSound(static_cast<uint16_t>(n + kZero));
}

void CNotifyMsg::AddSpoken(double metres, int step, bool withUnit, double factor, bool metric, uint16_t metricId,
                           uint16_t otherId) {
  // This test is on the metres before conversion; a value that rounds to 0 here adds neither
  // number nor unit.
  if (step <= 0 || RoundHalfAway(metres / step) * step == 0) return;
  // Rounding to the step comes after conversion: 1234 m with factor 1 and step 50 is 24.68 steps,
  // so 25 * 50 = 1250 is spoken.
  AddSpokenNumber(static_cast<int>(RoundHalfAway(metres * factor / step)) * step);
  if (withUnit) AddSound(metric ? metricId : otherId);
}

void CNotifyMsg::AddSpokenAltitude(double metres, int step, bool withUnit) {
  // Read once, so that the number and its unit word come from the same factor even if the units
  // change meanwhile.
  const double factor = g_altitudeFactor;
  AddSpoken(metres, step, withUnit, factor, std::fabs(factor - 1.0) < 1e-8, kMeters, kFeet);
}

void CNotifyMsg::AddSpokenDistance(double metres, int step, bool withUnit) {
  const double factor = g_distanceFactor;
  AddSpoken(metres, step, withUnit, factor, std::fabs(factor - 0.001) < 1e-8, kKilometers, kMiles);
}
