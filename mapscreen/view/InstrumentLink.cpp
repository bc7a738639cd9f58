#include "mapscreen/view/InstrumentLink.h"

#include "flight/notify/NotifyQueue.h"
#include "input/device/DeviceManager.h"
#include "input/device/DeviceSettings.h"
#include "input/device/InstrumentTarget.h"
#include "waypoints/target/TargetData.h"

namespace {
constexpr int kPresenceKind = 4;
constexpr uint32_t kPresenceMs = 5000;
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
  const std::wstring device = devices->GetDescription(slot);
  if (device.empty()) return;
  PostNotification(kPresenceKind, 0, kPresenceMs, device + (state == kConnected ? L" connected!" : L" disconnected!"));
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
  if (devices && target.kind != kTargetNone) devices->SendTarget(fix, TargetOf(target));
}

}  // namespace instrument_link
