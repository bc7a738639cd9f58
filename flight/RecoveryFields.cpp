/*
 * Each field method moves one value in the direction set at construction, so one sequence of calls
 * serves both saving and loading. A non-finite number read clears m_finite for good, and Sane also
 * asks the archive for its own state.
 */
#include "flight/RecoveryFields.h"

#include <cmath>

#include "core/io/StateArchive.h"

void CRecoveryFields::Double(double& v) {
  if (m_write) m_archive.WriteDouble(v);
  else if (m_archive.ReadDouble(v)) m_finite = m_finite && std::isfinite(v);
}

void CRecoveryFields::Float(float& v) {
  if (m_write) m_archive.WriteFloat(v);
  else if (m_archive.ReadFloat(v)) m_finite = m_finite && std::isfinite(v);
}

void CRecoveryFields::Int(int32_t& v) {
  if (m_write) m_archive.WriteInt(v);
  else m_archive.ReadInt(v);
}

void CRecoveryFields::Byte(bool& v) {
  uint8_t b = v ? 1 : 0;
  if (m_write) m_archive.WriteByte(b);
  else if (m_archive.ReadByte(b)) v = b != 0;
}

void CRecoveryFields::Text(std::wstring& v) {
  if (m_write) m_archive.WriteString(v);
  else m_archive.ReadString(v);
}

bool CRecoveryFields::Sane() const { return m_finite && m_archive.IsOk(); }
