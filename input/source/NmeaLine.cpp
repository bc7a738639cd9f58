/*
 * Takes one received line in two steps. Parsing fills the caller's sentence and gives a type id or
 * a negative code. Handling then offers the sentence to the fast vario handler, the dispatcher and
 * the device manager, in that order, and stops early when the first takes it or the second refuses
 * a value. Parsing leaves the source's values alone, so a caller may parse a line just to look at
 * its type and handle it later.
 */
#include "input/source/NmeaLine.h"

#include <atomic>
#include <cstring>

#include "input/device/DeviceManager.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/SentenceDispatch.h"
#include "input/source/InputSource.h"

namespace {
std::atomic<FastVarioHandler> g_fastVario{nullptr};

// The head character a line stands for; 0 for a line to skip.
char HeadOf(char first, bool& secondPort) {
  secondPort = false;
  switch (first) {
    case '$':
    case '!':
      return first;
    case '@':
    case '#':
      secondPort = true;
      return '$';
    case '|':
    case '%':
      secondPort = true;
      return '!';
    default:
      return 0;
  }
}

// Sentences that must come from the receiver itself to end a cycle.
bool IsReceiverType(int type) {
  switch (type) {
    case nmea::kGga:
    case nmea::kGsa:
    case nmea::kRmc:
    case nmea::kVtg:
    case nmea::kPlxvf:
    case nmea::kPlxvc:
    case nmea::kPlxvs:
      return true;
    default:
      return false;
  }
}
}  // namespace

void RegisterFastVarioHandler(FastVarioHandler handler) { g_fastVario.store(handler); }

int ParseNmeaLine(CNmeaSentence& sentence, const char* line, int length) {
  // Must come before line[0] is read and before the copy below, whose buffer holds kMaxLength
  // bytes and one more.
  if (length <= 0 || length > CNmeaSentence::kMaxLength) return nmea::kLineDropped;
  bool secondPort = false;
  const char head = HeadOf(line[0], secondPort);
  if (!head) return nmea::kLineDropped;
  char text[CNmeaSentence::kMaxLength + 1];
  const char* bytes = line;
  if (head != line[0]) {
    // Put the real head back on a copy; the received line stays as it was.
    std::memcpy(text, line, static_cast<size_t>(length));
    text[0] = head;
    bytes = text;
  }
  if (!sentence.Set(bytes, length, secondPort) || !sentence.CheckChecksum()) return nmea::kLineDropped;
  const int type = sentence.GetType();
  // "@GPRMC,..." is parsed as "$GPRMC,..." but counts as type 0. Its values are still dispatched,
  // yet it cannot match a cycle-end type.
  return secondPort && IsReceiverType(type) ? 0 : type;
}

int HandleNmeaSentence(CInputSource& source, const CNmeaSentence& sentence, int type) {
  if (FastVarioHandler handler = g_fastVario.load(); handler && handler(source, sentence)) return nmea::kLineTaken;
  CStampedValues& values = source.GetValues();
  // A full copy, because a refusal is known from the count after dispatching, when other fields of
  // the sentence may already be written.
  const CStampedValues before = values;
  DispatchNmeaSentence(values, sentence);
  if (values.GetRefusedCount() != before.GetRefusedCount()) {
    values.Copy(before);
    return nmea::kLineRefused;
  }
  if (CDeviceManager* manager = GetDeviceManager()) manager->OnSentence(sentence);
  return type;
}

int ProcessNmeaLine(CInputSource& source, CNmeaSentence& sentence, const char* line, int length) {
  const int type = ParseNmeaLine(sentence, line, length);
  return type == nmea::kLineDropped ? type : HandleNmeaSentence(source, sentence, type);
}
