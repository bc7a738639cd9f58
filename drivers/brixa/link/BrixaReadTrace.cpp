// A trace as the recorder's printed listing: the menu dialogue that asks for
// it and the reading of its lines into the flight record.
#include <cmath>

#include "core/text/DayNumber.h"
#include "drivers/brixa/link/BrixaLink.h"
#include "drivers/brixa/listing/BrixaListing.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/thread/sync.h"

namespace {

// The fraction of the day number is the time of day, so .5 prints as 12:00:00.
std::string DateText(double days) {
  int y, mo, d, h, mi, s;
  SplitDate(days, y, mo, d);
  SplitTimeRounded(days, h, mi, s);
  char text[40];
  snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", d, mo, y, h, mi, s);
  return text;
}

}  // namespace

int CBrixaLink::ReadTrace(int index) {
  if (index >= 0 && index == m_lastTrace) {
    DrvLog("Trace already read, result = %d", 0);
    ClearCancel();
    return 0;
  }
  m_record.Clear();
  // Forgotten before the reading starts, so that a failed attempt cannot later pass for a trace
  // already held in the record.
  m_lastTrace = -1;
  DrvLog("Reading trace %d", index);
  if (!m_traceListValid) {
    if (const int rc = ReadTraceList(); rc != 0) {
      DrvLog("Error reading trace list...");
      return rc;
    }
  }
  int result = -1001;
  // The check has to wait until the trace list is loaded, since only then is the number of traces
  // known.
  if (index < 0 || index >= static_cast<int>(m_traces.size())) DrvLog("  ERR: wrong id!");
  else result = ReadListing(index);
  if (result == 0) m_lastTrace = index;
  DrvLog("Trace read, result = %d", result);
  ClearCancel();
  return result;
}

int CBrixaLink::ReadListing(int index) {
  // The dialogue: trace number, then the recorder's two questions.
  if (TraceStartCommand('1', index) != 0 || !MenuCommand(0) || WriteByte('Y') != 0 || !MenuCommand(0) ||
      WriteByte('N') != 0)
    return -20;
  plat::Sleep(100);
  // Drops what is left of the last answer, such as a prompt without a line feed, which would
  // otherwise run into the first line of the listing.
  m_count = 0;
  const CBrixaTrace& trace = m_traces[static_cast<size_t>(index)];
  // A guess for the progress display only: 2 hours at 10 seconds give 7200 / 10 / 2 + 100 = 460
  // lines. An interval of 0 must not be divided by and gives 100.
  const long estimate =
      trace.interval ? std::lround((trace.end - trace.start) * 86400.0 / trace.interval / 2) + 100 : 100;
  CBrixaListing listing(m_record, m_serial, std::floor(trace.start), trace.interval);
  // Stays -20 unless the listing reports its end, so one that breaks off or exceeds the line limit
  // counts as failed.
  int result = -20;
  int timeout = m_lineTimeout;
  std::wstring line;
  for (long count = 1; count <= kMaxListingLines && ReadLine(line, timeout); ++count) {
    if (Cancelled()) return kDrvCancelled;
    const CBrixaListing::Step step = listing.Handle(line);
    // The long wait covers just the next line; the step after it sets the timeout again.
    timeout = step == CBrixaListing::kWaitLong ? 60000 : m_lineTimeout;
    ProgressPercent(count, std::max(count, estimate));
    if (step == CBrixaListing::kDone) {
      result = 0;
      break;
    }
  }
  // A cancel also makes ReadLine return false and end the loop, so it is told apart from a broken
  // listing here.
  if (Cancelled()) return kDrvCancelled;
  // Reads away the remaining lines until 200 ms pass in silence, so they are not taken for the
  // answer to the next menu command.
  for (int n = 0; n < kMaxAnswerLines && ReadLine(line, 200); ++n) {
  }
  listing.Finish();
  LogSummary();
  return result;
}

void CBrixaLink::LogSummary() {
  const CEwFlightRecord& r = m_record;
  DrvLog("  Serial         : [%s]", DrvLogNarrow(m_serial).c_str());
  DrvLog("  First fix      : [%s]", DateText(r.firstFixTime).c_str());
  DrvLog("  Security       : [%s]", DrvLogNarrow(r.securityText).c_str());
  // The offset is kept in days and printed in seconds: 1/24 appears as 3600.
  DrvLog("  UTC Fix:       : [%lf]", r.utcOffset * 86400.0);
  DrvLog("  Datum string   : [%s]", DrvLogNarrow(r.datumText).c_str());
  DrvLog("  Datum code     : [%d]", r.datumCode);
  DrvLog("  Upload time    : [%s]", DateText(r.uploadTime).c_str());
  DrvLog("  Flight start   : [%s]", DateText(r.flightStart).c_str());
  DrvLog("  Flight end     : [%s]", DateText(r.flightEnd).c_str());
  DrvLog("  Contact started: [%s]", r.contactOpen ? "open" : "closed");
  DrvLog("  User number    : [%i]", r.userNumber);
  DrvLog("  Sample interval: [%i]", r.sampleInterval);
  DrvLog("  Error code     : [%i]", r.errorCode);
  DrvLog("  Clock changed  : [%s]", r.clockChanged ? "yes" : "no");
  DrvLog("  Incident byte  : [0x%x]", r.incidentFlags);
  DrvLog("  Number of fixes: %d", static_cast<int>(r.items.size()));
}
