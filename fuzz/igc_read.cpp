// Any bytes as an IGC file: the whole read with a task, the summary's record
// parser and the fix writer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/geo/UnitConverter.h"
#include "core/io/StrmHeap.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "igc/IgcFlight.h"
#include "igc/IgcTaskLink.h"

namespace {

// Accepts every task record and counts points, as a task would.
class CCountingTask : public CIgcTaskLink {
 public:
  void LockTask() override {}
  void UnlockTask() override {}
  void ClearTask() override { m_points = 0; }
  void ParseDeclarationHeader(const std::wstring&, CUnitConverter&) override {}
  void SetTakeoffPoint(const std::wstring&, CUnitConverter&) override {}
  void SetLandingPoint(const std::wstring&, CUnitConverter&) override {}
  // The text is ignored; the count alone changes, so GetPointCount follows the records added since
  // the last ClearTask.
  void AddTaskPoint(const std::wstring&, CUnitConverter&) override { ++m_points; }
  int GetPointCount() override { return m_points; }
  void ParseZone(int, const std::wstring&, bool, CUnitConverter&) override {}
  void ParseOptions(const std::wstring&, bool, CUnitConverter&) override {}
  void SetName(const std::wstring&) override {}
  void ClearAlternativeStarts() override {}
  void AddAlternativeStart(const std::wstring&, CUnitConverter&) override {}
  void EndOfData() override {}

 private:
  int m_points = 0;
};

}  // namespace

// Two separate passes over the same bytes: the flight reads them whole, filling info and task,
// then stats gets them line by line. Only the unit converter is shared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCountingTask task;
  CFlightInfo info;
  CIgcFlight flight(&info, &task);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.ReadFromBuffer(data, size);
  flight.GetBoundingBox(true);
  CUnitConverter units;
  CStrmHeap out;
  flight.WriteFixes(out, units);

  CFlightStats stats;
  std::wstring line;
  // Runs one step past the last byte so that a final line without a newline is parsed too: "A\nB"
  // gives "A" at i = 1 and "B" at i = 3. Testing i == size first keeps data[size] from being read.
  // Empty input still parses one empty record.
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == '\n') {
      stats.ParseRecord(line, units);
      line.clear();
    } else {
      // Each byte becomes one character, 0 to 255, with no decoding; a carriage return stays in
      // the line.
      line += wchar_t(data[i]);
    }
  }
  return 0;
}
