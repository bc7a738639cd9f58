#pragma once
// One fuzz input through everything a received NMEA line meets: cut into
// lines, each through the sentence checks, the dispatcher and the stamped
// values, every field through every typed reader, a fix after each cycle.
// Shared by the libFuzzer program and the bounded test in the suite.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input/fix/GpsFix.h"
#include "input/nmea/NmeaSentence.h"
#include "input/source/InputSource.h"
#include "input/source/NmeaLine.h"

namespace mvfuzz {

inline void ReadEveryField(const CNmeaSentence& sentence) {
  for (int i = -1; i <= sentence.GetFieldCount(); ++i) {
    double d = 0;
    int32_t n = 0;
    uint16_t h = 0;
    wchar_t c = 0;
    std::wstring text;
    sentence.GetDouble(i, d);
    sentence.GetInt(i, n);
    sentence.GetHex(i, h);
    sentence.GetChar(i, c);
    sentence.GetString(i, text);
    double days = 40000.5;
    sentence.GetDateTime(i, i + 1, days);
    sentence.GetDateTime(-1, i, days);
  }
}

inline void FuzzNmeaInput(const uint8_t* data, size_t size) {
  CInputSource source;
  CNmeaSentence sentence;
  const char* bytes = reinterpret_cast<const char*>(data);
  uint32_t tick = data && size ? data[0] * 1000u : 0;
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && bytes[end] != '\n') ++end;
    if (end < size) ++end;  // the line keeps its '\n'
    source.GetValues().SetCurrentTick(tick += 700);
    const int type = ProcessNmeaLine(source, sentence, bytes + start, static_cast<int>(end - start));
    if (sentence.Set(bytes + start, static_cast<int>(end - start))) ReadEveryField(sentence);
    if (type > 0 && type % 5 == 0) {
      CGpsFix fix;
      source.MakeFix(fix, tick);
      source.OnFixTaken();
    }
    start = end;
  }
}

}  // namespace mvfuzz
