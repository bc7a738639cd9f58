#pragma once
// The waypoint and route containers of a device transfer, linked to each other.
#include "drivers/host/DeviceDll.h"
#include "waypoints/container/WpContainer.h"

struct CDeviceDll::SContainers {
  CWpContainerBase waypoints;
  CRteContainerBase routes{&waypoints};
};
