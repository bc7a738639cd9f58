/*
 * Carries waypoints, routes and declarations between the host's texts and the device, with the
 * registered codec converting in between. A read asks the device first and then turns its data
 * into text; a write parses the text first and calls the device only when that succeeded. Each
 * transfer is framed by a start code and kProgressEnd, and without a suitable codec the device is
 * not called.
 */
#include <cstring>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/device/CommDevice.h"
#include "drivers/framework/exports/DriverInterface.h"
#include "drivers/framework/log/DrvLog.h"

namespace drv {

namespace {

// The host's text up to its first zero byte within length.
std::string_view HostText(const char* text, int length) {
  if (!text || length <= 0) return {};
  // The scan stops at length, so the text needs no closing zero. The view points into the host's
  // memory and copies nothing.
  return std::string_view(text, strnlen(text, static_cast<size_t>(length)));
}

IDrvDataCodec* Codec(const char* what, bool waypoints = false) {
  IDrvDataCodec* codec = GetDrvDataCodec();
  // Declaration calls leave waypoints false, so a codec without CUP support still serves them.
  if (codec && waypoints && !codec->HandlesWaypoints()) codec = nullptr;
  if (!codec) DrvLog("%s: no text codec in this library", what);
  return codec;
}

int ReadSet(CCommDevice& device, bool routes, char* buf, int size, int* needed) {
  IDrvDataCodec* codec = Codec("Read waypoints", true);
  if (!codec) return kDrvNotProvided;
  // Any non-zero answer selects the combined code, kDrvNoCaps included. The choice affects only
  // the progress report, not which device call is made.
  const int start = routes ? kProgressReadRoutes
                           : device.GetCaps(kCapWaypointsWithRoutes) != 0 ? kProgressReadWaypointsRoutes
                                                                           : kProgressReadWaypoints;
  device.Progress(0, start);
  CDrvWaypointSet set;
  int rc = routes ? device.ReadRoutes(set) : device.ReadWaypoints(set);
  // Sent before rc is tested, so the host sees the end of a failed transfer too.
  device.Progress(0, kProgressEnd);
  if (rc != kDrvOk) return rc;
  std::string text;
  if (!codec->WriteCup(set, text)) return kDrvBadText;
  // The text is not kept: a host that gets kDrvDataTooSmall and calls again makes the device call
  // run a second time.
  return PutDataAnswer(text, buf, size, needed);
}

int WriteSet(CCommDevice& device, bool routes, const char* text, int length) {
  IDrvDataCodec* codec = Codec("Write waypoints", true);
  if (!codec) return kDrvNotProvided;
  CDrvWaypointSet set;
  // A device erases its memory before it takes the new list: a text that did
  // not read whole must not reach it.
  if (!codec->ReadCup(HostText(text, length), set) || set.waypoints.empty()) {
    // A text that read well but holds no waypoints also ends here, for routes too, since their
    // points are indices into the waypoint list.
    DrvLog("Waypoint text refused: %d waypoints read", static_cast<int>(set.waypoints.size()));
    return kDrvBadText;
  }
  const int start = routes ? kProgressWriteRoutes
                           : device.GetCaps(kCapWaypointsWithRoutes) != 0 ? kProgressWriteWaypointsRoutes
                                                                           : kProgressWriteWaypoints;
  device.Progress(0, start);
  int rc = routes ? device.WriteRoutes(set) : device.WriteWaypoints(set);
  device.Progress(0, kProgressEnd);
  return rc;
}

}  // namespace

int ReadWaypoints(CCommDevice& device, char* buf, int size, int* needed) {
  return ReadSet(device, false, buf, size, needed);
}
int ReadRoutes(CCommDevice& device, char* buf, int size, int* needed) { return ReadSet(device, true, buf, size, needed); }
int WriteWaypoints(CCommDevice& device, const char* text, int length) { return WriteSet(device, false, text, length); }
int WriteRoutes(CCommDevice& device, const char* text, int length) { return WriteSet(device, true, text, length); }

int ReadDecl(CCommDevice& device, char* buf, int size, int* needed) {
  IDrvDataCodec* codec = Codec("Read declaration");
  if (!codec) return kDrvNotProvided;
  device.Progress(0, kProgressReadDecl);
  CDrvDeclaration declaration;
  int rc = device.ReadDecl(declaration);
  device.Progress(0, kProgressEnd);
  if (rc != kDrvOk) return rc;
  std::string text;
  if (!codec->WriteDeclaration(declaration, text)) return kDrvBadText;
  return PutDataAnswer(text, buf, size, needed);
}

int WriteDecl(CCommDevice& device, const char* text, int length) {
  IDrvDataCodec* codec = Codec("Write declaration");
  if (!codec) return kDrvNotProvided;
  CDrvDeclaration declaration;
  // A null or empty text reaches the codec as an empty view, and the codec decides whether that is
  // a declaration.
  if (!codec->ReadDeclaration(HostText(text, length), declaration)) {
    DrvLog("Declaration text refused");
    return kDrvBadText;
  }
  // Done before the device sees the task, so each driver gets the shortened list: five points with
  // an empty third one arrive as four.
  declaration.DropPointsWithoutPosition();
  device.Progress(0, kProgressWriteDecl);
  int rc = device.WriteDecl(declaration);
  device.Progress(0, kProgressEnd);
  return rc;
}

}  // namespace drv
