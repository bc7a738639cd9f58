#include "programs/mventora/SampleLineWait.h"

#include <chrono>
#include <thread>

#include "input/feeder/NmeaFeeder.h"
#include "input/reader/ReaderThread.h"
#include "platform/os/thread/sync.h"

void CSampleLineWait::Wait(const CNmeaFeeder& feeder, const CReaderThread* reader) {
  if (!reader) return;
  const uint64_t sent = feeder.GetStats().bytesSent;
  const uint32_t start = plat::GetTickCount();
  // The Reader has no signal for its worked-off count: a short poll, as
  // a second of the sample is hundreds of bytes worked off in well under one.
  for (uint64_t done; (done = reader->GetWorkedOffBytes()) + m_lost < sent;) {
    if (plat::GetTickCount() - start >= kGiveUpMs) {
      m_lost = sent - done;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
