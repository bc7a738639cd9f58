// The CUP text between a library and the transfer's containers.
#include "drivers/host/DeviceContainers.h"

#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "core/text/Utf8.h"
#include "platform/os/text/text.h"

namespace {

constexpr int kNoStream = -6;
constexpr int kNotWritten = -1003;
constexpr int kNotParsed = -1004;
constexpr int kNothingRead = -1005;

}  // namespace

CWpContainerBase& CDeviceDll::Waypoints() { return m_containers->waypoints; }
CRteContainerBase& CDeviceDll::Routes() { return m_containers->routes; }

int CDeviceDll::ReadWaypoints() { return ReadIntoContainers(false); }
int CDeviceDll::ReadRoutes() { return ReadIntoContainers(true); }
int CDeviceDll::WriteWaypoints() { return WriteFromContainers(false); }
int CDeviceDll::WriteRoutes() { return WriteFromContainers(true); }

// Both containers are emptied before the call and again when parsing fails or brings nothing, so
// data of an earlier transfer cannot pass for the new one. The text comes from the last answer,
// which ReadWaypointText has just set.
int CDeviceDll::ReadIntoContainers(bool routes) {
  CWpContainerBase& waypoints = m_containers->waypoints;
  m_containers->routes.RemoveAll();
  waypoints.RemoveAll();
  const int rc = ReadWaypointText(routes);
  if (rc != 0) return rc;
  // The library's 8-bit text, as UTF-8 for the CUP reader.
  const std::string bytes = plat::WideToUtf8(GetResultText());
  if (bytes.size() > UINT32_MAX) return kNoStream;
  CStrmMem stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  int32_t count = 0;
  int result = 0;
  if (!waypoints.ReadCup(&stream, count, 0, nullptr)) result = kNotParsed;
  else if ((routes ? m_containers->routes.GetCount() : waypoints.GetCount()) == 0) result = kNothingRead;
  if (result != 0) {
    m_containers->routes.RemoveAll();
    waypoints.RemoveAll();
  }
  return result;
}

// Waypoints and routes go out as the same CUP text, written by the waypoint container; routes only
// selects the library function that receives it.
int CDeviceDll::WriteFromContainers(bool routes) {
  CStrmHeap stream;
  if (!m_containers->waypoints.WriteCup(&stream, -1)) return kNotWritten;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  std::wstring text;
  // A null buffer is read as empty text, and bytes that do not decode as UTF-8 end the write
  // before the library is called.
  if (stream.GetBuffer(&data, &size) != 0 ||
      !DecodeUtf8Text(std::string_view(reinterpret_cast<const char*>(data), data ? size : 0), text))
    return kNotWritten;
  return WriteWaypointText(routes, text);
}
