/*
 * Keeps one global reader pointer and forwards control texts through it.
 */
#include "input/reader/ReaderCommand.h"

#include <mutex>

#include "input/reader/ReaderThread.h"

namespace {
std::mutex g_commandReaderLock;
CReaderThread* g_commandReader = nullptr;  // under g_commandReaderLock
}  // namespace

void SetCommandReader(CReaderThread* reader) {
  std::lock_guard<std::mutex> guard(g_commandReaderLock);
  g_commandReader = reader;
}

void SendReaderCommand(const wchar_t* text) {
  // SendCommand takes the reader's source lock inside this one, so keep that order.
  std::lock_guard<std::mutex> guard(g_commandReaderLock);
  if (g_commandReader) g_commandReader->SendCommand(text);
}
