#pragma once
// Result, capability and progress codes of the driver-library interface; the
// same numbers in every library and every host.

// Results.
inline constexpr int kDrvOk = 0;
inline constexpr int kDrvTextTooSmall = 250;  // text answer cut or no buffer
// A downloaded flight ends early (the recorder lost power in flight, the line
// fell silent before its end): the IGC text holds what came, marked cut off
// by an L record, and is written and answered like a whole one; the library
// has told the pilot.
inline constexpr int kDrvFlightCutOff = 251;
inline constexpr int kDrvNoCaps = -1;
inline constexpr int kDrvDataTooSmall = -6;   // data answer cut or no buffer
inline constexpr int kDrvNotConnected = -9;
inline constexpr int kDrvNoDevice = -10;      // the AUTO search found nothing
inline constexpr int kDrvCancelled = -11;
inline constexpr int kDrvNotProvided = -21;
// The target file of a download could not be written.
inline constexpr int kDrvFileError = -22;
// A waypoint or declaration text from the host did not read whole; nothing
// was sent to the device.
inline constexpr int kDrvBadText = -23;
// A list or task that does not fit the device's memory: nothing was sent
// rather than a part of it.
inline constexpr int kDrvTooMany = -24;
// A downloaded flight that cannot be the recorder's (damaged memory, a
// check that fails): nothing written; the library has told the pilot why.
inline constexpr int kDrvFlightDamaged = -25;

// Capabilities.
inline constexpr int kCapDeleteAllFlights = 2000;
inline constexpr int kCapSecureFlights = 2001;
inline constexpr int kCapNoted = 3000;
inline constexpr int kCapWaypointsWithRoutes = 3001;
inline constexpr int kCapMaxWaypoints = 3002;
inline constexpr int kCapMaxNameLength = 3003;
inline constexpr int kCapMaxRoutes = 3004;
inline constexpr int kCapMaxRoutePoints = 3005;
inline constexpr int kCapUpperCaseNames = 3006;

// Progress codes (the second argument of the callback).
inline constexpr int kProgressStep = 0;
inline constexpr int kProgressEnd = 1;
inline constexpr int kProgressTryFailed = 2;
// A try went unanswered and the next begins: percent is its number, the third
// argument the number of tries.
inline constexpr int kProgressRetry = 3;
inline constexpr int kProgressOpen = 1000;
inline constexpr int kProgressFlightList = 2000;
inline constexpr int kProgressFlight = 2001;
inline constexpr int kProgressDecode = 2002;
inline constexpr int kProgressWriteWaypointsRoutes = 3000;
inline constexpr int kProgressReadWaypointsRoutes = 3001;
inline constexpr int kProgressWriteWaypoints = 3002;
inline constexpr int kProgressReadWaypoints = 3003;
inline constexpr int kProgressWriteRoutes = 3004;
inline constexpr int kProgressReadRoutes = 3005;
inline constexpr int kProgressWriteDecl = 4000;
inline constexpr int kProgressReadDecl = 4001;

// The host's callback; an answer of kDrvCancelled asks for a cancel.
using DrvProgressCallback = int (*)(int percent, int code, int code2);
