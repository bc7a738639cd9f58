#pragma once
// The transfers a driver library offers, by bit number of its operation set,
// and their display texts.
#include <cstdint>
#include <string>

namespace devop {
enum Operation : int {
  kReadFlight = 1,
  kDeleteAfterDownload = 2,
  kReadWaypoints = 3,
  kWriteWaypoints = 4,
  kReadWaypointsAndTasks = 5,
  kWriteWaypointsAndTasks = 6,
  kReadTasks = 7,
  kWriteTasks = 8,
  kReadDecl = 9,
  kWriteDecl = 10,
  kCaps3000 = 11,
  kSecureDownload = 12,
  kReset = 28,
  kShutDown = 29,
};
}  // namespace devop

// What decides the set: the library's exports and capability answers.
struct SDllExports {
  bool readFlight, readWaypoints, writeWaypoints, readRoutes, writeRoutes, readDecl, writeDecl, reset, shutDown;
};
using CapsQuery = int (*)(void* context, int code);

uint32_t BuildOperationSet(const SDllExports& exports, CapsQuery caps, void* context);
// The translated display text; empty for operations without one.
std::wstring GetOperationName(int operation);
