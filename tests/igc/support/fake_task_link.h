/*
 * Turns the calls of a task reader into a list of strings that a test can compare in order, while
 * a point count and a lock depth are kept beside it. The count feeds back into the reader through
 * GetPointCount, so it has to grow as points are added. Lock calls leave no line in the list; they
 * show only in the depth.
 */
#pragma once
// Stands in for the task model in tests: records what the reader handed over,
// one readable line per call.
#include <string>
#include <vector>

#include "igc/IgcTaskLink.h"

namespace mvtest {

class FakeTaskLink : public CIgcTaskLink {
 public:
  void LockTask() override { ++lockDepth; }
  void UnlockTask() override { --lockDepth; }
  // Earlier lines are dropped before "clear" is logged, so the list starts with "clear" and holds
  // what followed the latest clearing. The lock depth is left alone, since clearing may happen
  // inside a lock.
  void ClearTask() override {
    calls.clear();
    points = 0;
    calls.push_back(L"clear");
  }
  void ParseDeclarationHeader(const std::wstring& line, CUnitConverter&) override { Log(L"header ", line); }
  void SetTakeoffPoint(const std::wstring& line, CUnitConverter&) override { Log(L"takeoff ", line); }
  void SetLandingPoint(const std::wstring& line, CUnitConverter&) override { Log(L"landing ", line); }
  void AddTaskPoint(const std::wstring& line, CUnitConverter&) override {
    ++points;
    Log(L"point ", line);
  }
  int GetPointCount() override { return points; }
  // Point number and clear flag go into the text: point 2 without clearing logs "zone 2 keep " and
  // then the line.
  void ParseZone(int point, const std::wstring& line, bool clearFirst, CUnitConverter&) override {
    Log(L"zone " + std::to_wstring(point) + (clearFirst ? L" clear " : L" keep "), line);
  }
  void ParseOptions(const std::wstring& line, bool clearFirst, CUnitConverter&) override {
    Log(clearFirst ? L"options clear " : L"options keep ", line);
  }
  void SetName(const std::wstring& name) override { Log(L"name ", name); }
  void ClearAlternativeStarts() override { calls.push_back(L"starts clear"); }
  void AddAlternativeStart(const std::wstring& record, CUnitConverter&) override { Log(L"start ", record); }
  void EndOfData() override {
    calls.push_back(L"end");
    endLockDepth = lockDepth;
  }

  std::vector<std::wstring> calls;
  int points = 0;
  int lockDepth = 0;
  // Depth at the moment the data ended; -1 means EndOfData was never called, which 0 could not
  // tell apart from an unlocked end.
  int endLockDepth = -1;

 private:
  void Log(const std::wstring& what, const std::wstring& line) { calls.push_back(what + line); }
};

}  // namespace mvtest
