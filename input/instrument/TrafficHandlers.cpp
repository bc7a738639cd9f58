/*
 * Turns the traffic device's sentences into calls on a registered sink, and its log sentences into
 * flight log records. HandleTrafficSentence picks a handler by the sentence's type id; the handler
 * reads the fields, with a fallback for empty ones, and passes the result on. Sinks are held as
 * raw atomic pointers and not owned, so a registered one must outlive its registration. Only the
 * alarm level goes into the stamped values, where the next status sentence compares against it.
 */
#include <atomic>
#include <cmath>
#include <string>

#include "input/fix/RefusedValue.h"
#include "input/device/InstrumentOutput.h"
#include "input/fix/StampedValues.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/instrument/TrafficSink.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/NmeaUnits.h"

namespace {
constexpr double kUnset = -16384.0;
constexpr int32_t kNmeaOutMode = 81;
// An IGC record line holds at most 76 characters: "LFLA" comes first.
constexpr size_t kMaxLoggedText = 72;
constexpr double kMaxDistance = 32767.0;

CTrafficSink g_defaultTraffic;
std::atomic<CTrafficSink*> g_traffic{nullptr};
std::atomic<CLoggerRecordSink*> g_logger{nullptr};

double ReadOr(const CNmeaSentence& s, int field, double fallback) {
  double value = fallback;
  s.GetDouble(field, value);
  return value;
}

// A distance or height (m) beyond the device's data port (16 bits signed),
// or a bearing beyond a half circle, is no traffic value: refused (unset).
double ReadRanged(const CNmeaSentence& s, int field, double limit) {
  // A missing or unreadable field leaves value at kUnset, so it returns here like a value in
  // range. Only a number beyond the limit, such as a distance of 40000, goes on to be logged.
  double value = kUnset;
  if (!s.GetDouble(field, value) || std::fabs(value) <= limit) return value;
  // The name and the field are cut short to bound the length of the log line.
  const std::string_view name = s.GetFieldText(0).substr(0, 8), text = s.GetFieldText(field).substr(0, 24);
  LogRefusedValue(L"traffic", std::wstring(name.begin(), name.end()) + L" field " + std::to_wstring(field) + L" (" +
                  std::wstring(text.begin(), text.end()) + L") is beyond the traffic device's range");
  return kUnset;
}
double ReadDistance(const CNmeaSentence& s, int field) { return ReadRanged(s, field, kMaxDistance); }

int32_t ReadIntOr(const CNmeaSentence& s, int field, int32_t fallback) {
  int32_t value = fallback;
  s.GetInt(field, value);
  return value;
}

void HandlePflau(CStampedValues& v, const CNmeaSentence& s) {
  CTrafficSink& sink = GetTrafficSink();
  // Reported for each status sentence, also at alarm level 0, before any field is read.
  sink.OnStatusSentence();
  const int32_t level = ReadIntOr(s, 5, 0);
  uint16_t alarmType = 256;
  if (!s.GetHex(7, alarmType)) alarmType = 256;
  if (level != 0) {
    // The stored level must be read before SetInt below replaces it. Going from 1 to 2 shows a
    // notice with sound, staying at 2 shows it silently, and level 3 sounds each time.
    const int32_t previous = v.GetInt(slot::kTrafficAlarm);
    sink.ShowTrafficNotice({ReadRanged(s, 6, 180.0), ReadDistance(s, 8), ReadDistance(s, 9), alarmType,
                            s.GetFieldText(10), level > previous || level == 3});
  }
  v.SetInt(slot::kTrafficAlarm, level);
}

void HandlePflaa(const CNmeaSentence& s) {
  STrafficTarget target{};
  // 255 stands for no type given, so the letter becomes '?'. Type 1 gives 'I' and 'N', type 2
  // gives 'G' and 'N', and type 0 gives '?' and 'Y'.
  int32_t idType = 255;
  const bool typeGiven = s.GetInt(5, idType);
  target.idTypeLetter = idType == 1 ? L'I' : idType == 2 ? L'G' : L'?';
  target.idClass = !typeGiven ? L'?' : idType != 0 ? L'N' : L'Y';
  // This view points into the sentence's own buffer, which the next line overwrites. A sink that
  // keeps the id has to copy it.
  target.id = s.GetFieldText(6);
  target.alarmLevel = ReadIntOr(s, 1, 0);
  target.relativeNorth = ReadDistance(s, 2);
  target.relativeEast = ReadDistance(s, 3);
  target.relativeVertical = ReadDistance(s, 4);
  target.track = ReadOr(s, 7, 0.0) * nmea::kDegToRad;
  target.turnRate = ReadOr(s, 8, kUnset);
  target.groundSpeed = ReadOr(s, 9, kUnset);
  target.climbRate = ReadOr(s, 10, kUnset);
  target.aircraftType = 1;
  s.GetHex(11, target.aircraftType);
  target.noTrack = ReadIntOr(s, 12, 0) == 1;
  CTrafficSink& sink = GetTrafficSink();
  // The update comes before the notice because it returns the target's previous alarm level, which
  // decides about the sound. A result of -1, as from the default sink, ends the handling here.
  const int32_t previous = sink.UpdateTarget(target);
  // A target without direction: its north value is the distance.
  if (previous < 0 || target.relativeEast != kUnset || target.alarmLevel == 0) return;
  // Reached only by a target without an east value, so there is no bearing to give and the north
  // value serves as the distance.
  sink.ShowTrafficNotice({kUnset, target.relativeVertical, target.relativeNorth, 2, target.id,
                          target.alarmLevel > previous || target.alarmLevel == 3});
}

// Field 2 names the setting and field 3 holds its value. A numeric setting whose value cannot be
// read matches no later branch either and is dropped. For NMEAOUT a missing mode reads as 0, which
// differs from the wanted mode and so also leads to the request if the pilot allows it.
void HandlePflac(const CNmeaSentence& s) {
  CTrafficSink& sink = GetTrafficSink();
  const std::string_view key = s.GetFieldText(2);
  int32_t number = 0;
  if (key == "HWVER") sink.SetHwVersion(s.GetFieldText(3));
  else if (key == "SWVER") sink.SetSwVersion(s.GetFieldText(3));
  else if (key == "SWEXP") sink.SetSwExpiry(s.GetFieldText(3));
  else if (key == "CFLAGS" && s.GetInt(3, number)) sink.SetCFlags(number);
  else if (key == "PRIV" && s.GetInt(3, number)) sink.SetPriv(number);
  else if (key == "NOTRACK" && s.GetInt(3, number)) sink.SetNoTrack(number);
  else if (key == "RADIOID" && s.GetInt(3, number)) sink.SetRadioId(number, s.GetFieldText(4));
  else if (key == "NMEAOUT" && ReadIntOr(s, 3, 0) != kNmeaOutMode && sink.MayConfigureDevice()) {
    // Changes the device's stored setting: only with the pilot's consent.
    std::string body = "PFLAC,S,NMEAOUT,81";
    SendNmeaSentence(body);
  }
}

// The text between the first ',' and the '*', printable and bounded, as the
// traffic device's record of the flight log.
void HandlePflal(const CNmeaSentence& s) {
  CLoggerRecordSink* logger = GetLoggerRecordSink();
  const std::string_view text = s.GetSentenceText();
  const size_t comma = text.find(',');
  const size_t star = text.find('*');
  // A sentence without a '*' after its first comma is dropped, which also keeps the length
  // computed below from wrapping around.
  if (!logger || comma == std::string_view::npos || star == std::string_view::npos || star < comma) return;
  std::string record;
  // "$PFLAL,abc*12" yields "abc". Further commas stay in the text, and skipped characters do not
  // count towards the limit.
  for (char c : text.substr(comma + 1, star - comma - 1)) {
    if (record.size() >= kMaxLoggedText) break;
    if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) record.push_back(c);
  }
  logger->AddTrafficRecord(record);
}
}  // namespace

void HandleTrafficSentence(CStampedValues& values, const CNmeaSentence& sentence) {
  switch (sentence.GetType()) {
    case nmea::kPflau:
      HandlePflau(values, sentence);
      break;
    case nmea::kPflaa:
      HandlePflaa(sentence);
      break;
    case nmea::kPflac:
      HandlePflac(sentence);
      break;
    case nmea::kPflae:
      // A severity or code that is missing or unreadable is passed on as -1.
      GetTrafficSink().OnDeviceError(ReadIntOr(sentence, 2, -1), ReadIntOr(sentence, 3, -1));
      break;
    case nmea::kPflal:
      HandlePflal(sentence);
      break;
    case nmea::kPgav6:
      GetTrafficSink().OnTransceiverSentence();
      break;
    default:
      break;
  }
}

void SetTrafficSink(CTrafficSink* sink) { g_traffic.store(sink); }
CTrafficSink& GetTrafficSink() {
  // Loaded once, so the null test and the returned reference use the same pointer even if another
  // thread registers a sink in between.
  CTrafficSink* sink = g_traffic.load();
  return sink ? *sink : g_defaultTraffic;
}
void SetLoggerRecordSink(CLoggerRecordSink* sink) { g_logger.store(sink); }
CLoggerRecordSink* GetLoggerRecordSink() { return g_logger.load(); }
