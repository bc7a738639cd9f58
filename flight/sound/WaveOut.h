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
};

// The device's audio output through SDL, or a silent output that keeps the
// same pace when there is no audio device (a server, CI).
std::unique_ptr<CWaveOut> OpenWaveOut();
// Discards the samples at the device's pace.
std::unique_ptr<CWaveOut> MakeNullWaveOut();
