/*
 * Finds the wave file for a sound id: the name from the settings, or the default beside the
 * program when that is empty. The names are replaced as a whole under a lock, because the Sound
 * thread looks files up while it plays.
 */
#include "flight/sound/SoundFiles.h"

#include <mutex>

#include "platform/os/fs/device_root.h"

namespace {
// The place in this table is the sound id, and the spoken numbers in NotifyMsg.cpp count on it:
// "zero" is 8, "twenty" 28, "hundred" 36. The spellings are those of the files on disk, so
// correcting one here would lose its file.
const wchar_t* const kDefaults[sound::kFileCount] = {
    L"asalarm.wav",   L"aswarning.wav",  L"tpwarning.wav",   L"enteroz.wav",     L"warning.wav",
    L"caution.wav",   L"traffic.wav",    L"oclock.wav",      L"zero.wav",        L"one.wav",
    L"two.wav",       L"three.wav",      L"four.wav",        L"five.wav",        L"six.wav",
    L"seven.wav",     L"eight.wav",      L"nine.wav",        L"ten.wav",         L"eleven.wav",
    L"twelve.wav",    L"thirteen.wav",   L"fourteen.wav",    L"fifteen.wav",     L"sixteen.wav",
    L"seventeen.wav", L"eighteen.wav",   L"nineteen.wav",    L"twenty.wav",      L"thirty.wav",
    L"fourty.wav",    L"fifty.wav",      L"sixty.wav",       L"seventy.wav",     L"eighty.wav",
    L"ninety.wav",    L"hundred.wav",    L"thousand.wav",    L"meters.wav",      L"feet.wav",
    L"kilometers.wav", L"miles.wav",     L"above.wav",       L"below.wav",       L"ahead.wav",
    L"point.wav",     L"decimal.wav",    L"obstacle.wav",    L"task_started.wav", L"airspace.wav",
    L"trafficwarning.wav", L"thermalcenter.wav", L"batterlow.wav", L"newtraffic.wav"};

std::mutex g_lock;
std::vector<std::wstring> g_names;

std::wstring ProgramFolder() {
  const std::wstring program = plat::GetProgramFile();
  const size_t slash = program.rfind(L'\\');
  // Keeps the closing backslash, so a file name can be added directly; without a backslash in the
  // path the root is used.
  return slash == std::wstring::npos ? std::wstring(L"\\") : program.substr(0, slash + 1);
}
}  // namespace

void SetSoundFileSettings(const std::vector<std::wstring>& names) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_names = names;
}

const wchar_t* GetDefaultSoundName(uint16_t id) { return id < sound::kFileCount ? kDefaults[id] : nullptr; }

std::wstring GetSoundFile(uint16_t id) {
  if (id >= sound::kFileCount) return {};
  {
    std::lock_guard<std::mutex> guard(g_lock);
    // The list may be shorter than the id. A configured name is returned as it stands, without the
    // folder.
    if (id < g_names.size() && !g_names[id].empty()) return g_names[id];
  }
  return ProgramFolder() + L"Sounds\\" + kDefaults[id];
}
