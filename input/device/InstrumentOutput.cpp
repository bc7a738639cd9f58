#include "input/device/InstrumentOutput.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<CInstrumentOutput*> g_output{nullptr};
}  // namespace

void SetInstrumentOutput(CInstrumentOutput* output) { g_output.store(output); }

bool WriteToInstruments(const uint8_t* bytes, int length, bool toInstrument, bool isSentence) {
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
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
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
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string body = text;
  return SendNmeaSentence(body);
}
