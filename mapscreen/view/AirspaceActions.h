#pragma once
// What the map screen does to the airspace warnings: the warning state of the
// warned airspace the notification box shows, and its three buttons. The
// airspace module implements it over the warning pass's enumeration and
// start-up registers it. The box holds a reference to the airspace, so an
// item a data reload dropped is still a valid object; the actions find it in
// the current enumeration each time and do nothing when it is no longer there.
#include <cstdint>

class CItfBase;

class IAirspaceActions {
 public:
  virtual ~IAirspaceActions() = default;
  // The airspace's warning is already silenced.
  virtual bool IsSilenced(CItfBase* airspace) = 0;
  // The warning paused for seconds, or until the local midnight with kToday.
  virtual void Pause(int index, CItfBase* airspace, int64_t seconds) = 0;
  // Silenced when it is not yet (true); else acknowledged without a pause.
  virtual bool MuteOrAcknowledge(int index, CItfBase* airspace) = 0;
  // The warned airspace itself, referenced (the caller releases it); null when it is gone.
  virtual CItfBase* Find(int index, CItfBase* airspace) = 0;
  static constexpr int64_t kToday = 0x7FFFFFFE;
};

void SetAirspaceActions(IAirspaceActions* actions);
IAirspaceActions* GetAirspaceActions();
