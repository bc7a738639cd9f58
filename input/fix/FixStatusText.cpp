/*
 * Turns a fix and the input mode into short display texts, asking the catalogue for translatable
 * words by id with an English text beside it. The long form joins a source word and a quality
 * word; the short form lets the input mode decide first and details quality and satellites only
 * for a receiver or an NMEA-log replay. Each call works from its arguments alone and leaves the
 * fix unchanged.
 */
#include "input/fix/FixStatusText.h"

#include "core/locale/Localization.h"
#include "input/fix/GpsFix.h"

namespace {
std::wstring Tr(int32_t id, const wchar_t* english) {
  std::wstring out;
  Translate(out, id, english);
  return out;
}

std::wstring SourceWord(int32_t inputMode) {
  if (inputMode == 1) return Tr(45282, L"GPS");
  if (inputMode == 3 || inputMode == 4) return Tr(45266, L"FILE");
  return Tr(45262, L"SIM");
}

std::wstring LongQualityWord(int32_t quality) {
  // Indexed by quality minus kOk, so the order must follow the Quality enum: k3D is 6, and 6 - 4
  // picks entry 2, "3D".
  static const wchar_t* const kGood[] = {L"Ok", L"2D", L"3D", L"Diff2D", L"Diff3D", L"PPS"};
  if (quality == fix::kLastFix) return Tr(45283, L"Last fix");
  if (quality == fix::kBad || quality == fix::kReceiverBad) return Tr(45284, L"Bad");
  if (quality >= fix::kOk && quality <= fix::kPps) return kGood[quality - fix::kOk];
  return Tr(45039, L"Unknown");
}

std::wstring ShortReceiverStatus(const CGpsFix& fix) {
  static const wchar_t* const kGood[] = {L"OK", L"2D", L"3D", L"D2D", L"D3D", L"PPS"};
  const int32_t q = fix.quality;
  if (q == fix::kBad || q == fix::kReceiverBad) return Tr(45264, L"BAD");
  if (q == fix::kNoFix || q == fix::kLastFix) return Tr(45263, L"<ND>");
  if (q < fix::kOk || q > fix::kPps) return Tr(45262, L"SIM");
  std::wstring text = kGood[q - fix::kOk];
  // Ten or more satellites shrink to "/+", so 8 gives "3D/8" and 12 gives "3D/+"; an unset count
  // adds nothing.
  if (fix.satellites > 9) {
    text += L"/+";
  } else if (fix.satellites != fix::kUnsetInt) {
    text += L"/" + std::to_wstring(fix.satellites);
  }
  return text;
}
}  // namespace

std::wstring FormatFixStatusLetters(const CGpsFix& fix) {
  static const struct {
    uint16_t missing;
    wchar_t letter;
  } kLetters[] = {{fix::kNoGroundSpeed, L'G'}, {fix::kNoTrack, L'T'},
                  {fix::kNoAirspeed, L'V'},    {fix::kNoHeading, L'H'},
                  {fix::kNoPressureAltitude, L'A'}, {fix::kNoVario, L'W'}};
  std::wstring text;
  // The flags mark missing values, so a clear bit earns the letter; a freshly cleared fix, with
  // flags 0, therefore shows all six.
  for (const auto& entry : kLetters)
    if (!(fix.flags & entry.missing)) text += entry.letter;
  return text;
}

std::wstring FormatSatelliteCount(const CGpsFix& fix) {
  if (fix.satellites == fix::kUnsetInt) return {};
  // The catalogue's text is not used as a format: only its "%d" is filled.
  std::wstring text = Tr(45469, L"Sat=%d");
  const size_t at = text.find(L"%d");
  if (at == std::wstring::npos) return text;
  return text.replace(at, 2, std::to_wstring(fix.satellites));
}

std::wstring FormatSourceAndQuality(const CGpsFix& fix, int32_t inputMode) {
  return SourceWord(inputMode) + L": " + LongQualityWord(fix.quality);
}

std::wstring FormatShortFixStatus(const CGpsFix& fix, int32_t inputMode) {
  if (inputMode == 1 || inputMode == 4) return ShortReceiverStatus(fix);
  if (inputMode == 3) return fix.quality > fix::kBad ? Tr(45266, L"FILE") : Tr(45265, L"<NF>");
  return Tr(45262, L"SIM");
}
