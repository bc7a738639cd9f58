#pragma once
// The "Dev" worker: every call into the driver library that talks to the
// recorder runs here, one job of the slot at a time. Between jobs it keeps
// the connection alive and opens the device again when it was lost.
#include <functional>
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
  // Told, on the worker, of each flight file a download wrote. Set before Start.
  void SetFlightWritten(std::function<void(const std::wstring& path)> written) { m_flightWritten = std::move(written); }

 private:
  void KeepAlive();
  void OpenDevice(const std::wstring& request);
  // A lost connection is opened again with the last open text; false (and
  // the failure told) when that does not work.
  bool Reconnect(int job);
  void DataJob(int job, const std::wstring& request);
  void FlashJob(const std::wstring& request);
  int Call(int job, const std::wstring& request);
  void Done(int result, int ran, int next);

  CDevJobSlot& m_slot;
  CDeviceDll& m_device;
  IDevJobSink& m_sink;
  std::wstring m_openText;  // worker thread only
  std::function<void(const std::wstring&)> m_flightWritten;
};

// The progress callback registered with the library: it tells the sink
// and answers -11 while the slot holds a cancel. The owner of the worker sets
// the slot and sink it serves while it runs (null: none). One owner at a time.
int DevJobProgressCallback(int percent, int code, int code2);
void SetDevJobProgressTarget(CDevJobSlot* slot, IDevJobSink* sink);
