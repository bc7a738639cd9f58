#include "input/fix/RefusedValue.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "core/thread/LogFile.h"
#include "core/thread/TickCount.h"

namespace {
constexpr uint32_t kRefusedLogEveryMs = 60000;
// Readers of several ports write: one lock over the ticks of the last lines.
std::mutex g_refusedLock;
std::map<std::wstring, uint32_t> g_refusedTicks;  // by kind of value; 0: none written yet
}  // namespace

void LogRefusedValue(const std::wstring& what, const std::wstring& text) {
  {
    std::lock_guard lock(g_refusedLock);
    uint32_t& last = g_refusedTicks[what];
    uint32_t now = 0;
    const uint32_t since = TicksSince(last, &now);
    if (last != 0 && since < kRefusedLogEveryMs) return;
    last = now ? now : 1;
  }
  LogWrite(L"input: " + text + L": refused");
}
