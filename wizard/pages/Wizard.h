#pragma once
// The wizard: the chain of full-screen pages inside the main frame, the
// driver library the pilot chose, the job slot and the "Dev" worker. The
// pages run one at a time on the UI thread; the worker reaches the shown page
// only by posting messages to its window.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "drivers/host/DeviceDll.h"
#include "platform/os/types.h"
#include "drivers/host/jobs/DevJobSink.h"
#include "drivers/host/jobs/DevJobSlot.h"

class CActiveTask;
class CDevJobThread;
class CNamedTask;
class CRteContainerBase;
class CWpContainerBase;
class CDeviceDllList;
class CWizardPage;
class CWnd;
struct CWizardSettings;
struct CFlightRow;

class CWizard : public IDevJobSink {
 public:
  CWizard(CWnd* frame, CWizardSettings& settings, CDeviceDllList& drivers);
  ~CWizard() override;
  CWizard(const CWizard&) = delete;
  CWizard& operator=(const CWizard&) = delete;

  // Frees existing pages and makes the six pages.
  virtual void CreatePages();
  // Starts the worker, runs the pages, pauses the worker: the last page's result.
  virtual int Run();
  // 1 when no page ran, 2 when the frame went away.
  int RunPages();
  CWizardPage* GetCurrentPage() const;
  CWizardPage* GetPage(int index) const;
  // The next checked action after the current one, 0 when none is left.
  int NextAction() const;
  static int PageForAction(int action);
  int GetCurrentAction() const { return m_currentAction; }
  void SetCurrentAction(int action) { m_currentAction = action; }

  // A different job or request cancels the running one first.
  void StartJob(int job, const std::wstring& request);
  // Cancels the running job, keeping the UI's messages going while the
  // worker finishes its library call; false when it did not in time.
  bool CancelJob();
  int GetJob() const { return m_slot.GetJob(); }

  // The frame closes: the shown page's loop ends.
  void FrameClosing();
  // A library is one device per process: someone else about to load one
  // first has the wizard let go of its own; afterwards the connection page's
  // choice is loaded and opened again.
  void SuspendDevice();
  void ResumeDevice();
  // The pages are made again from their templates (in another language),
  // the shown page first: it ends as with Next and is shown again.
  void Restart();

  CDeviceDll& Device() { return m_device; }
  CDeviceDllList& Drivers() { return m_drivers; }
  CWizardSettings& Settings() { return m_settings; }
  CWnd* Frame() const { return m_frame; }
  // The rows of the flight list the pilot selected, in list order.
  const std::vector<CFlightRow>& SelectedFlights() const;
  void SetSelectedFlights(std::vector<CFlightRow> rows);

  // The one task of the declaration pages; as the task point editor takes it.
  CNamedTask& Task();
  CActiveTask& EditedTask() { return *m_task; }
  // What an upload sends: the waypoint file the pilot chose, with its routes,
  // in the device object's own containers, which its upload jobs send. The
  // UI thread fills them only while no job runs; a waypoint job of the
  // worker then reads (or a download replaces) them.
  CWpContainerBase& UploadWaypoints() { return m_device.Waypoints(); }

  // IDevJobSink: the worker's posts to the shown page.
  bool HasTarget() override;
  void PostJobDone(int result, int job) override;
  void PostProgress(int percent, int code) override;
  void PostRetry(int tryNumber, int tries) override;

 protected:
  void FreePages();
  void FreePageWindows();
  void AddPage(std::unique_ptr<CWizardPage> page);

 private:
  void ShowPage(CWizardPage* page, CWizardPage* previous);
  int Decide(CWizardPage& page);

  CWnd* m_frame;
  CWizardSettings& m_settings;
  CDeviceDllList& m_drivers;
  std::vector<std::unique_ptr<CWizardPage>> m_pages;
  int m_current = 0;
  int m_currentAction = 0;
  bool m_frameGone = false;
  bool m_restart = false;
  CDeviceDll m_device;
  CDevJobSlot m_slot;
  std::unique_ptr<CDevJobThread> m_worker;
  std::atomic<plat::HWND> m_target{nullptr};  // the shown page's window; set by the UI thread
  std::unique_ptr<std::vector<CFlightRow>> m_selected;
  std::unique_ptr<CActiveTask> m_task;
};
