/*
 * Records when the adapter last answered and passes each answer on as a sign of presence.
 */
#include "input/instrument/K6BtAnswer.h"

#include <atomic>

#include "core/io/K6BtProtocol.h"
#include "input/port/KbtPort.h"
#include "platform/os/thread/sync.h"

namespace {
std::atomic<uint32_t> g_answerTick{0};
}

void MarkK6BtAnswer() {
  const uint32_t now = plat::GetTickCount();
  // A tick of 0 is stored as 1, since 0 means no answer.
  g_answerTick.store(now ? now : 1);
  GetK6BtPresence().MarkSign();
}

uint32_t GetK6BtAnswerTick() { return g_answerTick.load(); }
