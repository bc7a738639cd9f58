#pragma once
// The mini map of one area point of a task: its zone fitted into the control
// with the task around it, navboxes along the bottom edge and the glider. A
// press inside the zone takes the point's target and drags it; each move
// tells the owner (0x46F) to recompute the task.
#include <cstdint>
#include <utility>
#include <vector>

#include "mapscreen/minimap/MiniMapCtrl.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/minimap/TaskMessages.h"

class CActiveTask;
class CCanvas;
class CNavBox;
class CTaskRunPoint;

class CTaskMapCtrl : public CMiniMapCtrl {
 public:
  CTaskMapCtrl() { m_targetFix.Clear(); }
  ~CTaskMapCtrl() override;

  void SetTask(CActiveTask* task) { m_task = task; }
  // A copy of the current page's navbox of that value id, laid out for the size; none when the page lacks it.
  void AddNavBox(int32_t valueId, CCanvas* canvas, int32_t width, int32_t height);
  // The boxes fill rows from the bottom edge upwards, left to right.
  void LayoutNavBoxes();
  size_t NavBoxCount() const { return m_navBoxes.size(); }
  // The selected area point, referenced and share-locked (timeout ms), or null.
  CTaskRunPoint* TakeSelected(uint32_t timeout);
  // Moves the point's target to the screen position when it lies in its zone; false when not.
  bool MoveTargetTo(CTaskRunPoint* point, plat::POINT at);
  // What the last paint showed: the navboxes, and the course line's corners
  // as places (longitude, latitude, radians).
  const std::vector<CNavBox*>& NavBoxes() const { return m_navBoxes; }
  std::vector<std::pair<double, double>> DrawnCourse();

 protected:
  CItfBase* GetShownObject() override;
  bool GetShownBounds(CItfBase* object, double box[4], double& margin) override;
  void ReleaseShownObject(CItfBase* object) override;
  bool HasShownObject() override;
  void DrawShownObject(CCanvas& canvas) override;
  void DrawOverlay(CCanvas& canvas) override;
  CTargetDataBase* MakeTargetRecord() override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  int32_t SelectedIndex() const;
  void DropDragged();

  CActiveTask* m_task = nullptr;
  CTaskRunPoint* m_dragged = nullptr;  // referenced and share-locked while dragging
  std::vector<CNavBox*> m_navBoxes;
  CGpsFix m_targetFix;
  int32_t m_drawnCount = 0;
};
