#pragma once
// The cursor-info task page: one area point of the active task on a small
// map with five task navboxes and the glider; the pilot moves the point's
// target inside its area by stylus or arrow keys (10 pixels a step after
// ten repeats) and steps between the area points with "<<" and ">>". The legs
// and the task's distances are recomputed after each move; Cancel puts the
// point shown last back.
#include <memory>

#include "core/objects/SyncObj.h"
#include "config/shared/ChoiceTexts.h"
#include "dialogs/app/cursor/CIPage.h"
#include "mapscreen/minimap/TaskMapCtrl.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"

class CTaskRunPoint;

inline constexpr int32_t kCiTaskMenuBar = 255;
inline constexpr int kCiTaskMapId = 1083;
inline constexpr int kCiPreviousCommand = 1213;
inline constexpr int kCiNextCommand = 1214;
inline constexpr plat::UINT WM_MV_RECOMPUTE_TASK = 0x46F;

class CCIPageTask : public CCIPage, public CFixListener {
 public:
  CCIPageTask();
  ~CCIPageTask() override;
  int32_t Kind() const override { return kCiTask; }
  int32_t MenuBar() const override { return kCiTaskMenuBar; }
  CFixListener* Listener() override { return this; }
  CTargetPoint* GetSelection() override;
  CTaskMapCtrl& Map() { return m_map; }

  bool OnInitDialogBody() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  void OnFix(const CGpsFix& fix) override;
  void OnValue(double value) override;

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void Select();
  void Step(int direction);
  void Recompute();
  void OnNewFix();
  bool OnArrowKey(plat::WPARAM key, plat::LPARAM data);
  void ReleaseHeld();

  CTaskMapCtrl m_map;
  CCritSec m_lock;  // m_incomingFix, m_incomingValue
  std::unique_ptr<CTaskRunPoint> m_backup;
  bool m_hasBackup = false;
  CTaskRunPoint* m_held = nullptr;  // referenced, not locked
  int m_repeatTotal = 0;
  UpdateStamp m_stamp;
  CGpsFix m_currentFix;
  CGpsFix m_incomingFix;
  double m_currentValue = 0;
  double m_incomingValue = 0;
};
