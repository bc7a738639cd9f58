#pragma once
// Base of objects kept beside the strings of a string list; a list that owns its
// objects deletes them through this virtual destructor.
class CListObject {
 public:
  virtual ~CListObject() = default;
};
