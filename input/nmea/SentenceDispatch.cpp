/*
 * Looks up a handler by sentence type in one shared table and runs it. The table fills itself with
 * the receiver's handlers on first use, so a later registration for the same type replaces the
 * built-in one.
 */
#include "input/nmea/SentenceDispatch.h"

#include "input/fix/StampedValues.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/PositionHandlers.h"
#include "input/nmea/NmeaSentenceTable.h"

namespace {
constexpr int kTypeCount = 49;

struct SHandlerTable {
  SentenceHandler handlers[kTypeCount] = {};
  SHandlerTable() {
    handlers[nmea::kGga] = HandleGga;
    handlers[nmea::kGll] = HandleGll;
    handlers[nmea::kGsa] = HandleGsa;
    handlers[nmea::kRmc] = HandleRmc;
    handlers[nmea::kVtg] = HandleVtg;
  }
};

SHandlerTable& Table() {
  static SHandlerTable table;
  return table;
}
}  // namespace

int DispatchNmeaSentence(CStampedValues& values, const CNmeaSentence& sentence) {
  const int32_t type = sentence.GetType();
  // Type 0 and ids from 49 up have no usable entry; they are returned unhandled.
  if (type > 0 && type < kTypeCount) {
    if (SentenceHandler handler = Table().handlers[type]) handler(values, sentence);
  }
  return type;
}

bool WouldRefuseNmeaSentence(const CStampedValues& values, const CNmeaSentence& sentence) {
  const int32_t type = sentence.GetType();
  if (type != nmea::kGga && type != nmea::kGll && type != nmea::kRmc && type != nmea::kVtg) return false;
  CStampedValues copy = values;
  // The handler really runs, but on the copy; a refusal shows as a changed count while the
  // caller's values stay as they were.
  Table().handlers[type](copy, sentence);
  return copy.GetRefusedCount() != values.GetRefusedCount();
}

void RegisterSentenceHandler(int32_t type, SentenceHandler handler) {
  if (type > 0 && type < kTypeCount) Table().handlers[type] = handler;
}
