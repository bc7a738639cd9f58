#pragma once
// The sections of the profile, each loaded or saved by one pass (CProfileIo).
#include <string>

class CProfileIo;
class CMapPage;
class CSettings;

// "Map", "Radar", "Fonts", "MapPaint", "Flight", "Task", "Points",
// "Airspace", "Notam" and "Symbols", each followed by the page suffix.
void ExchangePage(CProfileIo& io, CMapPage& page, const std::wstring& suffix);
void ExchangeSystem(CProfileIo& io, CSettings& settings, bool mainLoad);
// "Units" through "Warnings".
void ExchangeInputAndWarnings(CProfileIo& io, CSettings& settings, bool mainLoad);
// "DlgGoto" through "Acro"; the command tables are read only on a first load.
void ExchangeDialogsAndTask(CProfileIo& io, CSettings& settings, bool firstLoad);
// "Loger" through "ThermalAssistant".
void ExchangeLoggerAndHardware(CProfileIo& io, CSettings& settings);

// The 54 sound keys in list order.
extern const wchar_t* const g_soundKeys[54];
