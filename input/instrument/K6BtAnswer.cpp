#include "input/instrument/K6BtAnswer.h"

#include <atomic>

#include "platform/sync.h"

namespace {
std::atomic<uint32_t> g_answerTick{0};
}

void MarkK6BtAnswer() {
  const uint32_t now = plat::GetTickCount();
  g_answerTick.store(now ? now : 1);
}

uint32_t GetK6BtAnswerTick() { return g_answerTick.load(); }
