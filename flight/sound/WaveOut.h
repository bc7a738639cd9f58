#pragma once
// Where the Sound thread's samples go (22050 Hz, 16-bit, mono). Write blocks
// while the device's queue is full, so the device paces the thread.
#include <cstdint>
#include <memory>
#include <string>

class CWaveOut {
 public:
  virtual ~CWaveOut() = default;
  virtual void Write(const int16_t* samples, int count) = 0;
  // Until everything written has played.
  virtual void Drain() {}
  // Plays a sound file (a device path) to its end; false when it cannot.
  virtual bool PlayFile(const std::wstring& path) { return false; }
  // False for the stand-in used when there is no audio device: nothing sounds.
  virtual bool HasDevice() const { return true; }
};

// The device's audio output through SDL or, when there is no audio device (a
// server, CI), a silent output; then says once, on the error stream and in
// the log, that sound is off. Defined in the library flight_sound_device
// (flight/sound/device/), which links the audio stack.
std::unique_ptr<CWaveOut> OpenWaveOut();
// Discards the samples at the device's pace; HasDevice is false.
std::unique_ptr<CWaveOut> MakeNullWaveOut();
