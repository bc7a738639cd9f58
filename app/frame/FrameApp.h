#pragma once
// What the main frame needs of the application object and of the subsystems
// the program builds above app/: the worker threads, the exit sequence, the
// change bits, notices and the timer jobs of the notification queue, devices,
// Bluetooth and the companion link. The program hands one to the frame; tests
// a fake. No call may wait for a worker thread (the frame runs on the UI
// thread) but HoldMapRendering, which waits for one render at most.
#include <cstdint>
#include <string>

#include "app/ui/shell/UiHost.h"
#include "platform/os/types.h"

class CFrameApp {
 public:
  virtual ~CFrameApp() = default;

  // Another program came to the front / the frame is back.
  virtual void PauseWorkerThreads() = 0;
  // False while resuming is held (the settings sheet is open).
  virtual bool ResumeWorkerThreads(int32_t arg) = 0;
  // Returns the previous hold.
  virtual bool SetResumeHold(bool hold) = 0;
  // Keeps the map thread out of its renders (after the one in progress), so
  // the settings sheet may change the pages it draws; false lets it go on.
  virtual void HoldMapRendering(bool hold) { (void)hold; }

  // The exit dialog of the kind (1 exit, 2 save settings, 3 switch profile,
  // 4 wizard, 5 firmware update, 6 device check); true when confirmed. The
  // application then closes the frame or saves, as the kind says.
  virtual bool ConfirmExit(int32_t kind) = 0;
  // The frame closes: save what a confirmed exit asked for.
  virtual void SaveAll() = 0;

  // A command that a dialog of the program serves (menus, about box,
  // keyboard); false when none does. parameter: the command's (0x469).
  virtual bool RunDialogCommand(int32_t id, int32_t parameter) {
    (void)id;
    (void)parameter;
    return false;
  }

  // The file tools menu for a flight file, sent by a dialog (statistics: the
  // menu offers "Statistics"); non-zero when the sender is to close.
  virtual plat::LRESULT RunFileTools(plat::HWND sender, const std::wstring& path, bool statistics) {
    (void)sender;
    (void)path;
    (void)statistics;
    return 0;
  }

  // The device manager's current instrument slot, -1 without one.
  virtual int32_t CurrentInstrument() { return -1; }
  // The settings sheet closed with OK: the instruments hear of the changed pages.
  virtual void SettingsApplied(uint32_t bits) { (void)bits; }

  // A change of settings or data, announced by its change bits.
  virtual void ApplyChanges(uint32_t bits) = 0;
  // The "Map" thread still has some of these change bits to act on.
  virtual bool MapChangesPending(uint32_t bits) {
    (void)bits;
    return false;
  }

  virtual void QueueNotice(const UiNotice& notice) = 0;
  // The kind of the notification on show; 0 when none.
  virtual int32_t ShownNoticeKind() { return 0; }
  // MacCready or the speaker volume changed: the instruments are told.
  virtual void InFlightValuesChanged() {}
  // The pilot pressed the event button: the flight log marks it.
  virtual void MarkPilotEvent() {}
  // A note for the flight log's next fix (the pilot's finish: "USERFINISH").
  virtual void QueueLoggerNote(const std::wstring& note) { (void)note; }

  // The timer jobs of others, each tick of the 100 ms timer: the first before
  // the frame's own (background loaders, font purge, the "Target" watchdog),
  // the second after them (notification queue, traffic, devices, Bluetooth,
  // companion link).
  virtual void TimerJobsFirst(plat::UINT_PTR timerId) { (void)timerId; }
  // Nothing the timer serves is going on (no receiver data): the frame may
  // beat once a second until something is.
  virtual bool MayIdle() { return false; }
  virtual void TimerJobsLast(plat::UINT_PTR timerId) { (void)timerId; }
};
