#pragma once
// One point of the edit task: its waypoint (by name), elevation and
// observation zone. Every field is written into the point when it is left,
// so the editor sees the change at once; Cancel puts back the point as it
// was when the dialog came to it. "<<" and ">>" move to the neighbours.
#include <cstdint>
#include <memory>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/dialogs/ScaledFonts.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

class CActiveTask;
class CTaskMapCtrl;
class CTaskPointNameEdit;
class CWpFilter;
class CWpItem;

// Controls of the dialog.
enum TaskPointControl : int {
  kTpName = 1023,
  kTpElevation = 1082,
  kTpDirection = 1025,
  kTpAngle12 = 1072,
  kTpLine = 1070,
  kTpRadius1 = 1078,
  kTpAngle1 = 1080,
  kTpRadius2 = 1076,
  kTpAngle2 = 1074,
  kTpAutoNext = 1073,
  kTpArea = 1071,
  kTpLargeUp = 1127,
  kTpSmallUp = 1128,
  kTpDefault = 1129,
  kTpSmallDown = 1130,
  kTpLargeDown = 1131,
  kTpPrevious = 1213,
  kTpNext = 1214,
  kTpChoose = 1205,
  kTpCoordinates = 1206,
  kTpMap = 1083,
};

class CTaskPointDlg : public CVtxDialog {
 public:
  // filter: the go-to chooser's (the task editor's), may be null; task: the
  // task whose point is edited (null: the edit task).
  CTaskPointDlg(CWnd* parent, int32_t index, CWpFilter* filter = nullptr, CActiveTask* task = nullptr);
  ~CTaskPointDlg() override;
  // The small map of the task, the shown point's zone fitted (null before initialisation).
  CTaskMapCtrl* Map() { return m_map.get(); }
  // The shown point, referenced and share-locked for the caller; null for none.
  CTaskRunPoint* SharedPoint();
  // The point now stands on the waypoint (chosen on the keyboard or in the go-to list).
  void TakeWaypoint(CWpItem* waypoint);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  // The arrows: left and right move between the controls, up and down step
  // the field in focus (the name and direction keep their own).
  bool PreTranslateMessage(plat::MSG* msg) override;

 private:
  void TakePoint(int32_t index);
  void ReleasePoint();
  void FillFields();
  void UpdateEnabled();
  void PointChanged();
  // False (focus on it, OK blocked) when the field's text is refused.
  bool ReadField(int id);
  void Step(int kind);
  void MoveTo(int32_t index);
  void ChooseWaypoint();
  void EnterCoordinates();
  void SetCheck(int id, bool on);
  bool IsChecked(int id);

  CActiveTask& m_task;
  int32_t m_index;
  CTaskRunPoint* m_point = nullptr;
  CTaskRunPoint m_copy;
  CWpFilter* m_filter;
  std::unique_ptr<CTaskPointNameEdit> m_nameEdit;
  std::unique_ptr<CTaskMapCtrl> m_map;
  // The step buttons' large signs, readable with a glove on.
  CScaledFonts m_stepFonts;
  int m_current = kTpName;
  bool m_error = false;
  bool m_filling = false;
};

void RegisterTaskPointTemplates();
