/*
 * Links the map view's window to the device manager in both directions. Incoming messages are
 * sorted by OnMessage into instrument values, which are fetched and applied as a whole, and
 * presence changes, which become a posted notice. The target goes out as a plain copy, made by
 * TargetOf. The functions that need the device manager fetch it anew and do nothing without one.
 */
#include "mapscreen/view/InstrumentLink.h"

#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/traffic/RadarContainer.h"
#include "input/clock/GpsClock.h"
#include "mapscreen/view/DeviceNotices.h"
#include "input/device/DeviceManager.h"
#include "input/device/DeviceSettings.h"
#include "input/device/InstrumentTarget.h"
#include "waypoints/target/TargetData.h"

namespace {
constexpr int kPresenceKind = 4;
constexpr uint16_t kPresenceSound = 4;
constexpr plat::WPARAM kValuesChanged = 3;
constexpr plat::WPARAM kConnected = 1;
constexpr plat::WPARAM kLost = 2;

void OnValues() {
  CDeviceManager* devices = GetDeviceManager();
  if (!devices) return;
  SDeviceValues values;
  devices->GetValues(values);
  ApplyInstrumentValues(values);
}

void OnPresence(plat::WPARAM state, int slot) {
  CDeviceManager* devices = GetDeviceManager();
  if (!devices || (state != kConnected && state != kLost)) return;
  CRadarContainer& traffic = GetRadarContainer();
  STrafficPresence presence;
  presence.kestra = traffic.IsKestraConnected();
  presence.trx = traffic.IsTrxConnected();
  presence.expiry = traffic.GetSwExpiryDate();
  presence.now = GetGpsTime();
  const SDeviceNotice notice = MakeDeviceNotice(state == kConnected, devices->GetDescription(slot), presence);
  CNotifyQueue* queue = GetNotifyQueue();
  // The queue is checked before the message is created, so no message is allocated that could not
  // be posted.
  if (!queue) return;
  auto* message = new CNotifyMsg(kPresenceKind, notice.priority, notice.displayMs, notice.text, L"");
  if (notice.sound) message->AddSound(kPresenceSound);
  queue->Post(message);
}
}  // namespace

namespace instrument_link {

void Register(plat::HWND view) {
  if (CDeviceManager* devices = GetDeviceManager()) devices->RegisterWindow(view);
}

void Unregister(plat::HWND view) {
  if (CDeviceManager* devices = GetDeviceManager()) devices->UnregisterWindow(view);
}

bool OnMessage(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg == device_msg::kInstrumentValues) {
    // The message counts as handled whatever its wParam, so the view does not pass it on; only the
    // value for changed values causes a read.
    if (wParam == kValuesChanged) OnValues();
    return true;
  }
  if (msg == device_msg::kInstrumentPresence) {
    OnPresence(wParam, static_cast<int>(lParam));
    return true;
  }
  return false;
}

SInstrumentTarget TargetOf(const CTargetDataBase& target) {
  SInstrumentTarget out;
  out.kind = target.kind;
  out.name = target.name;
  out.latitude = target.latitude;
  out.longitude = target.longitude;
  out.elevation = target.elevation;
  out.distance = target.distance;
  out.arrivalAltitude = target.arrivalHeight;
  return out;
}

void SendTarget(const CGpsFix& fix, const CTargetDataBase& target) {
  CDeviceManager* devices = GetDeviceManager();
  // A target of kind none is held back, so clearing the target sends nothing to the instrument.
  if (devices && target.kind != kTargetNone) devices->SendTarget(fix, TargetOf(target));
}

}  // namespace instrument_link
