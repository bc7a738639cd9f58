#pragma once
// The declaration task page: the task the recorder is to declare, built from
// the loaded waypoints by typing the start of a name or stepping through them
// with Left and Right, one row per point and an empty last row for a new one;
// a row dragged onto another moves its point.
#include <string>
#include <vector>

#include "app/ui/lists/ListAbovePanel.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "wizard/pages/WizTaskList.h"
#include "wizard/pages/WizardPage.h"

class CWpItem;

class CWizPageTask : public CWizardPage {
 public:
  explicit CWizPageTask(CWizard& wizard);
  ~CWizPageTask() override;

  void OnInitPage() override;
  void OnSetActive(bool again) override;
  void OnKillActive() override;
  void OnPrevPage(int& index) override;
  void OnNextPage(int& index) override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  // New waypoints may have been loaded, the task's options changed.
  void OnOptionsClosed(bool ok) override;
  // The waypoint file first: the question for one leads there.
  int OptionsStartPage() const override;

  // Moves the selected point n waypoints on (0: to the waypoint it matches).
  void StepPoint(int n);
  // One typed character of a waypoint name (backspace takes one back).
  void TypeAhead(wchar_t c);

 private:
  plat::LRESULT OnRefresh(plat::WPARAM, plat::LPARAM);
  plat::LRESULT OnSettingChange(plat::WPARAM what, plat::LPARAM);
  void OnInsert();
  void OnEdit();
  void OnDelete();
  void OnLoad();
  DECLARE_MESSAGE_MAP()

  void TakeSnapshot();
  void ReleaseSnapshot();
  void Refresh();
  int SelectedRow() const;
  // The selected point, referenced; a new one appended when the empty row is selected.
  CTaskRunPoint* SelectedPoint(bool create);
  int MatchingWaypoint(const CTaskRunPoint& point) const;
  bool OnKeyDown(unsigned key, int repeat);

  CWizTaskList m_list;
  CListAbovePanel m_listPlace;
  std::vector<CWpItem*> m_snapshot;  // referenced
  int m_step = 1;
  int m_repeat = 0;
  bool m_stepping = false;
  std::wstring m_typed;
  int m_matched = -1;
  int m_matchedRow = -1;
  CTaskRunPoint m_kept;  // the point as it was before the pilot typed
  bool m_keysOff = false;  // a dialog of the page is open
};
