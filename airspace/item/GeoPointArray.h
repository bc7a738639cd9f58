#pragma once
// The growable array the outlines are built in: {longitude, latitude} pairs in
// radians, held in one C-heap block that only grows (shrinking keeps it).
#include <cstdint>

struct CGeoPoint {
  double x;  // longitude
  double y;  // latitude
};

struct CGeoPointArray {
  int count = 0;
  int capacity = 0;
  CGeoPoint* elements = nullptr;

  CGeoPointArray() = default;
  ~CGeoPointArray();
  CGeoPointArray(const CGeoPointArray&) = delete;
  CGeoPointArray& operator=(const CGeoPointArray&) = delete;

  // 0 frees the block. New elements are zero. growBy below 1: count / 8, at least 4
  // while that is below 5. False when memory ran out (the array is unchanged).
  bool SetSize(int newCount, int growBy = -1);
  // The stored copy, or null when the block could not grow.
  CGeoPoint* Add(const CGeoPoint& point);
};
