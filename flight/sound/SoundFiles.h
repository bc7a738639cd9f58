#pragma once
// The sound files of the notification sound ids 0 to 53, one setting each
// ("System"/"SoundAsAlarm" ...). An empty setting means the default file in
// the "Sounds" folder beside the program.
#include <cstdint>
#include <string>
#include <vector>

namespace sound {
inline constexpr int kFileCount = 54;
}

// The settings' names; fewer than kFileCount entries leave the rest empty.
void SetSoundFileSettings(const std::vector<std::wstring>& names);
// The file of an id as the settings give it, the default in its place when
// empty; empty for ids without a file.
std::wstring GetSoundFile(uint16_t id);
const wchar_t* GetDefaultSoundName(uint16_t id);
