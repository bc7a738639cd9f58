#pragma once
// Plain-text instrument commands waiting to be sent, one per manager step and
// at least 50 ms apart: ten entries of at most 19 characters; a command
// queued while all ten wait is dropped. Guarded by the manager's lock.
#include <cstdint>
#include <string_view>

class CInstrumentCommandQueue {
 public:
  static constexpr int kEntries = 10;
  static constexpr int kTextLength = 20;  // the terminating zero included
  static constexpr uint32_t kPaceMs = 50;

  // False when the queue is full or the text too long.
  bool Queue(std::string_view text);
  // Sends the oldest entry when the pace allows; without units it is dropped unsent.
  void SendOne(bool haveUnits);
  int GetPending() const { return (m_write - m_read + kEntries) % kEntries; }

 private:
  char m_texts[kEntries][kTextLength] = {};
  int m_write = 0;
  int m_read = 0;
  uint32_t m_lastSentTick = 0;
  bool m_sentOnce = false;
};
