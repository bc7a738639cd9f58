// "Loger", "Team", "Radar", "Fanet", "Hardware", "ThermalAssistant".
#include <algorithm>
#include <cstring>

#include "config/profile/ProfileIo.h"
#include "config/profile/ProfileSections.h"
#include "config/settings/Settings.h"

namespace {

// The direction held by io decides whether each line writes the field or fills it, so most keys
// need only one line for both loading and saving.
void ExchangeLogger(CProfileIo& io, CLoggerSettings& l) {
  // The spelling is part of the profile format and also appears in DeleteProfileSections; changing
  // it would lose the logger settings of existing profiles.
  const std::wstring section = L"Loger";
  io.Text(section, L"Pilot", l.pilot);
  io.Text(section, L"Copilot", l.copilot);
  io.Text(section, L"RegNum", l.regNum);
  io.Text(section, L"Cid", l.cid);
  io.Text(section, L"Ccl", l.ccl);
  io.Int(section, L"StartType", l.startType);
  io.Int(section, L"LoggingInterval", l.loggingInterval);
  io.Double(section, L"FastOzDist", l.fastOzDist);
  if (!io.Saving()) io.Bool(section, L"PermanentOn", l.permanentOn);  // read only
  io.Bool(section, L"AutoStop", l.autoStop);
  io.Bool(section, L"AutoENL", l.autoEnl);
  io.Int(section, L"LogStopMsgTime", l.logStopMsgTime);
  io.Int(section, L"LogStopTime", l.logStopTime);
  io.Bool(section, L"LogStopSound", l.logStopSound);
  io.Bool(section, L"LogWindContainer", l.logWindContainer);
  io.Bool(section, L"LogRadar", l.logRadar);
  io.Double(section, L"TasStartLimit", l.tasStartLimit);
  io.Double(section, L"TasFinishLimit", l.tasFinishLimit);
  io.Double(section, L"GspStartLimit", l.gspStartLimit);
  io.Double(section, L"GspFinishLimit", l.gspFinishLimit);
  io.Double(section, L"VarioStartLimit", l.varioStartLimit);
  io.Double(section, L"VarioFinishLimit", l.varioFinishLimit);
  // Keeps the stop at least 10 after its message, and needs both times read first. A profile with
  // a message time of 60 and a stop time of 30 ends up with a stop time of 70. A save writes the
  // two as they are.
  if (!io.Saving()) l.logStopTime = std::max(l.logStopTime, l.logStopMsgTime + 10);
}

// Covers three sections that need no conversion: values pass straight between the profile and the
// settings, without limits being applied here.
void ExchangeTeamRadarFanet(CProfileIo& io, CSettings& s) {
  io.Double(L"Team", L"OrigLon", s.team.origLon);
  io.Double(L"Team", L"OrigLat", s.team.origLat);
  io.Int(L"Team", L"Pwd", s.team.pwd);
  io.Int(L"Radar", L"TargetLostSecs", s.radar.targetLostSecs);
  io.Int(L"Radar", L"TrackSecs", s.radar.trackSecs);
  io.Bool(L"Radar", L"ConfigureDevice", s.radar.configureDevice);
  io.Pen(L"Radar", L"RadarAboveFill", s.radar.radarAboveFill);
  io.Pen(L"Radar", L"RadarBelowFill", s.radar.radarBelowFill);
  io.Pen(L"Radar", L"RadarInsideFill", s.radar.radarInsideFill);
  CFanetSettings& f = s.fanet;
  io.Bool(L"Fanet", L"Enable", f.enable);
  io.Int(L"Fanet", L"Type", f.type);
  if (io.Saving()) io.Int(L"Fanet", L"GroundType", f.groundType);  // written, never read
  io.Bool(L"Fanet", L"DoFanet", f.doFanet);
  io.Bool(L"Fanet", L"DoKestra", f.doKestra);
  io.Bool(L"Fanet", L"EnableTracking", f.enableTracking);
  io.Bool(L"Fanet", L"BroadcastName", f.broadcastName);
}

// Stores the record as its raw memory image, so the layout of CLx1600Record is itself the profile
// format. Reordering its fields or changing their sizes would make older profiles fill the wrong
// fields, and the record must stay plain data that memcpy may copy.
void ExchangeLx1600(CProfileIo& io, CLx1600Record& record) {
  std::vector<uint8_t> bytes(sizeof record);
  // Gives a save the bytes to write and a load the present record to start from.
  std::memcpy(bytes.data(), &record, sizeof record);
  if (io.Bytes(L"Hardware", L"LX1600Setting", bytes) && !io.Saving()) {
    // The smaller size wins, so a stored value of another length neither overruns the record nor
    // reads past the bytes. A 10-byte value replaces at most the first 10 bytes, and the remainder
    // keeps its old content; a longer value loses its tail.
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  }
}

// Takes the whole CSettings and not just the hardware part, because saving needs its locked Read
// for the LX1600 record.
void ExchangeDeviceKeys(CProfileIo& io, CSettings& s) {
  CHardwareSettings& h = s.hardware;
  const std::wstring section = L"Hardware";
  io.Bool(section, L"DeviceToPocket", h.deviceToPocket);
  io.Bool(section, L"PocketToDevice", h.pocketToDevice);
  io.Bool(section, L"DevPlaySound", h.devPlaySound);
  // Both branches carry the same seven plain keys in a different order, so a key added to one
  // belongs in the other too. The LX1600 record is saved inside this branch but loaded at the end
  // of the function.
  if (io.Saving()) {
    io.Bool(section, L"EnumPortsFast", h.enumPortsFast);
    io.Bool(section, L"AutoCloseUpload", h.autoCloseUpload);
    io.Bool(section, L"ResetAfterUpload", h.resetAfterUpload);
    io.Int(section, L"EnumPortsLast", h.enumPortsLast);
    io.Int(section, L"HwIndex", h.hwIndex);
    io.Text(section, L"DevDefDevice", h.devDefDevice);
    // The vario writes its record under the lock while a save runs.
    CLx1600Record lx = s.Read(&CSettings::hardware).lx1600;
    // Works on the copy taken through Read, so the bytes written come from one state of the record
    // and not from one half updated by the vario.
    ExchangeLx1600(io, lx);
    io.Int(section, L"DevBufSize", h.devBufSize);
  } else {
    io.Int(section, L"HwIndex", h.hwIndex);
    io.Bool(section, L"AutoCloseUpload", h.autoCloseUpload);
    io.Bool(section, L"ResetAfterUpload", h.resetAfterUpload);
    io.Bool(section, L"EnumPortsFast", h.enumPortsFast);
    io.Int(section, L"EnumPortsLast", h.enumPortsLast);
    io.Text(section, L"DevDefDevice", h.devDefDevice);
    io.Int(section, L"DevBufSize", h.devBufSize);
  }
  io.Bool(section, L"DisplayStatOnFlightFinish", h.displayStatOnFlightFinish);
  io.Bool(section, L"DLFlightOnFlightFinish", h.dlFlightOnFlightFinish);
  io.Bool(section, L"Vario", h.vario);
  // Fills the record in place, without a copy, since LoadProfile already holds the write lock
  // here.
  if (!io.Saving()) ExchangeLx1600(io, h.lx1600);
}

// Shares the "Hardware" section with ExchangeDeviceKeys, so a new key must not clash with a name
// used there; "Vario" is already taken by it. The Vario and Stf groups run in parallel, each with
// three frequencies, a threshold pair and a switch, and only the Vario group has an extra
// threshold for the ground.
void ExchangeVarioKeys(CProfileIo& io, CHardwareSettings& h) {
  const std::wstring section = L"Hardware";
  io.Int(section, L"GpsDelta", h.gpsDelta);
  io.Int(section, L"VarioAvgSeconds", h.varioAvgSeconds);
  io.Int(section, L"VarioFilter", h.varioFilter);
  io.Int(section, L"VarioFreqMin", h.varioFreqMin);
  io.Int(section, L"VarioFreqZero", h.varioFreqZero);
  io.Int(section, L"VarioFreqMax", h.varioFreqMax);
  io.Double(section, L"VarioSilenceThresholdMin", h.varioSilenceThresholdMin);
  io.Double(section, L"VarioSilenceThresholdMax", h.varioSilenceThresholdMax);
  io.Double(section, L"VarioSilenceThresholdMaxGround", h.varioSilenceThresholdMaxGround);
  io.Bool(section, L"VarioUseSilenceThreshold", h.varioUseSilenceThreshold);
  io.Int(section, L"StfFreqMin", h.stfFreqMin);
  io.Int(section, L"StfFreqZero", h.stfFreqZero);
  io.Int(section, L"StfFreqMax", h.stfFreqMax);
  io.Double(section, L"StfSilenceThresholdMin", h.stfSilenceThresholdMin);
  io.Double(section, L"StfSilenceThresholdMax", h.stfSilenceThresholdMax);
  io.Bool(section, L"StfUseSilenceThreshold", h.stfUseSilenceThreshold);
  io.Bool(section, L"VarioMute", h.varioMute);
  io.Bool(section, L"VarioInertial", h.varioInertial);
  io.Bool(section, L"AudioSTF", h.audioStf);
}

// Every key here goes both ways, and the values are neither converted nor adjusted after a load.
void ExchangeThermalAssistant(CProfileIo& io, CThermalAssistantSettings& t) {
  const std::wstring section = L"ThermalAssistant";
  io.Bool(section, L"UseTA", t.useTa);
  io.Double(section, L"VarioAutoPopup", t.varioAutoPopup);
  io.Double(section, L"VarioSound", t.varioSound);
  io.Int(section, L"Sound", t.sound);
  io.Double(section, L"SoundSec", t.soundSec);
  io.Double(section, L"SoundAngle", t.soundAngle);
  io.Double(section, L"Zoom", t.zoom);
  io.Bool(section, L"HideMap", t.hideMap);
}

}  // namespace

// LoadProfile calls this under the settings' write lock and SaveProfile calls it without one. That
// is why a field which other threads change during a save has to be copied under the lock first,
// as ExchangeDeviceKeys does.
void ExchangeLoggerAndHardware(CProfileIo& io, CSettings& s) {
  ExchangeLogger(io, s.logger);
  ExchangeTeamRadarFanet(io, s);
  ExchangeDeviceKeys(io, s);
  ExchangeVarioKeys(io, s.hardware);
  ExchangeThermalAssistant(io, s.thermalAssistant);
}
