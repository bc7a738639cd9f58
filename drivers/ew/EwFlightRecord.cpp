/*
 * Collects the derived values of a flight record while it is being decoded: clock offsets and
 * datum changes. Samples are added as they appear, and the mean offset exists only after
 * FinishUtcOffset has run.
 */
#include "drivers/ew/EwFlightRecord.h"

#include <cmath>
#include <cwctype>

#include "igc/IgcRecordFormat.h"

// Upper and lower case are alike, but the name must match in full, spaces included.
int32_t EwDatumCode(const std::wstring& name) {
  std::wstring upper;
  for (wchar_t c : name) upper += static_cast<wchar_t>(std::towupper(c));
  for (const wchar_t* wgs : {L"WGS84", L"WGS 84", L"WGS-84", L"WGS1984", L"WGS 1984", L"WGS-1984"})
    if (upper == wgs) return 100;
  return 999;
}

// Replaces character by character, so the length stays the same: "A,B" becomes "A#B".
std::wstring EwSanitise(const std::wstring& text) {
  std::wstring out = text;
  for (wchar_t& c : out) {
    const bool ok = c == L' ' || c == L'"' || c == L'#' || (c >= L'%' && c <= L')') || c == L'+' ||
                    (c >= L'-' && c <= L'[') || c == L']' || (c >= L'_' && c <= L'}');
    if (!ok) c = L'#';
  }
  return out;
}

void CEwFlightRecord::AddUtcSample(double recorderTime, double utcTime) {
  // The first offset becomes the base and later ones add their difference from it. Offsets of
  // 3600, 3602 and 3604 seconds give base 3600, sum 6 and count 3, so a mean of 3602.
  const auto d = static_cast<int32_t>(std::lround((utcTime - recorderTime) * 86400.0));
  if (sampleCount == 0) {
    offsetBase = d;
    offsetSum = 0;
    sampleCount = 1;
    return;
  }
  offsetSum += int64_t(d) - offsetBase;
  ++sampleCount;
}

void CEwFlightRecord::FinishUtcOffset() {
  utcOffset = sampleCount ? (offsetBase + offsetSum / sampleCount) / 86400.0 : 0.0;
}

void CEwFlightRecord::AddDatumChange(const std::wstring& name, double t, int32_t& lastCode) {
  // The first usable name becomes the header's datum. Setting lastCode here makes that first
  // mention an L record below, not a CGD event.
  if (!name.empty() && name[0] != L'*' && datumText.empty()) {
    datumText = name;
    datumCode = EwDatumCode(name);
    lastCode = datumCode;
  }
  const int32_t code = EwDatumCode(name);
  wchar_t digits[8];
  swprintf(digits, 8, L"%03d", code);
  std::wstring record;
  FormatIgcERecord(record, t, L"CGD", digits);
  // The same datum again is only noted, as an L record.
  if (code == lastCode) record = L"LEWAB" + record.substr(1);
  lastCode = code;
  // Both items are left without a time; the writer takes one from a later item.
  CEwItem change;
  change.isFix = false;
  change.text = record;
  items.push_back(change);
  CEwItem note;
  note.isFix = false;
  note.text = L"LEWAM" + name;
  items.push_back(note);
}
