/*
 * Defines the value structs that make up most of the settings object, together with their starting
 * values. CSettings::AssignFrom copies them by plain assignment, group by group, so a member added
 * to a struct is carried along without a change there. That holds for strings, arrays and vectors,
 * which copy their contents; a raw pointer would end up shared by two settings objects. Where zero
 * is a real value, a sentinel marks "not set": kSettingsNoValue for many doubles, -1 for a number
 * of integers.
 */
#pragma once
// The value groups of the settings object, grouped as the profile groups
// them. Each group is a plain value: copying a group copies all of it.
// Defaults are those of a fresh installation; the few that depend on the
// screen are set by the settings constructor.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/style/PenBrush.h"

// Minus two to the power of 14, which a double holds exactly, so a test with == is reliable. As an
// angle in radians it lies far outside any latitude or longitude, whereas 0.0 would be a real
// place.
inline constexpr double kSettingsNoValue = -16384.0;
inline constexpr int kSoundCount = 54;
inline constexpr int kAirspaceWarnTypes = 32;

struct CSystemSettings {
  int32_t dblClickX = 4;  // from the screen, not stored
  // The value in use and the stored one are kept apart, so dblClickX can follow the screen while
  // this still says that nothing was set. The Y and time pairs are built the same way.
  int32_t dblClickXKey = -1;  // "DblClickX"; -1 not set
  int32_t dblClickY = 4;
  int32_t dblClickYKey = -1;
  int32_t dblClickTime = 500;
  int32_t dblClickTimeKey = -1;
  int32_t batteryLevelCritical = -1;
  int32_t batteryLevelLow = -1;
  int32_t pageTransitionDelay = 5;
  int32_t enlThreshold = 350;
  bool wpByCode = false;
  bool allowSymDrag = true;
  std::wstring dlgFont;
  int32_t dlgFontSize = -1;
  std::wstring pageFont;
  int32_t pageFontSize = -1;
  int32_t dragLimit = 12;
  int32_t snapPix = 12;
  int32_t dialogTimeout = 10000;
  bool dialogFullScreen = true;
  bool preventSleep = false;
  bool alwaysShowDeviceSettings = false;
  int32_t reader = 0;  // input source kind: 1 port, 2 simulator, 3 IGC replay, 4 NMEA-log replay
  int32_t recoveryInterval = 60000;
  int32_t speakerVolume = -16384;  // the defaults copy's; the live one is a global
  int32_t audioVolumeStep = 5;
  bool autoPopupFlightProps = false;
  bool clockSync = false;
  bool showCommandBar = true;
  bool showTaskBar = true;
  double commandBarScale = 1.5;
  std::wstring recoverFolder;
  bool recovery = true;
  std::wstring radarFolder;
  std::wstring fileTerrain;
  std::wstring fileWaypoints;
  std::wstring fileAirspace;
  bool lumafileAirspace = false;
  bool lumafileNotams = false;
  bool lumafileNotams2 = true;
  bool registerToday = true;
  bool tapHoldActivation = false;
  int32_t defaultInfoTimeout = 3000;
  int32_t dsaFlags = 0;
  double autoMinZoom = 5000.0;
  double autoMaxZoom = 200000.0;
  bool colorizeWpList = true;
  bool filterLogbook = false;
  int32_t optLegs = 5;
  int32_t statTime = 3600;
  int32_t stat25Time = 9000;
  int32_t statPage = 0;
  bool windFromDevice = true;
  bool wind1 = true;
  bool wind2 = true;
  bool wind3 = true;
  std::array<std::wstring, kSoundCount> sounds;
  // A packed list of 32-bit ids, four bytes each with the lowest byte first: id 258 is stored as
  // 2, 1, 0, 0. Read it with CSettings::GetMenuIds and extend it with AddMenuId, which keep to
  // this layout.
  std::vector<uint8_t> menu;
  std::wstring menuVersion = L"9.45.001";
  double mapOvershoot = 10000.0;
  int32_t mapDrawMode = 0;
  int32_t distCalcMethod = 0;
  int32_t glideRatioSecs = 180;
};

// The initialiser of asWarnings names 17 values, for types 0 to 16. The array has 32, and the
// language sets the remaining ones, 17 to 31, to false; a new type therefore starts without a
// warning unless the list is extended.
struct CWarningSettings {
  // Airspace types 0-3, 6-9 and 11-16 warn by default.
  std::array<bool, kAirspaceWarnTypes> asWarnings{true, true, true, true, false, false, true, true,
                                                  true, true, false, true, true, true, true, true, true};
  int32_t asWarnMinutesOff = 5;
  int32_t asWarnTime = 30;
  double asWarnAlt = 100.0;
  double asWarnDis = 500.0;
  CPenBrush airspaceWarnFill;
  bool airspaceShowWarnings = true;
  // Held in metres: 18000 * 0.3048 = 5486.4.
  double altWarnMeAlt = 5486.4;  // 18000 ft
  double hideAirspaceAbove = kSettingsNoValue;
  int32_t altWarnMeTime = 60;
  bool altitudeShowWarnings = false;
  bool radarInfo = true;
  bool radarEnableAudio = true;
  bool radarShowConnectMsg = true;
  bool showGearAltWarning = true;
  int32_t gearWarningAlt = 200;
  bool showGearTakeoffWarning = false;
};

struct CInputSettings {
  std::wstring comParams;
  std::array<std::wstring, 3> comInit;
  int32_t lastInBlock = 0;
  bool ignoreNmeaChecksum = false;
  // Use multiples of 1000: a value such as 10500 cannot come back unchanged once it has been
  // stored in whole seconds.
  int32_t staleFixTimeout = 10000;  // ms; stored in whole seconds
  bool checkGpsDateRollover = true;
  double simLat = kSettingsNoValue;  // radians
  double simLon = kSettingsNoValue;
  double simAlt = 3000.0;
  double simTrk = 0.0;
  double simSpeed = 20.0;
  int32_t simDataRate = 1000;
  bool simMovablePlane = false;
  int32_t replayDataRate = 20;
  std::wstring replayFileName;
  bool repeat = true;
  std::wstring nmeaFileName = L"\\TMP\\NMEAIN.LOG";
  int32_t nmeaCps = 0;
};

struct CFlightPropSettings {
  double altOffset = 0.0;
  double qnh = 0.0;
  double altRes = 100.0;
  bool altLinked = true;
  bool autoQnh = true;
  // 50 km/h expressed in metres per second, about 13.89.
  double shadowSpeedFactor = 50.0 / 3.6;
  double mcStep = 0.0;
};

struct CTaskOptionSettings {
  double faiDist = 750000.0;
  double fac28 = 0.28;
  double fac25 = 0.25;
  double fac45 = 0.45;
  int32_t faiAreaIndex1 = 0;
  int32_t faiAreaIndex2 = 0;
  bool openMapTaskEdit = false;
  int32_t taskButtonSecs = 300;
  double gateSet = kSettingsNoValue;
  bool gateSetPending = false;
};

// The shape of a default observation zone (the zone text's parameters);
// the task module turns it into a zone and back.
struct CZoneDefaults {
  int32_t style = 5;
  int32_t speedStyle = 3;
  int32_t r1 = 10;       // m
  double a1 = 3.141592653589793;  // radians
  uint8_t lineOnly = 0;
  int32_t r2 = 0;        // m
  double a2 = 0.0;       // radians
  double a12 = 0.0;      // radians
  double maxAltitude = 0.0;  // m
};
// The values are indexes into the settings' zones array, and kZoneCount, being last, equals the
// number of zones (5) and bounds the copy loop in AssignFrom. Add a new zone before it; reordering
// the names makes each one point at another zone's settings.
enum DefaultZone : int32_t { kZoneStart, kZonePoint, kZoneFinish, kZoneSpeedStart, kZoneSpeedFinish, kZoneCount };

struct CAcroSettings {
  bool enabled = false;
  // Although it is not stored, it is copied with the group by AssignFrom, so a copy agrees with
  // its source. After loading it is false until something sets it, even when the box values
  // themselves are there.
  bool boxValid = false;  // not stored
  double boxLon = kSettingsNoValue;
  double boxLat = kSettingsNoValue;
  double boxCrs = kSettingsNoValue;
  double boxDist = kSettingsNoValue;
  double boxLine = kSettingsNoValue;
  double horzBorder = kSettingsNoValue;
  double minAlt = kSettingsNoValue;
  double maxAlt = kSettingsNoValue;
  double vertBorder = kSettingsNoValue;
};

struct CLoggerSettings {
  bool permanentOn = false;
  bool autoStop = true;
  bool autoEnl = true;
  int32_t loggingInterval = 1;
  int32_t logStopMsgTime = 30;
  int32_t logStopTime = 150;
  bool logStopSound = false;
  bool logWindContainer = true;
  bool logRadar = true;
  // In each of the three pairs the start limit lies above the finish limit, which leaves a band
  // between them: 12 is below the start limit of 15 and above the finish limit of 10. Keep that
  // order when changing defaults, or the band disappears and a value near the limit can meet both
  // conditions.
  double tasStartLimit = 15.0;
  double tasFinishLimit = 10.0;
  double gspStartLimit = 8.0;
  double gspFinishLimit = 4.0;
  double varioStartLimit = 1.0;
  double varioFinishLimit = 0.3;
  std::wstring folderFlights;
  double fastOzDist = 500.0;
  std::wstring pilot;
  std::wstring copilot;
  std::wstring cid;
  std::wstring regNum;
  std::wstring ccl;
  int32_t startType = 2;
};

struct CTeamSettings {
  double origLon = kSettingsNoValue;
  double origLat = kSettingsNoValue;
  int32_t pwd = 0;  // shifts the code's digits; not a secret
};

struct CRadarSettings {
  int32_t targetLostSecs = 120;
  int32_t trackSecs = 300;
  // The pilot lets the program set the traffic device's output mode and range.
  bool configureDevice = false;
  CPenBrush radarAboveFill;
  CPenBrush radarBelowFill;
  CPenBrush radarInsideFill;
};

struct CFanetSettings {
  bool enable = true;
  int32_t type = -1;
  int32_t groundType = -1;
  bool doFanet = true;
  bool doKestra = true;
  bool enableTracking = true;
  bool broadcastName = true;
};

// The LX1600 vario's settings, held and copied byte for byte.
struct CLx1600Record {
  // The layout is fixed: flag and padding fill bytes 0 to 3, the 13 integers 4 to 55, the five
  // doubles 56 to 95 and the six tail integers 96 to 119. Reordering or resizing a member shifts
  // what follows it and makes records already stored unreadable.
  uint8_t flag = 0;
  // Spelled out, although the compiler would leave the same gap before the integers, so that these
  // bytes are defined zeros when the record is copied byte for byte.
  uint8_t padding[3] = {0, 0, 0};
  int32_t ints[13] = {1, 2, 1, 0, 0, 300, 500, 1000, 0, 25, 0, 0, 0};
  // Starts at offset 56, a multiple of 8, so no hidden gap arises in front of the doubles.
  double doubles[5] = {27.77777777, 1.0, 5.0, 3.0, 4.0};
  int32_t tail[6] = {3000, 2000, 2, 2, 10, 0};
};
// Catches a member added, removed or resized, as long as the total changes. Two swapped integers
// still give 120 bytes and pass unnoticed.
static_assert(sizeof(CLx1600Record) == 120, "the stored record is 120 bytes");

struct CHardwareSettings {
  bool displayStatOnFlightFinish = true;
  bool dlFlightOnFlightFinish = true;
  bool deviceToPocket = true;
  bool pocketToDevice = true;
  bool devPlaySound = true;
  int32_t hwIndex = -1;
  bool enumPortsFast = true;
  bool autoCloseUpload = true;
  bool resetAfterUpload = true;
  int32_t enumPortsLast = 9;
  std::wstring devDefDevice;
  int32_t devBufSize = 32768;
  bool vario = false;
  CLx1600Record lx1600;
  int32_t gpsDelta = 1000;
  int32_t varioAvgSeconds = 20;
  int32_t varioFilter = 50;
  int32_t varioFreqMin = 200;
  int32_t varioFreqZero = 600;
  int32_t varioFreqMax = 2200;
  double varioSilenceThresholdMin = -5.0;
  double varioSilenceThresholdMax = 0.01;
  double varioSilenceThresholdMaxGround = 0.4;
  bool varioUseSilenceThreshold = true;
  int32_t stfFreqMin = 250;
  int32_t stfFreqZero = 550;
  int32_t stfFreqMax = 2000;
  // 5 / 3.6 = 1.3889, so the limit is held in metres per second; the two thresholds lie
  // symmetrically around zero.
  double stfSilenceThresholdMin = -1.3888888885;  // 5 km/h
  double stfSilenceThresholdMax = 1.3888888885;
  bool stfUseSilenceThreshold = true;
  bool varioMute = false;
  bool audioStf = false;
  bool varioInertial = true;
};

struct CDialogStateSettings {
  int32_t gotoSort = 2;
  // This and the other vectors of the group start out empty, so code that reads them by column or
  // key has to check the size first.
  std::vector<uint8_t> gotoOrder;
  std::vector<uint8_t> gotoWidth;
  int32_t gotoPrevNextSort = 1;
  int32_t radarSort = 1;
  std::vector<uint8_t> radarColOrder;
  std::vector<uint8_t> radarColWidth;
  std::vector<uint8_t> fileWidth;
  std::vector<uint16_t> assignments;
  std::vector<uint16_t> kbdMap;
  bool propSheetCursors = true;
  int32_t alternateHwKey = -1;  // written only when not negative
};

struct CThermalAssistantSettings {
  bool useTa = true;
  double varioAutoPopup = 10000.0;
  double varioSound = 2.0;
  int32_t sound = 1;
  double soundSec = 4.0;
  double soundAngle = 1.0471975511965976;  // 60 degrees
  double zoom = 1000.0;
  bool hideMap = false;
};
