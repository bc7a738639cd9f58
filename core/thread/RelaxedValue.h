#pragma once
// A value one thread writes and others read whole, ordered with nothing else: a
// relaxed atomic that still copies with the object that holds it.
#include <atomic>

template <class T>
class TRelaxed {
 public:
  TRelaxed(T value = T{}) : m_value(value) {}  // NOLINT: stands in for a plain T
  TRelaxed(const TRelaxed& other) : m_value(other.Get()) {}
  TRelaxed& operator=(const TRelaxed& other) {
    Set(other.Get());
    return *this;
  }
  TRelaxed& operator=(T value) {
    Set(value);
    return *this;
  }
  operator T() const { return Get(); }  // NOLINT: reads like the plain value
  T Get() const { return m_value.load(std::memory_order_relaxed); }
  void Set(T value) { m_value.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<T> m_value;
};
