// The sound card's output through SDL: a library of its own, so that the
// flight engine and whatever links it need no audio stack.
#include <SDL.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/thread/LogFile.h"
#include "flight/sound/VarioTone.h"
#include "flight/sound/WaveOut.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/system/speaker_volume.h"
#include "platform/os/text/text.h"

namespace {
// 200 ms of audio queued at most, as twenty 10 ms buffers would hold.
constexpr uint32_t kQueuedBytes = CVarioTone::kSampleRate * 2 / 5;

class CSdlWaveOut : public CWaveOut {
 public:
  explicit CSdlWaveOut(SDL_AudioDeviceID device) : m_device(device) { SDL_PauseAudioDevice(m_device, 0); }
  ~CSdlWaveOut() override {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void Write(const int16_t* samples, int count) override {
    while (SDL_GetQueuedAudioSize(m_device) > kQueuedBytes) SDL_Delay(2);
    m_scaled.assign(samples, samples + count);
    plat::ScaleToSpeakerVolume(m_scaled.data(), count);
    SDL_QueueAudio(m_device, m_scaled.data(), static_cast<Uint32>(count * 2));
  }
  void Drain() override {
    while (SDL_GetQueuedAudioSize(m_device) > 0) SDL_Delay(2);
  }
  bool PlayFile(const std::wstring& path) override {
    std::string host;
    if (plat::MapDevicePath(path, host) != 0) return false;
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(host.c_str(), &format, &data, &length)) return false;
    SDL_AudioCVT cvt{};
    const int build = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 1,
                                        CVarioTone::kSampleRate);
    bool ok = build >= 0;
    // Whole 16-bit samples, so that the speaker volume can scale them.
    std::vector<int16_t> buffer((static_cast<size_t>(length) * (build > 0 ? cvt.len_mult : 1) + 1) / 2);
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    Uint32 bytes = length;
    if (ok && build > 0) {
      cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
      cvt.len = static_cast<int>(length);
      ok = SDL_ConvertAudio(&cvt) == 0;
      bytes = static_cast<Uint32>(cvt.len_cvt);
    }
    if (ok) {
      plat::ScaleToSpeakerVolume(buffer.data(), static_cast<int>(bytes / 2));
      ok = SDL_QueueAudio(m_device, buffer.data(), bytes) == 0;
    }
    Drain();
    return ok;
  }

 private:
  SDL_AudioDeviceID m_device;
  std::vector<int16_t> m_scaled;
};

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

// A sound card, a sound server, or a driver the user chose.
bool AudioDeviceLikely() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    const std::string folder = runtime;
    if (Exists(folder + "/pulse/native") || Exists(folder + "/pipewire-0")) return true;
  }
  DIR* dir = opendir("/dev/snd");
  if (!dir) return false;
  bool pcm = false;
  while (const dirent* entry = readdir(dir)) pcm = pcm || std::strncmp(entry->d_name, "pcm", 3) == 0;
  closedir(dir);
  return pcm;
}

std::unique_ptr<CWaveOut> SoundOff(const std::string& reason) {
  const std::wstring text = L"no audio device (" + plat::Utf8ToWide(reason) + L"): sound is off";
  std::fprintf(stderr, "%s\n", plat::WideToUtf8(text).c_str());
  LogWrite(text);
  return MakeNullWaveOut();
}
}  // namespace

std::unique_ptr<CWaveOut> OpenWaveOut() {
  // Asked first, so that a machine without sound does not get the sound
  // system's own complaints at every start.
  if (!AudioDeviceLikely()) return SoundOff("no sound card or sound server found");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SoundOff(SDL_GetError());
  SDL_AudioSpec want{}, have{};
  want.freq = CVarioTone::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 256;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::unique_ptr<CWaveOut> off = SoundOff(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return off;
  }
  return std::make_unique<CSdlWaveOut>(device);
}
