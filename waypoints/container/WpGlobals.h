#pragma once
// The program's one waypoint container, the route container linked with it,
// and the lock of the waypoint sort parameters and the nearest-landable results.
#include "core/objects/SyncObj.h"

class CWpContainerBase;
class CRteContainerBase;

CWpContainerBase* GetWpContainer();
CRteContainerBase* GetRteContainer();
CCritSec& GetWpSortLock();
