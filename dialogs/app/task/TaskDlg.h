#pragma once
// The task editor: the points of the edit task in a list, with inserting,
// editing, deleting and moving points, inverting and clearing the task, and
// loading and saving stored tasks. It never touches the task being flown:
// its caller decides by the result whether the edit task is taken.
#include <cstdint>
#include <memory>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/lists/ListAbovePanel.h"
#include "mapscreen/minimap/TaskMessages.h"

class CActiveTask;
class CTaskKeySearch;
class CTaskPointListCtrl;
class CWpEnumMid;
class CWpFilter;

// Commands of the editor (buttons, soft keys and its Tools menu).
enum TaskDlgCommand : int32_t {
  kTaskTools = 30999,
  kTaskEditPoint = 32005,
  kTaskDeletePoint = 32009,
  kTaskInsertPoint = 32031,
  kTaskPointUp = 32067,
  kTaskPointDown = 32068,
  kTaskInvert = 32032,
  kTaskLoad = 32028,
  kTaskSave = 32034,
  kTaskClear = 32033,
  kTaskOptions = 32030,
  kTaskStartPoints = 32012,
  kTaskMap = 32011,
  kTaskGoto = 30106,
  kTaskUpload = 1254,
};

class CTaskDlg : public CVtxDialog {
 public:
  explicit CTaskDlg(CWnd* parent);
  ~CTaskDlg() override;
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  // A typed name searches the waypoints, left and right browse them.
  bool PreTranslateMessage(plat::MSG* msg) override;
  // The row selected when the dialog closed (for Goto).
  int SavedRow() const { return m_savedRow; }

 private:
  void EditPoint();
  // A new point at index edited in the task point dialog, or chosen on the
  // keyboard; removed again unless OK gave it a position.
  void InsertPoint(int32_t index, bool keyboard);
  // The on-screen keyboard for the list: its result.
  intptr_t OpenKeyboard();
  void EditAppended(int32_t index);
  void StartPoints();
  void Upload();
  void DeletePoint();
  void MovePoint(int step);
  void LoadTask();
  void SaveTask();
  void ShowToolsMenu();
  void OnTaskChanged(int32_t result, int32_t index);
  bool Ask(int32_t textId, const wchar_t* text);

  CActiveTask& m_task;
  std::unique_ptr<CTaskPointListCtrl> m_list;
  CListAbovePanel m_listPlace;
  std::unique_ptr<CWpEnumMid> m_waypoints;
  // The choosers' filter: what the pilot sets there holds while the editor runs.
  std::unique_ptr<CWpFilter> m_filter;
  std::unique_ptr<CTaskKeySearch> m_keys;
  int m_savedRow = -1;
  // A child dialog runs: the editor's own keys rest.
  bool m_busy = false;
};

void RegisterTaskDlgTemplates();
