#pragma once
// A main frame on a screen of a given size, with a recording application and
// a pane that notes what the frame sends the map view. The tick counter is
// frozen: tests move it and deliver the timer's message themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/FrameApp.h"
#include "app/frame/PendingCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapPane.h"
#include "app/frame/StatusLines.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {

class RecordingApp : public CFrameApp {
 public:
  void PauseWorkerThreads() override { ++pauses; }
  bool ResumeWorkerThreads(int32_t) override {
    if (held) return false;
    ++resumes;
    return true;
  }
  bool SetResumeHold(bool hold) override { return std::exchange(held, hold); }
  bool ConfirmExit(int32_t kind) override {
    exitKinds.push_back(kind);
    return false;
  }
  void SaveAll() override { ++saves; }
  // The program's dialogs serve every command that is not pending.
  bool RunDialogCommand(int32_t id, int32_t) override {
    if (FindPendingCommand(id)) return false;
    dialogCommands.push_back(id);
    return true;
  }
  void ApplyChanges(uint32_t bits) override { changes.push_back(bits); }
  bool MapChangesPending(uint32_t bits) override { return (pendingBits & bits) != 0; }
  void QueueNotice(const UiNotice& notice) override { notices.push_back(notice); }
  int32_t ShownNoticeKind() override { return notices.empty() ? 0 : notices.back().kind; }
  void InFlightValuesChanged() override { ++mcChanges; }
  void MarkPilotEvent() override { ++pilotEvents; }
  void TimerJobsFirst(plat::UINT_PTR) override { jobs.push_back('F'); }
  void TimerJobsLast(plat::UINT_PTR) override { jobs.push_back('L'); }

  int pauses = 0;
  int resumes = 0;
  bool held = false;
  std::vector<int32_t> exitKinds;
  int saves = 0;
  std::vector<int32_t> dialogCommands;
  std::vector<uint32_t> changes;
  uint32_t pendingBits = 0;
  std::vector<UiNotice> notices;
  int mcChanges = 0;
  int pilotEvents = 0;
  std::string jobs;  // 'F' first jobs, 'L' last jobs, 'P' the pane's share, in order
};

// The status pane as the program fills the slot, noting the map view's messages.
class RecordingPane : public CStatusPane {
 public:
  RecordingPane(std::string& jobs, CStatusLines* lines) : CStatusPane(lines), m_jobs(jobs) {}
  bool IsTaskEditing() const override { return taskEditing; }
  bool CurrentAirspeed(double& trueAirspeed, double& altitude) const override {
    trueAirspeed = airspeed;
    altitude = airspeedAltitude;
    return airspeed != kNoAirspeed;
  }
  void OnFrameTimer(plat::UINT_PTR id) override {
    m_jobs.push_back('P');
    CStatusPane::OnFrameTimer(id);
  }
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == 0x468 || msg == 0x470) received.push_back({msg, wParam, lParam});
    return CStatusPane::WindowProc(msg, wParam, lParam);
  }
  struct Note {
    plat::UINT msg;
    plat::WPARAM wParam;
    plat::LPARAM lParam;
  };
  std::vector<Note> received;
  bool taskEditing = false;
  static constexpr double kNoAirspeed = -16384.0;
  double airspeed = kNoAirspeed;  // true, m/s
  double airspeedAltitude = -16384.0;

 private:
  std::string& m_jobs;
};

class FrameTest : public TempDeviceRoot {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new screen (task bar height in pixels) with a new frame on it, started.
  void OpenFrame(int width, int height, int taskBar = 0, int dpi = 96);
  void CloseFrame();
  // Moves the tick counter and delivers the timer message as the queue would.
  void Advance(uint32_t ms);
  // Dispatches what is queued for the thread (posted messages, paints).
  void Pump();
  plat::RECT FrameRect() const;
  plat::HWND Bar() const { return frame->CommandBar().m_hWnd; }

  RecordingApp app;
  CStatusLines lines;  // what workers publish for the pane
  RecordingPane* pane = nullptr;
  CMainFrame* frame = nullptr;
  plat::HWND hwnd = nullptr;

 private:
  uint32_t m_offset = 0;
};

}  // namespace mvtest
