#include "flight/RecoveryFile.h"

#include "core/io/StateArchive.h"
#include "flight/FlightSettings.h"
#include "platform/os/fs/fs.h"

CRecoveryFile::CRecoveryFile(const wchar_t* name) : m_name(name) {}
CRecoveryFile::~CRecoveryFile() { Drop(); }

bool CRecoveryFile::Path(std::wstring& path) const {
  if (!RecoveryEnabled()) return false;
  path = RecoveryFilePath(RecoveryFolder(), m_name);
  return true;
}

// The folder and path are looked at once, when the archive is made: this
// runs for every fix.
CStateArchive& CRecoveryFile::ArchiveLocked() {
  if (!m_archive) m_archive = std::make_unique<CStateArchive>(RecoveryFilePath(RecoveryFolder(), m_name));
  return *m_archive;
}

bool CRecoveryFile::WithArchive(const std::function<void(CStateArchive&)>& f) {
  if (!RecoveryEnabled()) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  f(ArchiveLocked());
  return true;
}

// Asked for every fix: no function object is made for the question.
bool CRecoveryFile::Save(bool force, const std::function<void(CStateArchive&)>& write) {
  if (!RecoveryEnabled()) return true;
  std::lock_guard<std::mutex> guard(m_lock);
  CStateArchive& archive = ArchiveLocked();
  // The record is built only when it is written.
  if (!force && !archive.IsDueForSave()) return true;
  archive.Open(CStateArchive::kWrite);
  write(archive);
  return archive.IsOk() && archive.Save(force, false) == 1;
}

bool CRecoveryFile::Load(const std::function<bool(CStateArchive&)>& read) {
  std::wstring path;
  if (!Path(path)) return true;
  CStateArchive archive(path);
  archive.Open(CStateArchive::kRead);
  return read(archive) && archive.IsOk();
}

void CRecoveryFile::Drop() {
  std::unique_ptr<CStateArchive> dropped;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    dropped = std::move(m_archive);
  }
}

void CRecoveryFile::Delete() {
  Drop();
  std::wstring path;
  if (Path(path)) plat::DeleteFile(path);
}
