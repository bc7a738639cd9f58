#pragma once
// What the main frame gets of this program: the application object's pause,
// resume and hold, the change bits, notices through the notification queue,
// its tick (with the notices said on the console), the instruments told of a
// new MacCready, the pilot event in the flight log, and the lines of the
// receiver for the status pane, the exit dialog and the dialogs of the frame's commands.
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/frame/FrameApp.h"
#include "app/frame/StatusLines.h"
#include "input/reader/FixListener.h"
#include "programs/mventora/application/SleepInhibitor.h"

class CNotifyQueue;
class CFlightLogger;

// A notice as one console line: "Title: body", or "Title! body" when the
// title ends a sentence.
std::wstring NoticeText(const std::wstring& title, const std::wstring& body);

class CProgramFrameApp : public CFrameApp {
 public:
  CProgramFrameApp(CNotifyQueue& queue, CFlightLogger* logger) : m_queue(queue), m_logger(logger) {}

  void PauseWorkerThreads() override;
  bool ResumeWorkerThreads(int32_t arg) override;
  bool SetResumeHold(bool hold) override;
  void HoldMapRendering(bool hold) override;
  // The exit dialog; a confirmed exit closes the frame (after choosing the
  // program to start, for the kinds that start one), "Save settings" saves at once.
  bool ConfirmExit(int32_t kind) override;
  // What the confirmed exit asked to save (the run's end finishes the rest).
  void SaveAll() override;
  bool RunDialogCommand(int32_t id, int32_t parameter) override;
  plat::LRESULT RunFileTools(plat::HWND sender, const std::wstring& path, bool statistics) override;
  void ApplyChanges(uint32_t bits) override;
  int32_t CurrentInstrument() override;
  void SettingsApplied(uint32_t bits) override;
  void QueueNotice(const UiNotice& notice) override;
  int32_t ShownNoticeKind() override;
  void InFlightValuesChanged() override;
  void MarkPilotEvent() override;
  void QueueLoggerNote(const std::wstring& note) override;
  void TimerJobsFirst(plat::UINT_PTR timerId) override;
  void TimerJobsLast(plat::UINT_PTR timerId) override;
  bool MayIdle() override;

 private:
  void SayNewNotices();
  // "PreventSleep" while a flight is logged: the desktop's idle inhibitor held.
  void KeepAwakeInFlight();
  CNotifyQueue& m_queue;
  CFlightLogger* m_logger;
  CSleepInhibitor m_sleep;  // the UI thread's own
  // A notice is the same while its kind and title stay: a posting renewed or
  // a countdown's new body is not told again; a warning's new body is.
  struct SShown {
    int kind;
    int priority;
    std::wstring title;
    std::wstring text;
    bool operator==(const SShown& other) const { return kind == other.kind && title == other.title; }
  };
  std::vector<SShown> m_said;  // the UI thread's own
};

// On the "Reader" thread: each fix becomes the status pane's lines.
class CStatusFixListener : public CFixListener {
 public:
  explicit CStatusFixListener(CStatusLines& lines) : m_lines(lines) {}
  void OnFix(const CGpsFix& fix) override;
  void OnValue(double) override {}

 private:
  CStatusLines& m_lines;
};
