#pragma once
// A growable array of screen points, kept by a drawing pass from call to call.
// Unless told a step, it grows by an eighth of its size (4 to 1024 points), so
// a buffer that creeps up a point at a time is not copied at every point, and a
// large one does not double. Points past the old size are always zero.
#include <cstddef>
#include <initializer_list>
#include <memory>

#include "platform/os/types.h"

// A point of an outline in floating point, as the symbol and zone outlines keep them.
struct SFloatPoint {
  float x;
  float y;
};

class CPointArray {
 public:
  CPointArray() = default;
  // Each point becomes (trunc(x * scale + dx), trunc(y * scale + dy)),
  // computed in single precision and cut toward zero.
  CPointArray(const SFloatPoint* points, int count, float scale, float dx, float dy);
  CPointArray(const plat::POINT* points, int count);
  CPointArray(std::initializer_list<plat::POINT> points) : CPointArray(points.begin(), static_cast<int>(points.size())) {}
  CPointArray(const CPointArray& other);
  CPointArray& operator=(const CPointArray& other);
  CPointArray(CPointArray&& other) noexcept;
  CPointArray& operator=(CPointArray&& other) noexcept;
  ~CPointArray() = default;

  // growBy -1 keeps the step; 0 is the automatic step. A size of 0 frees the buffer.
  void SetSize(int size, int growBy = -1);
  // Grows to index + 1 points when needed.
  void SetAtGrow(int index, int x, int y);
  // count copies of the point at index (growing to index + count past the end).
  void InsertAt(int index, int x, int y, int count = 1);
  void InsertAt(int index, const CPointArray& other);
  // No bounds check: the caller removes points it has.
  void RemoveAt(int index, int count = 1);
  // Returns the index of the first point appended.
  int Append(const CPointArray& other);
  void Copy(const CPointArray& other);
  // The buffer shrinks to the size.
  void FreeExtra();

  int GetSize() const { return m_size; }
  int GetCapacity() const { return m_capacity; }
  int GetGrowBy() const { return m_growBy; }

  // The drawing code's view: contiguous points, indexable.
  size_t size() const { return static_cast<size_t>(m_size); }
  bool empty() const { return m_size == 0; }
  plat::POINT* data() { return m_data.get(); }
  const plat::POINT* data() const { return m_data.get(); }
  plat::POINT& operator[](size_t i) { return m_data[i]; }
  const plat::POINT& operator[](size_t i) const { return m_data[i]; }
  plat::POINT* begin() { return data(); }
  plat::POINT* end() { return data() + m_size; }
  const plat::POINT* begin() const { return data(); }
  const plat::POINT* end() const { return data() + m_size; }
  void resize(size_t size) { SetSize(static_cast<int>(size)); }

 private:
  // Room for size points: the buffer replaced by a larger one, the old points kept.
  void Reserve(int size);

  std::unique_ptr<plat::POINT[]> m_data;
  int m_size = 0;
  int m_capacity = 0;
  int m_growBy = 0;
};
