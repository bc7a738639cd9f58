#pragma once
// One recovery file of the flight computer ("mqv_*.rcv" in the recovery
// folder) with the archive that writes it. Nothing is read or written while
// the "Recovery" setting is off; the operations then succeed. The archive has
// its own lock, taken before the owner's data lock.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CStateArchive;

class CRecoveryFile {
 public:
  explicit CRecoveryFile(const wchar_t* name);
  ~CRecoveryFile();
  CRecoveryFile(const CRecoveryFile&) = delete;
  CRecoveryFile& operator=(const CRecoveryFile&) = delete;

  // write fills a freshly opened write archive; then the whole file is
  // replaced (an unforced save at most once per recovery interval).
  bool Save(bool force, const std::function<void(CStateArchive&)>& write);
  // read gets an archive opened on the file and answers whether all of it was sound.
  bool Load(const std::function<bool(CStateArchive&)>& read);
  // Runs f on the open archive (made when missing) under the archive lock;
  // false while recovery is off.
  bool WithArchive(const std::function<void(CStateArchive&)>& f);
  // Closes the archive (writing what it holds) and keeps the file.
  void Drop();
  // Closes the archive and deletes the file.
  void Delete();

 private:
  bool Path(std::wstring& path) const;
  CStateArchive& ArchiveLocked();

  const wchar_t* m_name;
  std::mutex m_lock;
  std::unique_ptr<CStateArchive> m_archive;
};
