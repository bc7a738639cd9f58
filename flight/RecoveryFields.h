#pragma once
// One pass over a record's stored fields, writing them to or reading them
// from a recovery archive, so a file's layout is written down once. Reading
// also checks that every number is finite.
#include <cstdint>
#include <string>

class CStateArchive;

class CRecoveryFields {
 public:
  CRecoveryFields(CStateArchive& archive, bool write) : m_archive(archive), m_write(write) {}
  void Double(double& v);
  void Float(float& v);
  void Int(int32_t& v);
  void Byte(bool& v);
  void Text(std::wstring& v);
  // Read: all there and every number finite.
  bool Sane() const;

 private:
  CStateArchive& m_archive;
  bool m_write;
  bool m_finite = true;
};
