/*
 * A ring buffer whose read and write indices are equal when it is empty.
 */
#include "input/device/CommandQueue.h"

#include <cstring>

#include "core/thread/TickCount.h"
#include "input/device/InstrumentOutput.h"

bool CInstrumentCommandQueue::Queue(std::string_view text) {
  // One entry stays unused to tell full from empty, so nine commands can wait: write 9 with read 0
  // is full.
  const int next = (m_write + 1) % kEntries;
  if (next == m_read || text.size() >= kTextLength) return false;
  std::memcpy(m_texts[m_write], text.data(), text.size());
  m_texts[m_write][text.size()] = 0;
  m_write = next;
  return true;
}

void CInstrumentCommandQueue::SendOne(bool haveUnits) {
  if (m_read == m_write) return;
  uint32_t now = 0;
  if (m_sentOnce && TicksSince(m_lastSentTick, &now) < kPaceMs) return;
  if (!m_sentOnce) TicksSince(0, &now);
  const char* text = m_texts[m_read];
  m_read = (m_read + 1) % kEntries;
  // Already removed, but the pace stamp stays untouched.
  if (!haveUnits) return;
  SendInstrumentText(text);
  m_lastSentTick = now;
  m_sentOnce = true;
}
