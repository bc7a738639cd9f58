#include "igc/IgcFlight.h"

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtil.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFix.h"
#include "igc/IgcTaskLink.h"

namespace {

// The slot of an extension code; -1 for codes the program does not read.
int SlotOf(std::wstring_view code) {
  static const struct {
    const wchar_t* code;
    int slot;
  } kCodes[] = {{L"FXA", CIgcFlight::kFxa},     {L"ENL", CIgcFlight::kEnl},         {L"EON", CIgcFlight::kEnl},
                {L"TRT", CIgcFlight::kTrack},   {L"TRM", CIgcFlight::kTrack},       {L"HDT", CIgcFlight::kHeading},
                {L"HDM", CIgcFlight::kHeading}, {L"GSP", CIgcFlight::kGroundSpeed}, {L"TAS", CIgcFlight::kAirspeed},
                {L"VAR", CIgcFlight::kVario},   {L"VAT", CIgcFlight::kVario}};
  // With the length fixed at three, a prefix match is a match of the whole code.
  if (code.size() != 3) return -1;
  for (const auto& c : kCodes)
    if (StartsWith(code, c.code, true)) return c.slot;
  return -1;
}

// Appends a code to a list joined by ", ".
void AppendCode(std::wstring& list, std::wstring_view code) {
  if (!list.empty()) list += L", ";
  list += code;
}

}  // namespace

CIgcFlight::CIgcFlight(CFlightInfo* info, CIgcTaskLink* task) : CFlightBase(info, task) { CIgcFlight::Clear(); }

CIgcFlight::~CIgcFlight() = default;

void CIgcFlight::Clear() {
  CFlightBase::Clear();
  m_eventPending = false;
  m_extensionCount = 0;
  for (Extension& slot : m_slots) slot = Extension();
}

bool CIgcFlight::HandleRecord(const std::wstring& line, CUnitConverter& units) {
  if (line.empty()) return true;
  switch (line[0]) {
    case L'A':
    case L'a':
      if (GetInfo()) GetInfo()->ParseARecord(line);
      return true;
    case L'E':
    case L'e':
      // The event's own text is not read here; only the next fix is marked.
      m_eventPending = true;
      return true;
    case L'I':
    case L'i':
      HandleIRecord(line, units);
      return true;
    case L'J':
    case L'j':
      HandleJRecord(line, units);
      return true;
    default:
      return CFlightBase::HandleRecord(line, units);
  }
}

void CIgcFlight::OnFixRead(const std::wstring& line, CUnitConverter& units, CIgcFix& fix) {
  // The validity letter is the character at 24; a shorter line has none and gets neither letter
  // flag.
  if (line.size() > 24) {
    fix.flags = 0;
    if (line[24] == L'A' || line[24] == L'a') fix.flags |= kIgcFixLetterA;
    if (line[24] == L'V' || line[24] == L'v') fix.flags |= kIgcFixLetterV;
  }
  // Comes after the flags are reset, which would otherwise wipe the event bit. Clearing the
  // pending mark limits it to one fix.
  if (m_eventPending) {
    fix.flags |= kIgcFixAfterEvent;
    m_eventPending = false;
  }
  // The accuracy from the header is the default for the fix and must be set before the early
  // return; an FXA extension overwrites it below.
  if (GetInfo()) fix.fxa = StoreSmall(GetInfo()->fixAccuracy);
  if (m_extensionCount < 1) return;
  bool malformed = false;
  const int length = int(line.size());
  for (int s = 0; s < kSlotCount; ++s) {
    const Extension& slot = m_slots[s];
    if (!slot.present) continue;
    double value = kNoValue;
    // A noise field of one character is a yes/no sign: Y gives 999, another character or a line
    // that ends too early gives 0.
    if (s == kEnl && slot.width == 1) {
      value = slot.start < length && (line[size_t(slot.start)] == L'Y' || line[size_t(slot.start)] == L'y') ? 999 : 0;
    } else if (slot.start + slot.width <= length) {
      value = units.ParseIntField(line, slot.start, slot.width, &malformed, 0);
    } else {
      // The field reaches past the end of the line: the value stays kNoValue and the fix itself is
      // kept.
      malformed = true;
    }
    // kNoValue must pass through unscaled; divided or multiplied, it would look like a measured
    // value.
    const bool known = value != kNoValue;
    switch (s) {
      case kEnl:
        fix.enl = StoreSmall(value);
        break;
      case kFxa:
        fix.fxa = StoreSmall(value);
        break;
      case kVario:
        // The file counts tenths of m/s: 25 is 2.5 m/s.
        fix.vario = float(known ? value / 10.0 : value);
        break;
      case kGroundSpeed:
        fix.groundSpeed = float(known ? value * slot.scale : value);
        break;
      case kAirspeed:
        fix.airspeed = float(known ? value * slot.scale : value);
        break;
      case kHeading:
        fix.heading = float(known ? value * geo::kDegToRad : value);
        break;
      default:
        fix.track = float(known ? value * geo::kDegToRad : value);
        break;
    }
  }
  // A line counts once, however many of its fields failed.
  if (malformed) CountMalformed();
}

void CIgcFlight::HandleIRecord(const std::wstring& line, CUnitConverter& units) {
  bool malformed = false;
  m_extensionCount = units.ParseIntField(line, 1, 2, &malformed, 0);
  if (GetInfo()) GetInfo()->iRecordCodes.clear();
  const int length = int(line.size());
  for (int i = 0; i < m_extensionCount; ++i) {
    // The letter and the two count digits fill 0 to 2; each entry then takes 7 characters: first
    // byte, last byte and code. Entry 1 starts at 10.
    const int p = 3 + 7 * i;
    // A count larger than the codes present: read the codes that are there.
    if (p + 7 > length) {
      malformed = true;
      break;
    }
    const int startByte = units.ParseIntField(line, p, 2, &malformed, 0);
    // Byte numbers in the record count from 1. For "3638FXA" the start becomes 35 while 38 serves
    // unchanged as the end just past the field, so the width is 3.
    const int start = startByte >= 2 ? startByte - 1 : 0;
    const int finish = units.ParseIntField(line, p + 2, 2, &malformed, start);
    const std::wstring_view code = std::wstring_view(line).substr(size_t(p + 4), 3);
    if (GetInfo()) AppendCode(GetInfo()->iRecordCodes, code);
    const int s = SlotOf(code);
    // A code without a slot is still listed in the info, but its values are not read.
    if (s < 0) continue;
    Extension& slot = m_slots[s];
    slot.present = true;
    slot.start = start;
    slot.width = uint8_t(finish - start);
    slot.code = std::wstring(code);
    // Three digits are whole km/h and further digits are decimals. With width 5, 12345 means
    // 123.45 km/h, stored as about 34.29 m/s.
    slot.scale = s == kGroundSpeed || s == kAirspeed ? float((1.0 / 3.6) / std::pow(10.0, slot.width - 3)) : 1.0f;
  }
  if (malformed) CountMalformed();
}

void CIgcFlight::HandleJRecord(const std::wstring& line, CUnitConverter& units) {
  bool malformed = false;
  const int count = units.ParseIntField(line, 1, 2, &malformed, 0);
  if (GetInfo()) GetInfo()->jRecordCodes.clear();
  for (int i = 0; i < count; ++i) {
    // Only the code names are kept, so the four digits of byte positions are stepped over: the
    // first code is at 7, the next at 14.
    const size_t p = size_t(7 + 7 * i);
    // A count larger than the codes present ends the loop; the codes read so far stay listed.
    if (p + 3 > line.size()) {
      malformed = true;
      break;
    }
    if (GetInfo()) AppendCode(GetInfo()->jRecordCodes, std::wstring_view(line).substr(p, 3));
  }
  if (malformed) CountMalformed();
}
