#pragma once
// The "Dev" worker: every call into the driver library that talks to the
// recorder runs here, one job of the slot at a time. Between jobs it keeps
// the connection alive and opens the device again when it was lost.
#include <string>

#include "core/thread/WorkerThread.h"

class CDeviceDll;
class CDevJobSlot;
class IDevJobSink;

class CDevJobThread : public CWorkerThread {
 public:
  static constexpr uint32_t kStepMs = 200;

  CDevJobThread(CDevJobSlot& slot, CDeviceDll& device, IDevJobSink& sink);
  ~CDevJobThread() override;

  bool Init(uint32_t) override { return true; }
  void Step() override;

  // One job step without the pause (the thread's step is this and the pause).
  void RunJob();

 private:
  void KeepAlive();
  void OpenDevice(const std::wstring& request);
  // A lost connection is opened again with the last open text; false (and
  // the failure told) when that does not work.
  bool Reconnect(int job);
  void DataJob(int job, const std::wstring& request);
  int Call(int job, const std::wstring& request);
  void Done(int result, int ran, int next);

  CDevJobSlot& m_slot;
  CDeviceDll& m_device;
  IDevJobSink& m_sink;
  std::wstring m_openText;  // worker thread only
};

// The progress callback registered with the library: it tells the shown page
// and answers -11 while the slot holds a cancel. The wizard sets the slot and
// sink it serves while it runs (null: no wizard).
int WizardProgressCallback(int percent, int code, int code2);
void SetWizardProgressTarget(CDevJobSlot* slot, IDevJobSink* sink);
