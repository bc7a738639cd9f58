// A driver library for the host's tests, without the framework: it answers
// the exported interface from a few switches the test sets through its own
// "Fake" exports, and records what the host passed it.
#include <cstdio>
#include <cstring>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The switches and the records share one struct, so FakeReset clears both by assigning a fresh
// one.
struct SState {
  int openResult = 0;
  int openCalls = 0;
  int statusResult = 0;
  bool statusReports = false;  // DevStatus calls the progress callback
  int (*progress)(int, int, int) = nullptr;
  int closeCalls = 0;
  int waypointsWithTasks = 0;  // DevGetCaps(3001)
  bool withIntf = true;
  bool infoWithDev = true;
  int listNeeded = 100;  // bytes the flight list needs
  bool listAlwaysShort = false;
  int listCalls = 0;
  int flightCalls = 0;
  std::string openText;
  // Stays -1 until the first DevOpen, which tells "not opened" from an open with length 0.
  int openLength = -1;
  std::string flightRequests;  // each request the library found in its buffer, ';'-joined
  int waypointAnswer = 0;  // 0: -21; 1: one waypoint, no route; 2: a text without a waypoint
};
SState g;

// The needed size counts the closing NUL and is set even when the text is refused: "ABC" needs 4,
// so a size of 3 gives -6 and leaves the buffer alone. A null buffer gets the same answer, which
// lets a caller ask for the size first.
int Put(const std::string& text, char* buf, int size, int* needed) {
  *needed = static_cast<int>(text.size()) + 1;
  if (!buf || size < *needed) return -6;
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return 0;
}
}  // namespace

FAKE_EXPORT void FakeReset() { g = SState{}; }
// An unknown key changes nothing and reports nothing, so a misspelt one leaves the default in
// force.
FAKE_EXPORT void FakeSet(const char* key, int value) {
  const std::string k = key;
  if (k == "openResult") g.openResult = value;
  if (k == "statusResult") g.statusResult = value;
  if (k == "statusReports") g.statusReports = value != 0;
  if (k == "waypointsWithTasks") g.waypointsWithTasks = value;
  if (k == "withIntf") g.withIntf = value != 0;
  if (k == "infoWithDev") g.infoWithDev = value != 0;
  if (k == "listNeeded") g.listNeeded = value;
  if (k == "listAlwaysShort") g.listAlwaysShort = value != 0;
  if (k == "waypointAnswer") g.waypointAnswer = value;
}
FAKE_EXPORT int FakeGet(const char* key) {
  const std::string k = key;
  if (k == "closeCalls") return g.closeCalls;
  if (k == "openCalls") return g.openCalls;
  if (k == "listCalls") return g.listCalls;
  if (k == "flightCalls") return g.flightCalls;
  if (k == "openLength") return g.openLength;
  return -1;
}
// The pointer leads into the state's own string: copy the text before the next DevOpen,
// DevReadFlight or FakeReset. Every key but "open" gives the flight requests.
FAKE_EXPORT const char* FakeText(const char* key) {
  return std::string(key) == "open" ? g.openText.c_str() : g.flightRequests.c_str();
}

// Whatever Put refuses comes out as 250 here, not -6; the needed size is still filled in.
FAKE_EXPORT int Version(char* buf, int size, int* needed) {
  return Put(std::string("desc=Fake recorder\r\nparam=AUTO,9600") + (g.withIntf ? "\r\nintf=AUTO,COM1" : ""), buf,
             size, needed) == 0 ? 0 : 250;
}
FAKE_EXPORT int SetProgress(int (*progress)(int, int, int)) { return g.progress = progress, 0; }
FAKE_EXPORT int DevOpen(const char* text, int length) {
  ++g.openCalls;
  g.openLength = length;
  // Takes exactly the length the host gave, without looking for a NUL; zero or less records an
  // empty text.
  g.openText.assign(text, length > 0 ? static_cast<size_t>(length) : 0);
  return g.openResult;
}
FAKE_EXPORT int DevClose() { return ++g.closeCalls, 0; }
FAKE_EXPORT int DevStatus() {
  if (g.statusReports && g.progress) g.progress(0, 0, 0);
  return g.statusResult;
}
FAKE_EXPORT int DevGetCaps(int code) { return code == 3001 ? g.waypointsWithTasks : code == 3002 ? 100 : -1; }
FAKE_EXPORT int DevGetStringCaps(char* buf, int size, int* needed) { return Put("allch=ABC", buf, size, needed); }
FAKE_EXPORT int DevInfo(char* buf, int size, int* needed) {
  return Put(g.infoWithDev ? "dev=Fake\r\nsn=42" : "fw=1.0", buf, size, needed);
}
FAKE_EXPORT int DevReadFlightList(char* buf, int size, int* needed) {
  ++g.listCalls;
  *needed = g.listNeeded;
  // With listAlwaysShort even a buffer of the size just asked for is refused, so a host that
  // retries must give up by itself.
  if (g.listAlwaysShort || size < g.listNeeded) return -6;
  std::memset(buf, 'L', static_cast<size_t>(g.listNeeded));  // filled to the end: the host terminates it
  return 0;
}
FAKE_EXPORT int DevReadFlight(char* buf, int size, int* needed) {
  ++g.flightCalls;
  // The request arrives in the buffer the answer goes to, so it has to be recorded before Put
  // overwrites it. Refused calls are recorded too: a retry after -6 adds a second entry and counts
  // twice.
  g.flightRequests += std::string(buf) + ";";
  // Needs 200001 bytes with the NUL.
  return Put(std::string(200000, 'B'), buf, size, needed);
}
namespace {
// Waypoints and routes give the same answer, steered by the one switch.
int WaypointAnswer(char* buf, int size, int* needed) {
  if (g.waypointAnswer == 1)
    return Put("name,code,country,lat,lon,elev,style\r\n\"Home\",,DE,4630.000N,00715.000E,500.0m,5\r\n", buf, size, needed);
  if (g.waypointAnswer == 2) return Put("name,code\r\n\"Home\",H\r\n\x01\xff\xfe,,,\r\n", buf, size, needed);
  return -21;
}
}  // namespace
FAKE_EXPORT int DevReadWaypoints(char* buf, int size, int* needed) { return WaypointAnswer(buf, size, needed); }
FAKE_EXPORT int DevReadRoutes(char* buf, int size, int* needed) { return WaypointAnswer(buf, size, needed); }
FAKE_EXPORT int DevWriteWaypoints(const char*, int) { return -21; }
