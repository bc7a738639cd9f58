#include "input/fix/RefusedValue.h"

#include <atomic>
#include <cstdint>

#include "core/thread/LogFile.h"
#include "core/thread/TickCount.h"

namespace {
constexpr uint32_t kEveryMs = 60000;
std::atomic<uint32_t> g_lastTick{0};  // 0: none written yet
}  // namespace

void LogRefusedValue(const std::wstring& text) {
  uint32_t now = 0;
  const uint32_t last = g_lastTick.load(), since = TicksSince(last, &now);
  if (last != 0 && since < kEveryMs) return;
  g_lastTick = now ? now : 1;
  LogWrite(L"input: " + text + L": refused");
}
