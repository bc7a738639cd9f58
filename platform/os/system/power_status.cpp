/*
 * Fills a power status structure from the text files the Linux kernel offers for each power
 * supply. GetSystemPowerStatusEx2 resets the structure, walks the supply folders, lets ReadBattery
 * fill in what each battery reports, and applies the mains state last. Files that are missing or
 * malformed leave their fields at the initial values. The folder to read is shared state behind a
 * mutex; it is copied once per call, so a change made meanwhile affects only later calls.
 */
#include "platform/os/system/power_status.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace plat {
namespace {

constexpr const char* kKernelRoot = "/sys/class/power_supply";

std::mutex g_powerStatusMutex;
std::string g_powerStatusRoot = kKernelRoot;

std::string Root() {
  std::lock_guard lock(g_powerStatusMutex);
  return g_powerStatusRoot;
}

// First line of a file of the supply, empty when it cannot be read.
std::string ReadLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

bool ReadNumber(const std::filesystem::path& file, long long* value) {
  const std::string text = ReadLine(file);
  if (text.empty()) return false;
  try {
    size_t used = 0;
    *value = std::stoll(text, &used);
    // The whole line must be a number: "87" passes, "87%" does not. In that case *value has
    // already been changed, so callers may use it only after true.
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

BYTE ChemistryOf(std::string technology) {
  std::transform(technology.begin(), technology.end(), technology.begin(), [](unsigned char c) { return std::tolower(c); });
  if (technology == "li-ion") return BATTERY_CHEMISTRY_LION;
  if (technology == "li-poly") return BATTERY_CHEMISTRY_LIPOLY;
  if (technology == "nimh") return BATTERY_CHEMISTRY_NIMH;
  if (technology == "nicd") return BATTERY_CHEMISTRY_NICD;
  return BATTERY_CHEMISTRY_UNKNOWN;
}

// The kernel's own level word wins, and the percentage is used only when the word is missing or
// not listed: 5 gives critical, 6 to 33 low, 34 and up high. 0 means nothing is known.
BYTE LevelFlag(const std::string& level, long long percent, bool percentKnown) {
  if (level == "Critical") return BATTERY_FLAG_CRITICAL;
  if (level == "Low") return BATTERY_FLAG_LOW;
  if (level == "Normal" || level == "High" || level == "Full") return BATTERY_FLAG_HIGH;
  if (!percentKnown) return 0;
  return percent <= 5 ? BATTERY_FLAG_CRITICAL : percent <= 33 ? BATTERY_FLAG_LOW : BATTERY_FLAG_HIGH;
}

void ReadBattery(const std::filesystem::path& dir, SYSTEM_POWER_STATUS_EX2& s) {
  long long value = 0;
  const bool percentKnown = ReadNumber(dir / "capacity", &value) && value >= 0 && value <= 100;
  const long long percent = value;
  if (percentKnown) s.BatteryLifePercent = static_cast<BYTE>(percent);
  const std::string status = ReadLine(dir / "status");
  const std::string present = ReadLine(dir / "present");
  if (present == "0") {
    s.BatteryFlag = BATTERY_FLAG_NO_BATTERY;
    return;
  }
  const BYTE level = LevelFlag(ReadLine(dir / "capacity_level"), percent, percentKnown);
  const BYTE charging = status == "Charging" ? BATTERY_FLAG_CHARGING : 0;
  // Level and charging are combined, so a battery at 20 percent on the charger reports low and
  // charging together. With no information at all, the flag keeps its initial value.
  if (level || charging || !status.empty()) s.BatteryFlag = static_cast<BYTE>(level | charging);
  // Charging or full implies outside power. Discharging only replaces an unknown state, so it does
  // not undo what another battery has shown.
  if (status == "Charging" || status == "Full") s.ACLineStatus = AC_LINE_ONLINE;
  else if (status == "Discharging" && s.ACLineStatus == AC_LINE_UNKNOWN) s.ACLineStatus = AC_LINE_OFFLINE;
  if (ReadNumber(dir / "time_to_empty_now", &value) && value > 0) s.BatteryLifeTime = static_cast<DWORD>(value);
  // The kernel reports microvolts and microamperes, so 3850000 becomes 3850 millivolts. The
  // current below may be negative, hence no test for > 0 there.
  if (ReadNumber(dir / "voltage_now", &value) && value > 0) s.BatteryVoltage = static_cast<DWORD>(value / 1000);
  if (ReadNumber(dir / "current_now", &value)) s.BatteryCurrent = static_cast<LONG>(value / 1000);
  s.BatteryChemistry = ChemistryOf(ReadLine(dir / "technology"));
}

}  // namespace

void SetPowerSupplyRoot(const std::string& folder) {
  std::lock_guard lock(g_powerStatusMutex);
  // An empty folder name goes back to the kernel's own location.
  g_powerStatusRoot = folder.empty() ? kKernelRoot : folder;
}

BOOL GetSystemPowerStatusEx2(SYSTEM_POWER_STATUS_EX2* status, DWORD size, BOOL) {
  // The size is checked before anything is written, so a caller's smaller structure is not
  // overrun.
  if (status == nullptr || size < sizeof(SYSTEM_POWER_STATUS_EX2)) return FALSE;
  *status = SYSTEM_POWER_STATUS_EX2{};
  std::error_code error;
  std::filesystem::directory_iterator it(Root(), error);
  if (error) return FALSE;
  // Gathered over the whole walk and applied after it, because directory order is unspecified and
  // a battery read later could otherwise change the line state again.
  bool mains = false;
  bool mainsOnline = false;
  // increment reports through error instead of throwing; if it fails, the walk ends and what was
  // gathered so far is still returned.
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::filesystem::path dir = it->path();
    const std::string type = ReadLine(dir / "type");
    if (type == "Battery") {
      ReadBattery(dir, *status);
    } else if (type == "Mains" || type == "USB") {
      mains = true;
      // One supply that is online is enough, whatever the others say.
      mainsOnline = mainsOnline || ReadLine(dir / "online") == "1";
    }
  }
  // A mains supply says for itself whether it feeds the device.
  if (mains) status->ACLineStatus = mainsOnline ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
  return TRUE;
}

}  // namespace plat
