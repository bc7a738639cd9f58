/*
 * Turns a library's exports and capability answers into a bit set of the operations it offers, and
 * gives operations their translated names. BuildOperationSet combines the export flags with
 * answers fetched through caps, passing context on untouched. The operation numbers are bit
 * positions, not masks, and GetOperationName looks the same numbers up in kNames.
 */
#include "drivers/host/DeviceOperations.h"

#include "core/locale/Localization.h"

namespace {
struct SName {
  int operation;
  int32_t textId;
  const wchar_t* english;
};
// kDeleteAfterDownload, kCaps3000 and kSecureDownload have no row, so their name comes back empty.
constexpr SName kNames[] = {
    {devop::kReadFlight, 50000, L"Download flights from device"},
    {devop::kReadWaypoints, 50002, L"Download waypoints from device"},
    {devop::kWriteWaypoints, 50005, L"Upload waypoints to device"},
    {devop::kReadWaypointsAndTasks, 50001, L"Download waypoints and tasks from device"},
    {devop::kWriteWaypointsAndTasks, 50004, L"Upload waypoints and tasks to device"},
    {devop::kReadTasks, 50003, L"Download tasks from device"},
    {devop::kWriteTasks, 50006, L"Upload tasks to device"},
    {devop::kReadDecl, 50008, L"Download flight declaration from device"},
    {devop::kWriteDecl, 50007, L"Upload flight declaration to device"},
    {devop::kReset, 50010, L"Reset device"},
    {devop::kShutDown, 50009, L"Shutdown device"},
};

// Bit(devop::kReadFlight, true) is 1u << 1, that is 2; positions must stay below 32.
uint32_t Bit(int operation, bool offered) { return offered ? 1u << operation : 0u; }
}  // namespace

uint32_t BuildOperationSet(const SDllExports& e, CapsQuery caps, void* context) {
  // Libraries whose waypoints travel with their tasks offer only the combined transfers.
  const bool withTasks = caps(context, 3001) > 0;
  return Bit(devop::kReadFlight, e.readFlight) | Bit(devop::kDeleteAfterDownload, caps(context, 2000) > 0) |
         Bit(devop::kReadWaypoints, !withTasks && e.readWaypoints) |
         Bit(devop::kWriteWaypoints, !withTasks && e.writeWaypoints) |
         Bit(devop::kReadWaypointsAndTasks, withTasks && e.readWaypoints) |
         Bit(devop::kWriteWaypointsAndTasks, withTasks && e.writeWaypoints) |
         Bit(devop::kReadTasks, !withTasks && e.readRoutes) | Bit(devop::kWriteTasks, !withTasks && e.writeRoutes) |
         Bit(devop::kReadDecl, e.readDecl) | Bit(devop::kWriteDecl, e.writeDecl) |
         Bit(devop::kCaps3000, caps(context, 3000) > 0) | Bit(devop::kSecureDownload, caps(context, 2001) > 0) |
         Bit(devop::kReset, e.reset) | Bit(devop::kShutDown, e.shutDown);
}

std::wstring GetOperationName(int operation) {
  for (const SName& name : kNames) {
    if (name.operation != operation) continue;
    std::wstring text;
    Translate(text, name.textId, name.english);
    return text;
  }
  return {};
}
