/*
 * Holds two tables of small jobs, one for the main frame's timer and one for the moment after the
 * threads have started. RunAll calls a table's jobs one after another on the caller's thread, so a
 * slow job delays those after it. The span getters expose the same tables that are run, so a check
 * sees the real order.
 */
#include "programs/mventora/timer/FrameTimerJobs.h"

#include "core/screen/FontDeleteList.h"
#include "core/thread/ActivityStamp.h"
#include "core/thread/WorkerThread.h"
#include "drivers/host/DeviceDllList.h"
#include "programs/mventora/application/VtxApp.h"

namespace {

void SuperviseDriverDiscovery() { GetDeviceDllList().SuperviseBackgroundInit(); }

void WatchTargetThread() {
  // The worker may not exist, in which case this beat skips it.
  if (CWorkerThread* target = GetApp().GetWorker(CVtxApp::Worker::kTarget)) target->Watchdog(kTargetWatchdogMs);
}

const SProgramJob kFrameTimerJobsFirst[] = {
    {L"driver discovery", SuperviseDriverDiscovery},
    {L"font purge", PurgeFontDeleteList},
    {L"Target watchdog", WatchTargetThread},
};

// The instrument input treats the first seconds after the start as lively.
const SProgramJob kAfterThreadsStarted[] = {
    {L"activity stamp", MarkActivityStamp},
};

void RunAll(std::span<const SProgramJob> jobs) {
  for (const SProgramJob& job : jobs) job.run();
}

}  // namespace

std::span<const SProgramJob> FrameTimerJobsFirst() { return kFrameTimerJobsFirst; }
void RunFrameTimerJobsFirst() { RunAll(kFrameTimerJobsFirst); }

std::span<const SProgramJob> AfterThreadsStartedJobs() { return kAfterThreadsStarted; }
void RunAfterThreadsStarted() { RunAll(kAfterThreadsStarted); }
