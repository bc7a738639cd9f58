/*
 * Hands a task to a route as a list of pointers, takeoff first and landing last; the points
 * between them are kept referenced until the route has been set, then released.
 */
#include "waypoints/tasks/TaskRoute.h"

#include "waypoints/route/RteBase.h"
#include "waypoints/tasks/NamedTask.h"

void SetRouteFromTask(CRteBase& route, CNamedTask& task, CWpEnumMid* waypoints) {
  task.UpdateAreaFlag();
  CRteSource source;
  source.name = task.name;
  source.options = &task.options;
  source.starts = &task.starts;
  source.points.push_back(&task.takeoff);
  std::vector<CItfBase*> held;
  task.CopyReferences(&held);
  for (CItfBase* item : held) source.points.push_back(static_cast<CTaskRunPoint*>(item));
  source.points.push_back(&task.landing);
  route.SetFromTask(source, waypoints);
  for (CItfBase* item : held) item->Release();
}
