/*
 * Publishes the services object through an atomic pointer that is never null.
 */
#include "input/reader/ReaderServices.h"

#include <atomic>

#include "input/fix/GpsFix.h"

bool CReaderServices::ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) {
  // Tested by name so the reader's synthetic fixes, marked kLastFix, are accepted.
  const bool accepted = fix.quality > fix::kBad || fix.quality == fix::kLastFix;
  if (accepted) previous = fix;
  return accepted;
}

namespace {
CReaderServices g_readerServicesDefault;
std::atomic<CReaderServices*> g_readerServicesServices{&g_readerServicesDefault};
}  // namespace

// Null restores the default; a given object is not owned and must outlive its use.
void SetReaderServices(CReaderServices* services) { g_readerServicesServices = services ? services : &g_readerServicesDefault; }

CReaderServices& GetReaderServices() { return *g_readerServicesServices.load(); }
