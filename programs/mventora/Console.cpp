/*
 * Turns each message into UTF-8 for its stream and logs the wide text; Say flushes so that piped
 * output shows at once.
 */
#include "programs/mventora/Console.h"

#include <cstdio>

#include "core/thread/LogFile.h"
#include "platform/os/text/text.h"

void Say(const std::wstring& text) {
  std::printf("mVentora: %s\n", plat::WideToUtf8(text).c_str());
  std::fflush(stdout);
  LogWrite(text);
}

void Note(const std::wstring& text) { LogWrite(text); }

void SayError(const std::wstring& text) {
  std::fprintf(stderr, "mVentora: %s\n", plat::WideToUtf8(text).c_str());
  LogWrite(text);
}
