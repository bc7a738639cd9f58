#pragma once
// What the program itself answers through the hooks of the libraries below
// it, until the application object and the map view exist: the UI bases' host,
// the flight computer and its terrain, logger state and flight events, the
// application's name for the settings stores, the profile's notices, the
// speed-to-fly reference of the tone and the terrain palette of a map page.
#include <functional>
#include <string>

class CUiHost;
class CFlightComputer;
class CFlightServices;
class CLoggerStateSource;
class ISettingsAppHost;
class IOptimizedFlightSource;
class CMapPage;

// The two start-up flags the UI host reports.
struct SStartFlags {
  bool calibrationMode = false;  // the profile's path names "CALIBRATE.XML"
  bool newerDevice = false;      // a marker file of the newer devices exists
};
SStartFlags& StartFlags();
// The newer-device markers and the calibration profile's name.
void ReadStartFlags(const std::wstring& profilePath);
// A marker file of the newer device family exists.
bool NewerDeviceMarkerExists();

CUiHost& ProgramUiHost();
// The take-offs the flight has seen in this run.
int TakeOffsSeen();
// The flight computer (fix processing's and fix assembly's hooks, the polar's
// en-route source) and what it asks of the program (with the logger's state).
CFlightComputer& ProgramFlightComputer();
CFlightServices& ProgramFlightServices();
// The distance optimiser's route and triangle for the map.
IOptimizedFlightSource& ProgramOptimizedFlight();
ISettingsAppHost& ProgramAppHost();
void ProgramProfileNotice(const std::wstring& text);
void ProgramStfListener(double speed);
void ProgramPaletteSelector(CMapPage& page);

// Landing ends the timed airspace pauses and restarts the "Target" thread's
// warning pass; set by the receiver run that owns the pass.
void SetLandingWarningPass(std::function<void()> enable);
