#include "drivers/host/jobs/DevJobThread.h"

#include <atomic>

#include "core/lists/KeyValueList.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/host/DeviceDll.h"
#include "drivers/host/jobs/DevJobSink.h"
#include "drivers/host/jobs/DevJobSlot.h"
#include "drivers/host/jobs/DevJobs.h"

namespace {

// Set by the UI thread before the wizard registers the callback with a
// library and cleared after its worker stopped; read by whatever thread the
// library reports progress from.
std::atomic<CDevJobSlot*> g_slot{nullptr};
std::atomic<IDevJobSink*> g_sink{nullptr};

}  // namespace

void SetDevJobProgressTarget(CDevJobSlot* slot, IDevJobSink* sink) {
  g_sink = sink;
  g_slot = slot;
}

int DevJobProgressCallback(int percent, int code, int code2) {
  CDevJobSlot* slot = g_slot.load();
  IDevJobSink* sink = g_sink.load();
  if (!slot || !sink) return 0;
  if (code == kProgressRetry) {
    if (sink->HasTarget()) sink->PostRetry(percent, code2);
  } else if (code != kProgressTryFailed && sink->HasTarget()) {
    sink->PostProgress(percent, code);
  }
  return slot->GetJob() == kJobCancel ? kDrvCancelled : 0;
}

CDevJobThread::CDevJobThread(CDevJobSlot& slot, CDeviceDll& device, IDevJobSink& sink)
    : CWorkerThread(L"Dev", 0, 3), m_slot(slot), m_device(device), m_sink(sink) {}

CDevJobThread::~CDevJobThread() { Stop(); }

void CDevJobThread::Step() {
  if (!IsPaused()) RunJob();
  m_slot.WaitForChange(kStepMs);
  m_slot.AnswerCancel();
}

void CDevJobThread::RunJob() {
  // An idle slot leaves the library alone: the UI loads another one only
  // while nothing runs, and the slot's lock orders the two.
  const CDevJobSlot::SJob job = m_slot.Take();
  if (job.number <= kJobCancel || !m_device.IsLoaded()) return;
  switch (job.number) {
    case kJobKeepAlive: KeepAlive(); break;
    case kJobOpen: OpenDevice(job.request); break;
    case kJobFlightList:
    case kJobFlight:
    case kJobDeleteFlights:
    case kJobWriteDecl:
    case kJobReadDecl:
    case kJobWriteWaypoints:
    case kJobReadWaypoints:
    case kJobWriteRoutes:
    case kJobReadRoutes: DataJob(job.number, job.request); break;
    case kJobReset: Done(m_device.Reset(), kJobReset, kJobIdle); break;
    case kJobShutDown: Done(m_device.ShutDown(), kJobShutDown, kJobIdle); break;
    case kJobFlash: FlashJob(job.request); break;
    default: break;
  }
}

// The page learns of a cancelled job as of the cancel job; the slot is free
// before the page hears of the end.
void CDevJobThread::Done(int result, int ran, int next) {
  const int shown = m_slot.GetJob() == kJobCancel ? kJobCancel : ran;
  m_slot.Finish(ran, next);
  if (m_sink.HasTarget()) m_sink.PostJobDone(result, shown);
}

// A cancel during the status call ends the job idle: the library is the
// UI's again, and only an open the slot holds is made.
void CDevJobThread::KeepAlive() {
  if (m_device.GetStatus() == 0) return;
  if (m_slot.Finish(kJobKeepAlive, kJobOpen) && m_slot.GetJob() == kJobOpen) OpenDevice(m_openText);
}

// A failed open stays the job and is tried again at the next step, each try
// told to the page.
void CDevJobThread::OpenDevice(const std::wstring& request) {
  m_openText = request;
  int rc = m_device.Open(request);
  if (rc == 0) rc = m_device.ReadInfo();
  if (m_sink.HasTarget()) m_sink.PostJobDone(rc, kJobOpen);
  if (rc == 0) m_slot.Finish(kJobOpen, kJobKeepAlive);
}

// The library opens the port itself for its loader: the connection is closed first.
void CDevJobThread::FlashJob(const std::wstring& request) {
  m_device.Close();
  const CKeyValueList pairs(request.c_str());
  Done(m_device.Flash(pairs.Get(L"file", L""), pairs.Get(L"port", L"")), kJobFlash, kJobIdle);
}

bool CDevJobThread::Reconnect(int job) {
  if (m_device.GetStatus() == 0) return true;
  int rc = m_openText.empty() ? kDrvNotConnected : m_device.Open(m_openText);
  if (rc == 0) return true;
  // The pilot is told rather than left waiting on a recorder that is gone.
  Done(rc, job, kJobIdle);
  return false;
}

void CDevJobThread::DataJob(int job, const std::wstring& request) {
  if (!Reconnect(job)) return;
  const int rc = Call(job, request);
  // A flight cut off is kept as it came, with its mark: copied like a whole one.
  if (job == kJobFlight && (rc == kDrvOk || rc == kDrvFlightCutOff)) {
    const std::wstring file = CKeyValueList(request.c_str()).Get(L"file", L"");
    if (!file.empty() && m_flightWritten) m_flightWritten(file);
  }
  Done(rc, job, kJobIdle);
}

int CDevJobThread::Call(int job, const std::wstring& request) {
  switch (job) {
    case kJobFlightList: return m_device.ReadFlightList();
    case kJobFlight: return m_device.ReadFlight(request);
    case kJobDeleteFlights: return m_device.ReadFlight(L"del_all_flights");
    // An empty declaration would clear the recorder's one: never sent.
    case kJobWriteDecl: return request.empty() ? kDrvBadText : m_device.WriteDecl(request);
    case kJobReadDecl: return m_device.ReadDecl();
    // From the device object's containers, which the page filled before.
    case kJobWriteWaypoints: return m_device.WriteWaypoints();
    case kJobReadWaypoints: return m_device.ReadWaypointText(false);
    case kJobWriteRoutes: return m_device.WriteRoutes();
    case kJobReadRoutes: return m_device.ReadWaypointText(true);
    default: return kDrvNotProvided;
  }
}
