#include "programs/mventora/startup/LoadedSettings.h"

#include <algorithm>

#include "config/profile/ProfileHooks.h"
#include "config/settings/Settings.h"
#include "core/screen/ScreenMetrics.h"
#include "core/text/Version.h"
#include "flight/assist/AcroBox.h"
#include "platform/os/system/speaker_volume.h"

namespace {
constexpr int32_t kDefaultTracePoints = 21600;
constexpr double kOldPopupShift = 16384.0;
constexpr int32_t kTallPortrait = 2;

// The default menu's three parts; a tall screen puts the middle one before
// the fourth row instead of after the third.
constexpr uint32_t kMenuHead[] = {29001, 29021, 29022, 29053, 29023, 29024, 29025, 29026, 29027};
constexpr uint32_t kMenuPages[] = {30329, 29054, 30327};
constexpr uint32_t kMenuMiddle[] = {29028, 29029, 29038, 29031, 29033, 29037, 29039};
constexpr uint32_t kMenuTail[] = {29043, 29051, 29030, 30328};

struct SMenuRow {
  const wchar_t* below;  // null: every version
  std::vector<uint32_t> ids;
};

void Append(std::vector<uint32_t>& menu, uint32_t id) {
  if (std::find(menu.begin(), menu.end(), id) == menu.end()) menu.push_back(id);
}

template <size_t N>
void AppendAll(std::vector<uint32_t>& menu, const uint32_t (&ids)[N]) {
  for (uint32_t id : ids) Append(menu, id);
}
}  // namespace

int32_t TraceCapacity(int32_t histSizeSetting) {
  return histSizeSetting >= 0 ? std::min(histSizeSetting, kMaxTracePoints) : kDefaultTracePoints;
}

void NormaliseVarioAutoPopup(double& threshold, bool& useAssistant) {
  if (threshold >= 0) return;
  threshold = std::max(0.0, threshold + kOldPopupShift);
  useAssistant = false;
}

std::vector<uint32_t> UpgradeMenuIds(std::vector<uint32_t> menu, const std::wstring& menuVersion, bool tallPortrait,
                                     const SMenuPrograms& programs) {
  if (menu.empty()) {
    AppendAll(menu, kMenuHead);
    if (tallPortrait) AppendAll(menu, kMenuPages);
    AppendAll(menu, kMenuMiddle);
    if (!tallPortrait) AppendAll(menu, kMenuPages);
    AppendAll(menu, kMenuTail);
  }
  const SMenuRow rows[] = {{L"2.1", {29030, 29031}},
                           {L"2.6", {29033}},
                           {L"2.9", {29037}},
                           {L"3.1", {29038, 29039}},
                           {L"3.2", {30329, 30328, 30327}},
                           {L"4.2", {29043}},
                           {nullptr, programs.bluetoothTool ? std::vector<uint32_t>{29040} : std::vector<uint32_t>{}},
                           {nullptr, programs.wizard ? std::vector<uint32_t>{29042} : std::vector<uint32_t>{}},
                           {L"6.7", {29051}},
                           {nullptr, {29053, 29054}}};
  for (const SMenuRow& row : rows)
    if (!row.below || CompareVersion(menuVersion, row.below, kCompareMajorMinor) < 0)
      for (uint32_t id : row.ids) Append(menu, id);
  return menu;
}

void ApplyLoadedSettings(const SMenuPrograms& programs) {
  auto lock = g_settings->WriteLock();
  CSettings& s = *g_settings;
  NormaliseVarioAutoPopup(s.thermalAssistant.varioAutoPopup, s.thermalAssistant.useTa);
  ApplyAcroSettings(s.acro);
  const bool tall = GetScreenKind() == kTallPortrait;
  const std::vector<uint32_t> before = s.GetMenuIds();
  if (before.empty() && tall) s.system.commandBarScale = 1.9;
  for (uint32_t id : UpgradeMenuIds(before, s.system.menuVersion, tall, programs)) s.AddMenuId(id);
  // The profile's speaker volume is the sound output's from the start.
  if (const int32_t volume = GetSpeakerVolumeSetting(); volume >= 0) plat::SetSpeakerVolume(volume);
}
