/*
 * Keeps the last set of satellite numbers behind a mutex, so that a reader copies one whole set
 * and not parts of two; -16384 fills the places until the first Set.
 */
#include "input/nmea/SatelliteList.h"

#include <algorithm>

CSatelliteList::CSatelliteList() { std::fill(std::begin(m_numbers), std::end(m_numbers), -16384); }

void CSatelliteList::Set(const int32_t (&numbers)[kCount]) {
  std::lock_guard<std::mutex> guard(m_lock);
  std::copy(std::begin(numbers), std::end(numbers), m_numbers);
}

void CSatelliteList::Get(int32_t (&numbers)[kCount]) const {
  std::lock_guard<std::mutex> guard(m_lock);
  std::copy(std::begin(m_numbers), std::end(m_numbers), numbers);
}

CSatelliteList& GetSatelliteList() {
  static CSatelliteList list;
  return list;
}
