#pragma once
// The traffic alarm as the pilot sees and hears it: "Traffic 2 o'clock" with
// the distances, and the spoken words.
#include <memory>

#include "input/instrument/TrafficSink.h"

class CNotifyMsg;
struct STrafficSettings;

namespace traffic {
// 1..12 from a relative bearing in degrees; 0 without a bearing.
int ClockPosition(double bearing);
// The notice, or null when none is due (alarm type not reported, an advisory
// with "RadarInfo" off).
std::unique_ptr<CNotifyMsg> MakeTrafficNotice(const STrafficNotice& notice, const STrafficSettings& settings);
}  // namespace traffic
