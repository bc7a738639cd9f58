#pragma once
// The jobs of the device worker: what a page asks of the recorder.
enum EDevJob : int {
  kJobIdle = 0,
  kJobCancel = 1,
  kJobKeepAlive = 2,
  kJobOpen = 3,
  kJobFlightList = 4,
  kJobFlight = 5,
  kJobDeleteFlights = 6,
  kJobWriteDecl = 7,
  kJobReadDecl = 8,
  kJobWriteWaypoints = 9,
  kJobReadWaypoints = 10,
  kJobWriteRoutes = 11,
  kJobReadRoutes = 12,
  kJobReset = 13,
  kJobShutDown = 14,
  kJobFlash = 15,  // request: "file" and "port" pairs
};

// Window messages the worker posts to the page that is shown.
inline constexpr unsigned kMsgJobDone = 0x477;   // result, job
inline constexpr unsigned kMsgProgress = 0x478;  // percent, code
inline constexpr unsigned kMsgRetry = 0x479;     // the try's number, the number of tries
