#pragma once
// The satellites used for the fix as the last GSA sentence reported them;
// read by the flight logger for its satellite records.
#include <cstdint>
#include <mutex>

class CSatelliteList {
 public:
  static constexpr int kCount = 12;

  CSatelliteList();
  void Set(const int32_t (&numbers)[kCount]);
  void Get(int32_t (&numbers)[kCount]) const;

 private:
  mutable std::mutex m_lock;
  int32_t m_numbers[kCount];
};

CSatelliteList& GetSatelliteList();
