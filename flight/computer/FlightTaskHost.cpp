/*
 * Answers the task navigator's questions from the shared notification queue, statistics and trace,
 * keeping nothing itself. Trace points are decoded and copied, so the navigator does not handle
 * the packed form.
 */
#include "flight/computer/FlightTaskHost.h"

#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"

namespace {
constexpr double kHoldSeconds = 300.0;
}  // namespace

bool CFlightTaskHost::HasNotifyQueue() { return GetNotifyQueue() != nullptr; }

void CFlightTaskHost::Notify(const STaskNotice& notice) {
  CNotifyQueue* queue = GetNotifyQueue();
  // Without a queue the notice is dropped silently; HasNotifyQueue lets the caller ask beforehand.
  if (!queue) return;
  CNotifyMsg* message = new CNotifyMsg(notice.kind, notify::kInformation, notice.displayMs, notice.title, notice.body);
  if (!message) return;
  for (uint16_t sound : notice.sounds) message->AddSound(sound);
  queue->Post(message);
}

bool CFlightTaskHost::IsBeforeFlight() {
  const SFltStatValues v = GetFltStat().Snapshot();
  // Both conditions must hold: with no soaring start, a duration of 299 s is still before the
  // flight and 300 s is not.
  return v.soaringStart == SFltStatValues::kUnset && v.flightDuration < kHoldSeconds;
}

int32_t CFlightTaskHost::GetTraceCount() { return GetFlightTrace().GetCount(); }

bool CFlightTaskHost::GetTracePoint(int32_t index, STaskTracePoint& out) {
  const CFlightTrace& trace = GetFlightTrace();
  TracePoint p;
  // On a negative or refused index, out is left untouched.
  if (index < 0 || !trace.GetPoint(index, p)) return false;
  out.time = p.time;
  out.longitude = trace::DecodeFloat(p.longitude);
  out.latitude = trace::DecodeFloat(p.latitude);
  out.altitude = trace.GetAltitude(index);
  out.energyAltitude = trace::DecodeFloat(p.energyAltitude);
  out.circlingTime = p.circlingTime;
  out.circlingGain = p.circlingGain;
  out.flying = (p.flags & 0x0001) != 0;
  return true;
}

int32_t CFlightTaskHost::FindTraceByTime(double t) { return GetFlightTrace().FindByTime(t); }
