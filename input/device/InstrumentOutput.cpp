/*
 * Funnels plain text, framed NMEA sentences and printf-style bodies into the one output held in an
 * atomic pointer. The helpers end in WriteToInstruments, which returns false while no output is
 * registered.
 */
#include "core/text/FormatText.h"
#include "input/device/InstrumentOutput.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<CInstrumentOutput*> g_output{nullptr};
}  // namespace

void SetInstrumentOutput(CInstrumentOutput* output) { g_output.store(output); }

bool WriteToInstruments(const uint8_t* bytes, int length, bool toInstrument, bool isSentence) {
  // Loaded once, so the null test and the call use the same pointer. The atomic guards the pointer
  // alone: the object must outlive a write in progress.
  CInstrumentOutput* output = g_output.load();
  return output && output->Write(bytes, length, toInstrument, isSentence);
}

bool SendInstrumentText(std::string_view text) {
  return WriteToInstruments(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), true,
                            false);
}

std::string FrameNmeaSentence(std::string_view body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  // For the body "AB" the sum is 0x41 ^ 0x42 = 0x03, giving "$AB*03" and CR LF: six characters
  // around the body.
  const std::string tail = FormattedText("*%02X\r\n", unsigned(sum));
  std::string framed;
  framed.reserve(body.size() + 6);
  framed.append("$").append(body).append(tail);
  return framed;
}

bool SendNmeaSentence(std::string& body) {
  body = FrameNmeaSentence(body);
  return WriteToInstruments(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()), true,
                            true);
}

bool SendNmeaFormat(const char* format, ...) {
  std::string body;
  va_list args;
  va_start(args, format);
  FormatTextV(body, format, args);
  va_end(args);
  return SendNmeaSentence(body);
}
