#pragma once
// The IGC text of one decoded EW trace: header, the items in UTC, the EW
// L records and the recorder's security record. The two libraries differ in
// a few lines, chosen by the style.
#include <string>

#include "drivers/ew/EwFlightRecord.h"

class CStrm;

struct CEwIgcStyle {
  bool dRecorder = false;  // the D recorder's lines; else the barograph's
  bool newHeader = false;  // the barograph's pilot and recorder H records
};

// Writes nothing for a record without items.
void WriteEwIgc(const CEwFlightRecord& record, const std::wstring& serialText, const CEwIgcStyle& style, CStrm& out);

// The FR type text of the barograph: its model letter from the serial text.
std::wstring EwBarographType(const std::wstring& serialText);
// The check value of the offset line.
uint8_t EwOffsetCheck(double firstFixTime, long offsetSeconds);
