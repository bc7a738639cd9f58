#pragma once
// CMainFrame: the program's one top-level window. It covers the screen, holds
// the map view's pane and the command bar with its five tool buttons, offers
// every command to the map view first, runs the 100 ms timer that drives the
// UI thread's periodic work, carries the program's own messages, answers a
// second start's probe and pauses the worker threads while another window is
// in front. UI thread only; workers reach it by posting messages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/FrameMessages.h"
#include "app/frame/FrameSchedule.h"
#include "app/frame/MenuList.h"
#include "platform/ui/window/frame_wnd.h"
#include "platform/ui/menu/toolbar.h"

class CFrameApp;
class CMapPane;
class CVtxDialog;

class CMainFrame : public CFrameWnd {
 public:
  CMainFrame(CFrameApp& app, std::unique_ptr<CMapPane> pane);
  CFrameApp& GetFrameApp() { return m_app; }

  // Creates the window over the work area; false when the pane or the
  // command bar cannot be made (the user has been told).
  bool CreateFrame(const std::wstring& title);

  // Lays out the tool buttons and asks for the full-screen step.
  void Relayout();
  // Asks for the full-screen step the timer posts 300 ms later.
  void RequestFullScreen();
  // The map view's title: the window title while the frame is active and no modal dialog is open.
  void SetStatusTitle(const std::wstring& title);
  bool IsActive() const { return m_active; }

  CMapPane& MapPane() { return *m_pane; }
  CCeCommandBar& CommandBar() { return m_commandBar; }
  int32_t ModalDepth() const { return m_modalDepth; }
  CVtxDialog* RegisteredDialog() const { return m_modalDialog; }
  int32_t CommandParameter() const { return m_commandParameter; }
  const std::vector<MenuListRow>& MenuList() const { return m_menuList; }
  // The user menu again from the settings' menu list.
  void RebuildUserMenu();
  // The labels (tool tips) of the five buttons and the command each carries (0: none).
  const std::vector<std::wstring>& ButtonLabels() const { return m_buttonLabels; }
  const std::vector<int32_t>& ButtonCommands() const { return m_buttonCommands; }

  bool OnCmdMsg(plat::UINT id, int code, void* extra, void* handlerInfo) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 protected:
  ~CMainFrame() override;
  int OnCreate(plat::CREATESTRUCT* cs);
  void OnDestroy();
  void OnClose();
  void OnTimer(plat::UINT_PTR id);
  void OnActivate(plat::UINT state, CWnd* other, bool minimised);
  void OnSetFocus(CWnd* old);
  void OnSize(plat::UINT type, int cx, int cy);
  plat::LRESULT OnHelp(plat::WPARAM, plat::LPARAM) { return 0; }
  plat::LRESULT OnFrameCommand(plat::WPARAM command, plat::LPARAM parameter);
  plat::LRESULT OnRegisterModal(plat::WPARAM registering, plat::LPARAM dialog);
  plat::LRESULT OnModalDepth(plat::WPARAM change, plat::LPARAM);
  plat::LRESULT OnFullScreen(plat::WPARAM, plat::LPARAM showCommandBar);
  plat::LRESULT OnStart(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnDialogClosed(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnProbe(plat::WPARAM, plat::LPARAM) { return kProbeAnswer; }
  // A dialog's file tools for a path (lParam, a text) with or without "Statistics".
  plat::LRESULT OnFileTools(plat::WPARAM sender, plat::LPARAM path);
  plat::LRESULT OnFileToolsPlain(plat::WPARAM sender, plat::LPARAM path);
  DECLARE_MESSAGE_MAP()

 private:
  // The timer's work of one 100 ms period.
  void RunTimerJobs(plat::UINT_PTR id);
  bool LayoutButtonBar();
  void FitCommandBarToScreen();
  bool ShowsCommandBar(bool asked) const;
  void FocusMapView();
  bool IsChildFocused() const;

  // Commands (FrameCommands.cpp); each takes the command id.
  bool RunFrameCommand(int32_t id);
  void OnExitCommand(int32_t id);
  void OnZoomCommand(int32_t id);
  void OnPageCommand(int32_t id);
  void OnDisplayToggle(int32_t id);
  void OnMacCreadyStep(int32_t id);
  void StoreMacCready(double mc);
  void OnVolumeStep(int32_t id);
  void OnNoticeCommand(int32_t id);
  void OnForwardCommand(int32_t id);

  CFrameApp& m_app;
  std::unique_ptr<CMapPane> m_pane;
  CCeCommandBar m_commandBar;
  CFrameSchedule m_schedule;
  plat::RECT m_workArea{};
  int32_t m_modalDepth = 0;
  int32_t m_commandDepth = 0;  // commands running on this frame (a dialog's loop may be inside one)
  int32_t m_closeWaits = 0;    // closes put off for a dialog in front since the last one went through
  CVtxDialog* m_modalDialog = nullptr;
  uint32_t m_dialogClosedTick = 0;
  int32_t m_commandParameter = 0;
  bool m_commandFromFrameMessage = false;  // the parameter belongs to the command being run
  std::vector<MenuListRow> m_menuList;
  std::vector<std::wstring> m_buttonLabels;
  std::vector<int32_t> m_buttonCommands;
  std::vector<plat::HBITMAP> m_strips;  // every strip the bar was given
  plat::SIZE m_stripCell{};
  int m_firstImage = -1;
  uint32_t m_relayoutTick = 0;
  uint32_t m_batteryTick = 0;
  bool m_relayoutPending = false;
  bool m_fullScreenDone = true;
  bool m_idleBeat = false;  // the timer beats once a second (MayIdle)
  bool m_active = false;
  std::wstring m_ownTitle;
  std::wstring m_statusTitle;
};

// The program's main frame (the main window), or null. UI thread.
CMainFrame* GetMainFrame();
