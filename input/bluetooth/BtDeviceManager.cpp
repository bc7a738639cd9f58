/*
 * Keeps the device list and a count of radio users, and switches the radio when the first user
 * comes or the last one goes. A switch holds m_switchLock from the wait to the end, while m_lock
 * is taken just for short looks at the shared fields, so the list stays usable during the seconds
 * a switch may take. Where both locks are needed, m_switchLock comes first; the reverse order
 * could deadlock. The end of the file holds the program-wide manager pointer.
 */
#include "input/bluetooth/BtDeviceManager.h"

#include <atomic>
#include <cwchar>

#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr uint32_t kPauseStepMs = 50;
}

// Starts as if the last switch were 3001 ms ago, so the first one need not wait; unsigned
// wrap-around does no harm to the difference.
CBtDeviceManager::CBtDeviceManager() : m_lastSwitchTick(plat::GetTickCount() - kSwitchPauseMs - 1) {}
CBtDeviceManager::~CBtDeviceManager() { RemoveAllDevices(); }

void CBtDeviceManager::Pause(uint32_t ms) { plat::Sleep(ms); }

void CBtDeviceManager::WaitForSwitchPause() {
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (TicksSince(m_lastSwitchTick) >= kSwitchPauseMs) return;
    }
    // Sleeps with m_lock released, so other threads can go on using the list and the count.
    Pause(kPauseStepMs);
  }
}

bool CBtDeviceManager::AcquireRadio() {
  {
    // While the radio is in use a new user is just counted, without waiting for m_switchLock.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_radioUsers > 0) {
      ++m_radioUsers;
      return true;
    }
  }
  std::lock_guard<std::mutex> switching(m_switchLock);
  {
    // Another thread may have switched it on meanwhile.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_radioUsers > 0) {
      ++m_radioUsers;
      return true;
    }
  }
  WaitForSwitchPause();
  const bool on = RadioOn();
  std::lock_guard<std::mutex> guard(m_lock);
  // The tick is set after a failed switch too, so the next attempt also waits out the pause. The
  // user is counted only on success.
  m_lastSwitchTick = plat::GetTickCount();
  if (on) ++m_radioUsers;
  return on;
}

bool CBtDeviceManager::ReleaseRadio() {
  std::lock_guard<std::mutex> switching(m_switchLock);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_radioUsers < 1) return false;
    // Lowered first: a user arriving now waits for the switch and turns it on again.
    if (--m_radioUsers > 0) return true;
  }
  // m_switchLock stays held through this delay, so a new AcquireRadio waits until the radio is
  // off.
  Pause(kOffDelayMs);
  WaitForSwitchPause();
  const bool off = RadioOff();
  std::lock_guard<std::mutex> guard(m_lock);
  m_lastSwitchTick = plat::GetTickCount();
  return off;
}

int CBtDeviceManager::GetRadioUsers() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_radioUsers;
}

std::wstring CBtDeviceManager::MakePortKey(const std::wstring& portName) {
  // "COM1:" gives "VCP_COM1"; a name without a colon is taken whole.
  return L"VCP_" + portName.substr(0, portName.find(L':'));
}

std::wstring CBtDeviceManager::GetDisplayName(const SBtDevice& device) {
  return device.name.empty() ? FormatBtAddress(device.addressLow, device.addressHigh) : device.name;
}

int CBtDeviceManager::FindLocked(uint32_t low, uint16_t high) const {
  for (size_t i = 0; i < m_devices.size(); ++i)
    if (m_devices[i].addressLow == low && m_devices[i].addressHigh == high) return static_cast<int>(i);
  return -1;
}

int CBtDeviceManager::FindDevice(uint32_t low, uint16_t high) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return FindLocked(low, high);
}

int CBtDeviceManager::AddDevice(const SBtDevice& device, uint32_t flags) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Search and insertion share one lock, so two threads cannot add the same address twice.
  // FindDevice would lock m_lock again and hang.
  const int index = FindLocked(device.addressLow, device.addressHigh);
  if (index < 0) {
    m_devices.push_back(device);
    m_devices.back().flags = flags;
    return static_cast<int>(m_devices.size()) - 1;
  }
  SBtDevice& known = m_devices[static_cast<size_t>(index)];
  known.flags |= flags;
  if (known.name.empty()) known.name = device.name;
  return index;
}

void CBtDeviceManager::RemoveAllDevices() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_devices.clear();
}

int CBtDeviceManager::GetDeviceCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<int>(m_devices.size());
}

bool CBtDeviceManager::GetDevice(int index, SBtDevice& out) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index >= static_cast<int>(m_devices.size())) return false;
  out = m_devices[static_cast<size_t>(index)];
  return true;
}

std::wstring FormatBtAddress(uint32_t low, uint16_t high) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%04x%08x", static_cast<unsigned>(high), static_cast<unsigned>(low));
  return text;
}

void ParseBtAddress(const std::wstring& text, uint32_t& low, uint16_t& high) {
  // "aabbccddeeff" splits at 12 - 8 = 4 into high 0xaabb and low 0xccddeeff. Text of eight
  // characters or fewer has no high part.
  const size_t split = text.size() > 8 ? text.size() - 8 : 0;
  unsigned long value = 0;
  low = std::swscanf(text.c_str() + split, L"%lX", &value) == 1 ? static_cast<uint32_t>(value) : 0;
  const std::wstring head = text.substr(0, split);
  high = !head.empty() && std::swscanf(head.c_str(), L"%lX", &value) == 1 ? static_cast<uint16_t>(value) : 0;
}

namespace {
CBtDeviceManager g_base;
std::atomic<CBtDeviceManager*> g_manager{&g_base};
}  // namespace

// The manager is not owned: it must outlive its use here, and null brings back the base.
void SetBtDeviceManager(CBtDeviceManager* manager) { g_manager = manager ? manager : &g_base; }
CBtDeviceManager& GetBtDeviceManager() { return *g_manager.load(); }
