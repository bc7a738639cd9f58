#include "input/reader/ReaderServices.h"

#include <atomic>

#include "input/fix/GpsFix.h"

bool CReaderServices::ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) {
  const bool accepted = fix.quality > fix::kBad || fix.quality == fix::kLastFix;
  if (accepted) previous = fix;
  return accepted;
}

namespace {
CReaderServices g_default;
std::atomic<CReaderServices*> g_services{&g_default};
}  // namespace

void SetReaderServices(CReaderServices* services) { g_services = services ? services : &g_default; }

CReaderServices& GetReaderServices() { return *g_services.load(); }
