#include "flight/sound/WaveOut.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "flight/sound/VarioTone.h"
#include "platform/path_map.h"
#include "platform/text.h"

namespace {
// 200 ms of audio queued at most, as twenty 10 ms buffers would hold.
constexpr uint32_t kQueuedBytes = CVarioTone::kSampleRate * 2 / 5;

class CNullWaveOut : public CWaveOut {
 public:
  void Write(const int16_t*, int count) override {
    m_due += std::chrono::microseconds(int64_t{count} * 1000000 / CVarioTone::kSampleRate);
    const auto now = std::chrono::steady_clock::now();
    if (m_due < now - std::chrono::milliseconds(200)) m_due = now;
    if (m_due > now + std::chrono::milliseconds(200)) std::this_thread::sleep_until(m_due - std::chrono::milliseconds(200));
  }

 private:
  std::chrono::steady_clock::time_point m_due = std::chrono::steady_clock::now();
};

class CSdlWaveOut : public CWaveOut {
 public:
  explicit CSdlWaveOut(SDL_AudioDeviceID device) : m_device(device) { SDL_PauseAudioDevice(m_device, 0); }
  ~CSdlWaveOut() override {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void Write(const int16_t* samples, int count) override {
    while (SDL_GetQueuedAudioSize(m_device) > kQueuedBytes) SDL_Delay(2);
    SDL_QueueAudio(m_device, samples, static_cast<Uint32>(count * 2));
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
    if (ok && build > 0) {
      std::string buffer(static_cast<size_t>(length) * cvt.len_mult, '\0');
      std::memcpy(buffer.data(), data, length);
      cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
      cvt.len = static_cast<int>(length);
      ok = SDL_ConvertAudio(&cvt) == 0 && SDL_QueueAudio(m_device, cvt.buf, static_cast<Uint32>(cvt.len_cvt)) == 0;
    } else if (ok) {
      ok = SDL_QueueAudio(m_device, data, length) == 0;
    }
    SDL_FreeWAV(data);
    Drain();
    return ok;
  }

 private:
  SDL_AudioDeviceID m_device;
};
}  // namespace

std::unique_ptr<CWaveOut> MakeNullWaveOut() { return std::make_unique<CNullWaveOut>(); }

std::unique_ptr<CWaveOut> OpenWaveOut() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return MakeNullWaveOut();
  SDL_AudioSpec want{}, have{};
  want.freq = CVarioTone::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 256;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return MakeNullWaveOut();
  }
  return std::make_unique<CSdlWaveOut>(device);
}
