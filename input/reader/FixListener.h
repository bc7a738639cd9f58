#pragma once
// What the Reader thread hands each fix and each fast vario value to (the
// "Target" thread, the map view, the notification queue). Called on the
// Reader thread; a listener copies what it needs under its own lock.
class CGpsFix;

class CFixListener {
 public:
  virtual ~CFixListener() = default;
  virtual void OnFix(const CGpsFix& fix) = 0;
  virtual void OnValue(double fastVario) = 0;
  // The fixes handed over so far are all there is for now: no more input
  // waits behind them. A fast replay hands many fixes before this; a
  // receiver at its own pace one.
  virtual void OnFixesEnd() {}
};
