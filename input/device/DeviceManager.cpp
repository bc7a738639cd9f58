/*
 * Routes sentences and timer steps to the current instrument, or to the occupied slots while none
 * is current; the pilot's changes reach only a current one. The first slot to recognise a sentence
 * becomes current, and a step that reports it absent can bring automatic mode back. Value messages
 * carry no values: the block is filled first, then announced, and receivers can copy it with
 * GetValues. Methods holding the lock call others that take it again, so it must be re-entrant.
 */
#include "input/device/DeviceManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/geo/UnitConverter.h"
#include "input/device/DeviceHooks.h"
#include "input/device/DeviceSettings.h"
#include "input/device/DeviceTable.h"
#include "input/device/DeviceWindows.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/CycleEndRequest.h"

namespace {
std::atomic<CDeviceManager*> g_deviceManagerManager{nullptr};
}  // namespace

// The table is built before this object's members exist, so the instruments' constructors may keep
// the reference but must not call through it.
CDeviceManager::CDeviceManager() : CDeviceManager(CreateInstrumentTable(*this)) {}

CDeviceManager::CDeviceManager(Slots slots) : m_slots(std::move(slots)) {
  const int stored = ReadDeviceSettings().hwIndex;
  // A stored index that names an empty slot or lies outside the table falls back to automatic.
  m_current = IsOccupied(stored) ? stored : kAutomatic;
}

CDeviceManager::~CDeviceManager() {
  CCritSecLock guard(m_lock);
  // Instruments are destroyed while the manager's other members still exist, since some are built
  // with a reference to it.
  for (auto& slot : m_slots) slot.reset();
  m_windows.clear();
}

bool CDeviceManager::IsOccupied(int index) const {
  return index >= 0 && index < kSlotCount && m_slots[static_cast<size_t>(index)] != nullptr;
}

CGpsDevice* CDeviceManager::GetDevice(int index) {
  CCritSecLock guard(m_lock);
  // The pointer outlives the lock; slots are emptied only in the destructor, so it stays valid as
  // long as the manager.
  return IsOccupied(index) ? m_slots[static_cast<size_t>(index)].get() : nullptr;
}

int CDeviceManager::GetCurrentIndex() {
  CCritSecLock guard(m_lock);
  return IsOccupied(m_current) ? m_current : kAutomatic;
}

// Returns the index really in force, which is -1 for an empty slot. Posts no presence message;
// SetCurrent does that.
int CDeviceManager::SetIndex(int index) {
  CCritSecLock guard(m_lock);
  // Without an instrument the line's own order ends the cycle.
  if (index <= 0) RequestCycleEnd(nmea::kUnknown);
  m_current = IsOccupied(index) ? index : kAutomatic;
  return m_current;
}

void CDeviceManager::SetCurrent(int index) {
  CCritSecLock guard(m_lock);
  if (index > 0) Broadcast(device_msg::kInstrumentPresence, 1, index);
  // The loss message names the instrument being left, so it must go out before SetIndex overwrites
  // m_current: leaving slot 19 posts 2 with 19. Slot 0 is neither announced as connected nor as
  // lost when chosen.
  if (index < 0) Broadcast(device_msg::kInstrumentPresence, 2, m_current);
  SetIndex(index);
}

void CDeviceManager::SetAccept(bool accept) {
  CCritSecLock guard(m_lock);
  m_accept = accept;
}

void CDeviceManager::RegisterWindow(plat::HWND window) {
  IDeviceWindows* windows = GetDeviceWindows();
  if (!windows || !windows->IsAlive(window)) return;
  CCritSecLock guard(m_lock);
  // Removing an earlier entry first keeps a window that registers twice from being posted to
  // twice.
  std::erase(m_windows, window);
  m_windows.push_back(window);
}

void CDeviceManager::UnregisterWindow(plat::HWND window) {
  IDeviceWindows* windows = GetDeviceWindows();
  CCritSecLock guard(m_lock);
  for (plat::HWND entry : m_windows) {
    // Only value messages are withdrawn; presence messages already posted stay queued.
    if (entry == window && windows && windows->IsAlive(entry)) windows->DropPosted(entry, device_msg::kInstrumentValues);
  }
  std::erase(m_windows, window);
}

void CDeviceManager::UnregisterAll() {
  CCritSecLock guard(m_lock);
  // A copy, because UnregisterWindow erases from m_windows during the loop.
  const std::vector<plat::HWND> windows = m_windows;
  for (plat::HWND window : windows) UnregisterWindow(window);
}

void CDeviceManager::Broadcast(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  IDeviceWindows* windows = GetDeviceWindows();
  CCritSecLock guard(m_lock);
  // Dead windows are pruned here. Without a window layer the whole list is emptied, which also
  // keeps the loop below from using a null pointer.
  std::erase_if(m_windows, [windows](plat::HWND window) { return !windows || !windows->IsAlive(window); });
  for (plat::HWND window : m_windows) windows->PostUnique(window, message, wParam, lParam);
}

void CDeviceManager::GetValues(SDeviceValues& values) {
  CCritSecLock guard(m_lock);
  // Copied under the lock, so the four values belong together.
  values = m_values;
}

std::wstring CDeviceManager::GetCurrentDescription() {
  CCritSecLock guard(m_lock);
  return GetDescription(m_current);
}

std::wstring CDeviceManager::GetCurrentDriverName() {
  CCritSecLock guard(m_lock);
  return IsOccupied(m_current) ? At(m_current).GetDriverName() : std::wstring();
}

std::wstring CDeviceManager::GetDescription(int index) {
  CCritSecLock guard(m_lock);
  if (!IsOccupied(index)) return {};
  const CGpsDevice& device = At(index);
  return device.GetTypeText() + L" " + device.GetDeviceId();
}

bool CDeviceManager::GetCurrentIdentity(std::wstring& model, std::wstring& serial) {
  CCritSecLock guard(m_lock);
  // On false both output strings are left as they were.
  if (!IsOccupied(m_current)) return false;
  model = At(m_current).GetTypeText();
  serial = At(m_current).GetDeviceId();
  return true;
}

void CDeviceManager::OnSentence(const CNmeaSentence& sentence) {
  CCritSecLock guard(m_lock);
  bool changed = false;
  if (!IsOccupied(m_current)) {
    for (int i = 0; i < kSlotCount; ++i) {
      if (!m_slots[static_cast<size_t>(i)]) continue;
      // Lower slots are asked first and the search ends at the first match, so table order decides
      // between dialects that accept the same sentence.
      if (At(i).ParseSentence(sentence, m_accept, changed)) {
        SetCurrent(i);
        break;
      }
    }
  } else {
    At(m_current).ParseSentence(sentence, m_accept, changed);
  }
  // The slot chosen just above counts as current here, so its first sentence can already publish
  // values. With deviceToPocket off the block keeps its former content.
  if (!changed || !IsOccupied(m_current) || !ReadDeviceSettings().deviceToPocket) return;
  m_values = At(m_current).GetValues();
  Broadcast(device_msg::kInstrumentValues, 3, -16384);
}

void CDeviceManager::Step(int timerId) {
  CCritSecLock guard(m_lock);
  // Runs before the instruments' steps, whether or not one is current.
  m_commands.SendOne(g_activeUnits != nullptr);
  if (!IsOccupied(m_current)) {
    // With no current instrument the results are ignored; only a recognised sentence selects one.
    for (auto& slot : m_slots)
      if (slot) slot->Step(timerId, m_accept);
    return;
  }
  // Automatic mode returns only if the stored index is automatic. An instrument the pilot fixed
  // stays current even while it reports itself absent.
  if (!At(m_current).Step(timerId, m_accept) && ReadDeviceSettings().hwIndex == kAutomatic)
    SetCurrent(kAutomatic);
}

void CDeviceManager::NotifyDevice(int code, uint32_t mask) {
  CCritSecLock guard(m_lock);
  if (code == notify_code::kInFlightValues) {
    // An unset volume leaves the speaker alone instead of silencing it.
    const int32_t volume = ReadSpeakerVolume();
    if (volume != -16384) SetVolume(volume);
  }
  // The volume above is applied without regard to this switch or to a current instrument.
  if (IsOccupied(m_current) && ReadDeviceSettings().pocketToDevice)
    At(m_current).NotifySettings(code, mask);
}

void CDeviceManager::ReadSystemVolume() {
  // Set to unset first, so a failed reading leaves -16384 and not an old level. A reading of 62.4
  // is stored as 62, and 0 is a valid level.
  WriteSpeakerVolume(-16384);
  const double volume = GetDeviceProgramHooks().GetSystemVolume();
  if (volume >= 0) WriteSpeakerVolume(static_cast<int32_t>(std::round(volume)));
}

void CDeviceManager::SetVolume(int32_t percent) { GetDeviceProgramHooks().SetSystemVolume(percent); }

void CDeviceManager::PlaySound(int soundId) {
  CCritSecLock guard(m_lock);
  if (IsOccupied(m_current) && ReadDeviceSettings().devPlaySound) At(m_current).PlaySound(soundId);
}

void CDeviceManager::SendTarget(const CGpsFix& fix, const SInstrumentTarget& target) {
  CCritSecLock guard(m_lock);
  if (IsOccupied(m_current)) At(m_current).SendTarget(fix, target);
}

bool CDeviceManager::QueueInstrumentCommand(std::string_view text) {
  CCritSecLock guard(m_lock);
  return m_commands.Queue(text);
}

int CDeviceManager::GetPendingCommands() {
  CCritSecLock guard(m_lock);
  return m_commands.GetPending();
}

void SetDeviceManager(CDeviceManager* manager) { g_deviceManagerManager.store(manager); }
CDeviceManager* GetDeviceManager() { return g_deviceManagerManager.load(); }

int GetCurrentInstrumentSlot() {
  CDeviceManager* manager = GetDeviceManager();
  return manager ? manager->GetCurrentIndex() : -1;
}
