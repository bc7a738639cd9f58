/*
 * Answers two reads: the flight list as one text, and a single flight either in the caller's
 * buffer or in a file the request names. ReadFlight uses the same buffer for the request coming in
 * and the answer going out, so the request is parsed before anything is put there. Both reads end
 * their progress with kProgressEnd before they look at the result, so a failed read ends it too.
 */
#include <cstring>

#include "core/io/StrmHeap.h"
#include "drivers/framework/device/CommDevice.h"
#include "drivers/framework/exports/DriverInterface.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/fs/fs.h"

namespace drv {

namespace {

std::string StreamText(CStrmHeap& stream) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  stream.GetBuffer(&data, &size);
  return std::string(reinterpret_cast<const char*>(data), stream.GetSize());
}

// The target is replaced only by a whole download: a failed or cancelled one
// leaves an earlier file of that name as it was, and no partial file behind.
int WriteFlightFile(const std::wstring& path, CStrmHeap& stream) {
  const std::string text = StreamText(stream);
  int rc = plat::ReplaceFileContent(path, text.data(), text.size());
  if (rc == 0) return kDrvOk;
  DrvLog("Writing the flight file %s failed: %d", DrvLogNarrow(path).c_str(), rc);
  return kDrvFileError;
}

}  // namespace

int ReadFlightList(CCommDevice& device, char* buf, int size, int* needed) {
  device.Progress(0, kProgressFlightList);
  CFlightListTable table;
  int rc = device.ReadFlightList(table);
  device.Progress(0, kProgressEnd);
  if (rc != kDrvOk) return rc;
  return PutDataAnswer(Narrow(table.GetText()), buf, size, needed);
}

int ReadFlight(CCommDevice& device, char* buf, int size, int* needed) {
  // The length is bounded by size, so a request that fills the buffer without a terminating zero
  // is still read within it.
  const int requestLength = buf && size > 0 ? static_cast<int>(strnlen(buf, static_cast<size_t>(size))) : 0;
  device.GetRequest().Parse(Widen(buf, requestLength));
  // The key's presence is enough, whatever its value; the call ends here without touching buf or
  // needed.
  if (device.GetRequest().Find(L"del_all_flights") >= 0) return device.DeleteAllFlights();
  const std::wstring file = device.GetRequest().Get(L"file", L"");
  const std::wstring flid = device.GetRequest().Get(L"flid", L"");
  device.Progress(0, kProgressFlight);
  CStrmHeap stream;
  int rc = device.ReadFlight(flid, stream);
  // A cut-off flight is delivered like a whole one, and its code is still returned at the end
  // unless writing the file or filling the buffer fails.
  const bool flight = rc == kDrvOk || rc == kDrvFlightCutOff;
  if (flight && !file.empty()) {
    const int written = WriteFlightFile(file, stream);
    if (written != kDrvOk) rc = written;
  }
  // Set before the error return, so a failed read reports a size as well. A 500-byte stream gives
  // 501 without a file name, and 1 with one, because the answer is then an empty text.
  if (needed) *needed = file.empty() ? static_cast<int>(stream.GetSize()) + 1 : 1;
  device.Progress(0, kProgressEnd);
  if (rc != kDrvOk && rc != kDrvFlightCutOff) return rc;
  const int answered = PutDataAnswer(file.empty() ? StreamText(stream) : std::string(), buf, size, needed);
  return answered == kDrvOk ? rc : answered;
}

}  // namespace drv
