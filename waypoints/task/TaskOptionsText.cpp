// The options text: "TaskTime=...s" followed by the set rules as key=value
// items, and its reading back.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "core/text/CheckedInt.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtil.h"
#include "waypoints/task/TaskOptions.h"
#include "waypoints/task/TextItems.h"

namespace {

constexpr double kTaskOptionsTextSecondsPerDay = 86400.0;
// A declaration line holds at most 70 characters besides its comma.
constexpr size_t kLineWidth = 70;

const wchar_t* BoolText(bool value) { return value ? L"true" : L"false"; }

// The whole second of the day a gate opens at; 0 (no gate) for a time no
// int holds in seconds, which the reader refuses anyway.
int32_t GateSeconds(double dayFraction) {
  int32_t seconds = 0;
  return ToIntChecked(RoundHalfAway(dayFraction * kTaskOptionsTextSecondsPerDay), seconds) ? seconds : 0;
}

// The minute of the day the writer shows for a time (from 31 seconds on, the next one).
int32_t ShownMinute(double dayFraction) { return ((GateSeconds(dayFraction) + 29) / 60) % 1440; }

class COptionsWriter {
 public:
  explicit COptionsWriter(CUnitConverter& units) : m_units(units) {}

  void Item(const wchar_t* key, const std::wstring& value) {
    m_text += L',';
    m_text += key;
    m_text += L'=';
    m_text += value;
  }
  void Flag(const wchar_t* key, bool value) { Item(key, BoolText(value)); }
  void Int(const wchar_t* key, int32_t value) {
    m_units.FormatInt(m_scratch, value);
    Item(key, m_scratch);
  }
  void TimeOfDay(const wchar_t* key, double dayFraction) {
    CUnitConverter::FormatHoursMinutes(m_scratch, dayFraction, 1.0);
    Item(key, m_scratch);
  }
  std::wstring& Text() { return m_text; }
  std::wstring& Scratch() { return m_scratch; }

 private:
  CUnitConverter& m_units;
  std::wstring m_text;
  std::wstring m_scratch;
};

// Declaration lines: each piece is cut back to the last comma within the
// window; a piece without a comma takes the rest whole, so nothing is lost.
void CutIntoLines(CStrList& lines, std::wstring key, std::wstring_view text) {
  lines.RemoveAll();
  if (EndsWith(key, L"TSK", true)) key += L'N';
  const size_t window = key.size() < kLineWidth ? kLineWidth - key.size() : 1;
  while (!text.empty()) {
    std::wstring_view piece = text;
    text = {};
    if (piece.size() > window) {
      const size_t comma = piece.substr(0, window).rfind(L',');
      if (comma != std::wstring_view::npos) {
        text = piece.substr(comma + 1);
        piece = piece.substr(0, comma);
      }
    }
    lines.Add(key + L',' + std::wstring(piece));
  }
}

}  // namespace

std::wstring& CTaskOptions::Format(std::wstring& out, CStrList* lines, CUnitConverter& units,
                                   const std::wstring& key) const {
  COptionsWriter w(units);
  units.FormatInt(w.Scratch(), taskTime);
  w.Text() = L"TaskTime=" + w.Scratch() + L"s";
  if (assignedArea) w.Flag(L"WpDis", false);
  if (maxStartGroundSpeed != kUnset) w.Item(L"MaxGsp", units.FormatSpeedAuto(w.Scratch(), maxStartGroundSpeed, true));
  if (maxStartAltitude != kUnset) w.Item(L"MaxAlt", units.FormatAltitude(w.Scratch(), L"%.0f", maxStartAltitude, true));
  if (belowAltitude != kUnset) w.Item(L"BelAlt", units.FormatAltitude(w.Scratch(), L"%.0f", belowAltitude, true));
  if (belowTime != kUnsetInt) w.Int(L"BelTime", belowTime);
  if (finish1000m) w.Flag(L"1000m", true);
  w.Flag(L"Near", nearFinish);
  if (startTop) w.Flag(L"StartTop", true);
  if (HasGates()) {
    w.Int(L"NoStart", GateSeconds(firstGateTime));
    w.TimeOfDay(L"GateTime", firstGateTime);
    w.Int(L"GateIntSec", gateInterval);
    w.Int(L"GateInterval", gateInterval / 60);
    w.Int(L"GateCount", gateCount);
    w.Int(L"GracePeriod", gracePeriod);
  }
  if (pevBefore > 0) w.Int(L"PevB", pevBefore);
  if (pevValidStart > 0) w.Int(L"PevS", pevValidStart);
  if (pevAfter > 0) w.Int(L"PevA", pevAfter);
  if (deadline > 0) w.TimeOfDay(L"Deadline", deadline);
  if (essCone > 0) {
    units.FormatDouble(w.Scratch(), essCone);
    w.Item(L"EssCone", w.Scratch());
  }
  w.Flag(L"StartOnEntry", startOnEntry);
  w.Flag(L"Short", shortTask);
  if (lines) {
    CutIntoLines(*lines, key, w.Text());
    out.clear();
  } else {
    out = key + L',' + w.Text();
  }
  return out;
}

namespace {

// Reads one options text into the record; remembers a gate time and an
// interval given in seconds so that the minutes the writer puts after them
// do not undo them.
class COptionsReader {
 public:
  COptionsReader(CTaskOptions& options, CUnitConverter& units) : m_o(options), m_units(units) {}

  void Item(const std::wstring& key, std::wstring_view value);

 private:
  int32_t Int(std::wstring_view value, int32_t def = 0) { return m_units.ParseInt(value, def); }
  bool Bool(std::wstring_view value) { return m_units.ParseBool(value, false); }
  int32_t Duration(std::wstring_view value) {
    const int32_t seconds = m_units.ParseDuration(value);
    return seconds == CTaskOptions::kUnsetInt ? 0 : seconds;
  }
  // Distances and speeds; unset when empty, unreadable or beyond any real
  // rule (a damaged number).
  template <class Parse>
  double Measure(std::wstring_view value, Parse parse) {
    constexpr double kLargest = 1e6;  // m, m/s
    if (TrimWhite(value).empty()) return CTaskOptions::kUnset;
    bool error = false;
    const double v = parse(value, &error);
    return error || !(v >= -kLargest && v <= kLargest) ? CTaskOptions::kUnset : v;
  }
  void GateTime(std::wstring_view value);
  void GateInterval(int32_t minutes);

  CTaskOptions& m_o;
  CUnitConverter& m_units;
  bool m_gateInSeconds = false;
  bool m_intervalInSeconds = false;
};

// The writer puts the whole minutes after the seconds: the same interval
// keeps its seconds.
void COptionsReader::GateInterval(int32_t minutes) {
  if (m_intervalInSeconds && minutes == m_o.gateInterval / 60) return;
  // Minutes beyond the int range in seconds give the largest interval.
  m_o.gateInterval = static_cast<int32_t>(std::clamp<int64_t>(int64_t(minutes) * 60, INT32_MIN, INT32_MAX));
  m_intervalInSeconds = false;
}

void COptionsReader::GateTime(std::wstring_view value) {
  const double gate = m_units.ParseHoursMinutes(std::wstring(value));
  // A time whose seconds no int holds is refused.
  int32_t seconds;
  if (gate != CTaskOptions::kUnset && !ToIntChecked(RoundHalfAway(gate * kTaskOptionsTextSecondsPerDay), seconds)) return;
  // The minute shown for a gate read in seconds just before: keep the seconds.
  if (m_gateInSeconds && gate != CTaskOptions::kUnset && m_o.HasGates() &&
      static_cast<int32_t>(RoundHalfAway(gate * 1440.0)) % 1440 == ShownMinute(m_o.firstGateTime))
    return;
  m_o.firstGateTime = gate;
  m_gateInSeconds = false;
}

void COptionsReader::Item(const std::wstring& key, std::wstring_view value) {
  CTaskOptions& o = m_o;
  if (key == L"TASKTIME") {
    o.taskTime = Duration(value);
  } else if (key == L"WPDIS") {
    o.assignedArea = !Bool(value);
  } else if (key == L"MAXGSP") {
    o.maxStartGroundSpeed = Measure(value, [&](std::wstring_view v, bool* e) { return m_units.ParseSpeed(v, 1.0, e); });
  } else if (key == L"MAXALT") {
    o.maxStartAltitude = Measure(value, [&](std::wstring_view v, bool* e) { return m_units.ParseDistance(v, 1.0, e); });
  } else if (key == L"BELALT") {
    o.belowAltitude = Measure(value, [&](std::wstring_view v, bool* e) { return m_units.ParseDistance(v, 1.0, e); });
  } else if (key == L"BELTIME") {
    o.belowTime = Int(value, CTaskOptions::kUnsetInt);
  } else if (key == L"1000M") {
    o.finish1000m = Bool(value);
  } else if (key == L"NEAR") {
    o.nearFinish = Bool(value);
  } else if (key == L"STARTTOP" || key == L"TOPS") {
    o.startTop = Bool(value);
  } else if (key == L"NOSTART") {
    const int32_t seconds = m_units.ParseDuration(value);
    o.firstGateTime = seconds == CTaskOptions::kUnsetInt ? CTaskOptions::kUnset : seconds / kTaskOptionsTextSecondsPerDay;
    m_gateInSeconds = seconds != CTaskOptions::kUnsetInt;
  } else if (key == L"GATETIME") {
    GateTime(value);
  } else if (key == L"DEADLINE") {
    o.deadline = m_units.ParseHoursMinutes(std::wstring(value));
  } else if (key == L"ESSCONE") {
    o.essCone = m_units.ParseDouble(value, CTaskOptions::kUnset);
  } else if (key == L"GATEINTERVAL") {
    GateInterval(Int(value));
  } else if (key == L"GATEINTSEC") {
    o.gateInterval = Int(value);
    m_intervalInSeconds = true;
  } else if (key == L"GATECOUNT") {
    o.gateCount = Int(value);
  } else if (key == L"GRACEPERIOD") {
    o.gracePeriod = Int(value);
  } else if (key == L"PEVB") {
    o.pevBefore = Int(value);
  } else if (key == L"PEVS") {
    o.pevValidStart = Int(value);
  } else if (key == L"PEVA") {
    o.pevAfter = Int(value);
  } else if (key == L"STARTONENTRY") {
    o.startOnEntry = Bool(value);
  } else if (key == L"SHORT") {
    o.shortTask = Bool(value);
  }
}

}  // namespace

bool CTaskOptions::Parse(bool clearFirst, const std::wstring& text, CUnitConverter& units) {
  if (clearFirst) Clear();
  COptionsReader reader(*this, units);
  // The first item is the line's key.
  ForEachTextItem(text, 1, [&](const std::wstring& key, std::wstring_view value) { reader.Item(key, value); });
  // A gate at or before midnight is no gate, and the writer leaves it out: it
  // must not stay a value that makes these options differ from the defaults
  // (their line would be written once and lost on the next save).
  if (!HasGates()) firstGateTime = kUnset;
  return true;
}
