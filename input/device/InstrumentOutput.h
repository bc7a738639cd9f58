#pragma once
// The way bytes reach the instruments: the Reader thread's write queue, sent
// on its next pass. Registered by start-up with the Reader thread; without it
// every write is dropped.
#include <cstdint>
#include <string>
#include <string_view>

class CInstrumentOutput {
 public:
  virtual ~CInstrumentOutput() = default;
  virtual bool Write(const uint8_t* bytes, int length, bool viaLink, bool isSentence) = 0;
};

void SetInstrumentOutput(CInstrumentOutput* output);

bool WriteToInstruments(const uint8_t* bytes, int length, bool toInstrument, bool isSentence);
// Plain text (commands of the Cambridge family), not framed.
bool SendInstrumentText(std::string_view text);
// "$" + body + "*" + two upper-case hex digits of the XOR of the body + CR LF.
std::string FrameNmeaSentence(std::string_view body);
// Frames body in place (the caller sees what was sent) and writes it.
bool SendNmeaSentence(std::string& body);
// The body from a printf format, framed and written.
bool SendNmeaFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
