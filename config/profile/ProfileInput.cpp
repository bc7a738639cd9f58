// "Units", "SerialReader", "SimReader", "FileReader", "Fonts",
// "FlightProps" and "Warnings".
#include <algorithm>
#include <cwctype>

#include "config/profile/ProfileIo.h"
#include "config/profile/ProfileSections.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/settings/ProfileArchive.h"

namespace {

// Pairs a profile key with the quantity whose unit name it holds.
struct UnitKey {
  const wchar_t* key;
  EQuantity quantity;
};
// Handled in one loop by ExchangeUnits. Pressure and Weight are exchanged apart from these, after
// the ballast kind.
constexpr UnitKey kUnitKeys[] = {{L"Distance", EQuantity::Distance}, {L"Altitude", EQuantity::Altitude},
                                 {L"Speed", EQuantity::Speed},       {L"VertSpeed", EQuantity::VertSpeed},
                                 {L"XC-Speed", EQuantity::XcSpeed},  {L"Wind", EQuantity::Wind},
                                 {L"Load", EQuantity::Load}};

// A unit name through the profile: saved as it is, read back into the units.
void ExchangeUnitName(CProfileIo& io, const std::wstring& section, const wchar_t* key, CUnitConverter& units,
                      EQuantity q) {
  // Starts from the unit in use, which is the text a save writes.
  std::wstring name = units.Quantity(q).unitName;
  io.Text(section, key, name);
  if (io.Saving()) return;
  // A distance name that contains "ml" is read as "mi". Other quantities are left out, so the same
  // letters there are not changed.
  if (q == EQuantity::Distance && name.find(L"ml") != std::wstring::npos) name = L"mi";
  units.SetUnitNameOrKeep(q, name);
}

// Most values pass through a local variable, because the converter offers getters and setters and
// not fields that io could fill directly. On a save the setters merely get back what was just
// taken from the converter.
void ExchangeUnits(CProfileIo& io, CSettings& s, bool mainLoad) {
  const std::wstring section = L"Units";
  // A save always describes the units in use. A load changes those only for the main settings;
  // loading any other settings goes to the defaults' converter and leaves the display alone.
  CUnitConverter* units = (io.Saving() || mainLoad) ? g_activeUnits : g_defaultsUnits;
  // Without a converter the unit keys are skipped, but LCID below is still exchanged.
  if (units) {
    for (const UnitKey& u : kUnitKeys) ExchangeUnitName(io, section, u.key, *units, u.quantity);
    int32_t ballast = static_cast<int32_t>(units->GetBallastKind());
    io.Int(section, L"Ballast", ballast);
    units->SetBallastKind(static_cast<uint32_t>(ballast));
    ExchangeUnitName(io, section, L"Pressure", *units, EQuantity::Pressure);
    ExchangeUnitName(io, section, L"Weight", *units, EQuantity::Weight);
    std::wstring temperature = units->GetTemperatureUnit();
    io.Text(section, L"Temperature", temperature);
    units->SetTemperatureUnit(temperature);
    std::wstring mask = units->GetCoordMask();
    io.Text(section, L"LatLonMask", mask);
    units->SetCoordMask(mask);
    double utc = GetUtcOffsetSetting();
    io.Double(section, L"UTCOffset", utc);
    // The offset belongs to the whole process and not to the chosen converter, so loading other
    // settings must not change it.
    if (!io.Saving() && mainLoad) SetUtcOffsetSetting(utc);
    int32_t daylight = units->GetDaylight();
    io.Int(section, L"Daylight", daylight);
    units->SetDaylight(daylight);
    // Runs after the last unit, the offset and the daylight value are in place, so that both
    // updates work from the complete set. A save has changed nothing and needs neither.
    if (!io.Saving()) {
      units->UpdateUtcOffset();
      units->UpdateFactors();
    }
  }
  io.Int(section, L"LCID", s.lcid);
}

// Exchanges the three input sources in turn. The simulator's position is the one part whose format
// depends on what the profile says about itself.
void ExchangeReaders(CProfileIo& io, CSettings& s) {
  CInputSettings& in = s.input;
  const std::wstring serial = L"SerialReader";
  io.Text(serial, L"ComParams", in.comParams);
  io.Text(serial, L"ComInit1", in.comInit[0]);
  io.Text(serial, L"ComInit2", in.comInit[1]);
  io.Text(serial, L"ComInit3", in.comInit[2]);
  io.Int(serial, L"Last_In_Block", in.lastInBlock);
  io.Bool(serial, L"IgnoreNmeaChecksum", in.ignoreNmeaChecksum);
  // The division drops the remainder: a timeout of 2500 ms is stored as 2 and comes back as 2000
  // ms.
  int32_t seconds = in.staleFixTimeout / 1000;  // held in ms, stored in whole seconds
  io.Int(serial, L"LastFixResetSec", seconds);
  if (!io.Saving()) in.staleFixTimeout = seconds * 1000;
  io.Bool(serial, L"CheckGpsDateRollover", in.checkGpsDateRollover);

  const std::wstring sim = L"SimReader";
  if (io.Saving()) {
    io.Angle(sim, L"Lat", in.simLat);
    io.Angle(sim, L"Lon", in.simLon);
    // Marks the position as written in degrees; without this mark the next load would take the
    // numbers for radians.
    std::wstring unit = L"deg";
    io.Text(sim, L"LaLoUnit", unit);
  } else {
    std::wstring unit;
    // Read straight from the archive with an empty default, so a profile lacking the key falls
    // into the radians branch.
    io.Archive().GetString(unit, sim.c_str(), L"LaLoUnit", L"");
    // Makes the comparison ignore case, as the save writes "deg" in small letters.
    std::transform(unit.begin(), unit.end(), unit.begin(), [](wchar_t c) { return std::towupper(c); });
    if (unit == L"DEG") {
      io.Angle(sim, L"Lat", in.simLat);
      io.Angle(sim, L"Lon", in.simLon);
    } else {  // older profiles: radians as plain numbers
      // The settings hold radians themselves, so an old value such as 0.7854, about 45 degrees, is
      // taken over without conversion.
      io.Double(sim, L"Lat", in.simLat);
      io.Double(sim, L"Lon", in.simLon);
    }
  }
  io.Double(sim, L"Alt", in.simAlt);
  io.Double(sim, L"Trk", in.simTrk);
  io.Double(sim, L"Speed", in.simSpeed);
  io.Int(sim, L"DataRate", in.simDataRate);
  io.Bool(sim, L"SimMovablePlane", in.simMovablePlane);

  const std::wstring file = L"FileReader";
  io.Int(file, L"DataRate", in.replayDataRate);
  io.Text(file, L"FileName", in.replayFileName);
  io.Bool(file, L"Repeat", in.repeat);
  io.Text(file, L"NMEAFileName", in.nmeaFileName);
  io.Int(file, L"NMEACPS", in.nmeaCps);
}

// Reads only the fonts common to all pages. Their heights are still those of the saving screen at
// this point; LoadProfile rescales them together with the page fonts once everything is read.
void ExchangeFontsAndFlightProps(CProfileIo& io, CSettings& s) {
  const std::wstring fonts = L"Fonts";
  io.Font(fonts, L"StatSmall", s.fonts[kFontStatSmall]);
  io.Font(fonts, L"StatLarge", s.fonts[kFontStatLarge]);
  io.Font(fonts, L"ListItem", s.fonts[kFontListItem]);
  io.Font(fonts, L"ToolZoom", s.fonts[kFontToolZoom]);
  io.Int(fonts, L"FileHeight", s.fileHeight);
  const std::wstring props = L"FlightProps";
  io.Double(props, L"AltRes", s.flightProps.altRes);
  io.Bool(props, L"AltLinked", s.flightProps.altLinked);
  io.Bool(props, L"AutoQNH", s.flightProps.autoQnh);
  io.Double(props, L"ShadowSpeedFactor", s.flightProps.shadowSpeedFactor);
  io.Double(props, L"McStep", s.flightProps.mcStep);
}

void ExchangeWarnings(CProfileIo& io, CSettings& s) {
  CWarningSettings& w = s.warnings;
  const std::wstring section = L"Warnings";
  // The switches travel as one byte each. The copy is needed because io works on a byte vector and
  // not on the settings' own array.
  std::vector<uint8_t> bytes(w.asWarnings.begin(), w.asWarnings.end());
  // Switches are copied back only if the value was read, and any byte other than 0 turns its
  // switch on. A value of 5 bytes sets switches 0 to 4 and leaves the others as they were.
  if (io.Bytes(section, L"AsWarnings", bytes) && !io.Saving()) {
    // At most 32 switches; a shorter value changes only its first ones.
    for (size_t i = 0; i < bytes.size() && i < w.asWarnings.size(); ++i) w.asWarnings[i] = bytes[i] != 0;
  }
  io.Int(section, L"AsWarnMinutesOff", w.asWarnMinutesOff);
  io.Int(section, L"AsWarnTime", w.asWarnTime);
  io.Double(section, L"AsWarnDis", w.asWarnDis);
  io.Double(section, L"AsWarnAlt", w.asWarnAlt);
  io.Pen(section, L"AirspaceWarnFill", w.airspaceWarnFill);
  io.Bool(section, L"AirspaceShowWarnings", w.airspaceShowWarnings);
  io.Double(section, L"AltWarnMeAlt", w.altWarnMeAlt);
  io.Int(section, L"AltWarnMeTime", w.altWarnMeTime);
  io.Bool(section, L"AltitudeShowWarnings", w.altitudeShowWarnings);
  io.Bool(section, L"RadarInfo", w.radarInfo);
  io.Bool(section, L"RadarEnableAudio", w.radarEnableAudio);
  io.Bool(section, L"RadarShowConnectMsg", w.radarShowConnectMsg);
  io.Double(section, L"HideAirspaceAbove", w.hideAirspaceAbove);
  io.Bool(section, L"ShowGearAltWarning", w.showGearAltWarning);
  io.Int(section, L"GearWarningAlt", w.gearWarningAlt);
  io.Bool(section, L"ShowGearTakeoffWarning", w.showGearTakeoffWarning);
}

}  // namespace

// mainLoad concerns only the units. SaveProfile passes false, which makes no difference there
// because saving selects the active units anyway.
void ExchangeInputAndWarnings(CProfileIo& io, CSettings& s, bool mainLoad) {
  ExchangeUnits(io, s, mainLoad);
  ExchangeReaders(io, s);
  ExchangeFontsAndFlightProps(io, s);
  ExchangeWarnings(io, s);
}
