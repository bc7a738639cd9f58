#pragma once
// "Upload" / "Download last flight": one recorder through its driver library.
// Without a task it downloads every flight of the recorder's newest date into
// the flights folder, newest first; with a task it declares the task with the
// pilot's data. Every library call runs on the "Dev" worker; the dialog and
// the worker meet in the job slot, and the worker's results and the driver's
// progress come back as posted messages (never sent: the dialog may wait for
// a cancel without a deadlock).
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "drivers/host/jobs/DevJobSink.h"
#include "drivers/host/jobs/DevJobSlot.h"
#include "drivers/host/DeviceDllList.h"
#include "drivers/host/flights/FlightTally.h"
#include "platform/ui/message/msgmap.h"

class CDeviceDll;
class CDevJobThread;
class CDeviceFlightQueue;
class CNamedTask;

class CDeviceTransferDlg : public CVtxDialog, public IDevJobSink {
 public:
  static constexpr int kPortrait = 272;
  static constexpr int kLandscape = 10067;
  static constexpr int kTall = 11067;

  // task: the task to declare (borrowed), null to download the last flight.
  // ports: the machine's serial ports the libraries can open ("COM5:").
  CDeviceTransferDlg(CWnd* parent, CNamedTask* task, std::vector<SDeviceDllEntry> drivers, CDllCache* cache,
                     std::vector<std::wstring> ports);
  ~CDeviceTransferDlg() override;
  // What the device line says when there is no library at all (where they were looked for).
  void SetNoDriverText(const std::wstring& text) { m_noDriverText = text; }

  bool OnInitDialogBody() override;
  void OnOK() override;

  bool HasTarget() override;
  void PostJobDone(int result, int job) override;
  void PostProgress(int percent, int code) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  bool Declaring() const { return m_task != nullptr; }
  void DeviceChanged();
  void OpenRequest(bool onlyChanged);
  void StartJob(int job, const std::wstring& request);
  void JobDone(int result, int job);
  void Connected();
  void FlightDone();
  void DownloadNext();
  void DeclarationDone(int job);
  void ShowFirmware(bool shown);
  void UpdateFirmware();
  void ShowError(int result);
  void SetStatus(const std::wstring& text);
  void SetProgress(int percent);
  void ClearDeviceLines();
  void Shutdown();

  CNamedTask* m_task;
  std::vector<SDeviceDllEntry> m_drivers;
  std::wstring m_noDriverText;
  CDllCache* m_cache;
  std::vector<std::wstring> m_ports;
  std::unique_ptr<CDeviceDll> m_dll;
  CDevJobSlot m_slot;
  std::unique_ptr<CDevJobThread> m_worker;
  std::unique_ptr<CDeviceFlightQueue> m_flights;
  CFlightTally m_tally;
  std::wstring m_currentFlight;
  std::atomic<plat::HWND> m_target{nullptr};
  std::wstring m_lastInterface;
  std::wstring m_crew, m_glider;
  bool m_down = false;
};

void RegisterDeviceTransferTemplates();
