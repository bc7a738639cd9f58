#pragma once
// One data-layer container file ("*.tdb", "*.wdb"): a tile store holding a
// "meta" record and one record per tile, keyed "PREFIXzoom/x/y". Every store
// access runs under the container's lock, so threads may share it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/SyncObj.h"
#include "render/datalayer/DataMeta.h"
#include "render/datalayer/TileStore.h"

class CStrm;

// Open's status codes besides the tile store's (negative) ones.
enum DataContainerStatus : int {
  kContainerOk = 0,
  kContainerNotOpenable = 1,
  kContainerMetaFileUnreadable = 3,
  kContainerMetaMissing = 4,
  kContainerMetaUnparsable = 5,
  kContainerMetaCheckFailed = 6,
};

// Why Open did not keep a container, for the pilot; "OK" for 0.
const wchar_t* DataContainerStatusText(int status);

class CDataContainer {
 public:
  CDataContainer();
  ~CDataContainer();
  CDataContainer(const CDataContainer&) = delete;
  CDataContainer& operator=(const CDataContainer&) = delete;

  // Usable when the meta data's format is not 0 afterwards.
  void Open(const std::wstring& path, int* status);
  void Close();
  // The record's data, and checkLength bytes after it when asked (the length
  // becomes 0 when they cannot all be read). False for a missing key or a short record.
  bool ReadRecord(const std::string& key, std::vector<uint8_t>& data, std::vector<uint8_t>* check,
                  uint32_t* checkLength);
  // Version 2 containers: the Adler-32 of the data (its length adjusted) against the check bytes.
  bool VerifyCheck(const std::vector<uint8_t>& data, int adjustment, const std::vector<uint8_t>& check,
                   uint32_t checkLength) const;
  // Reads and checks tile (x, y) of a zoom unless it is the tile last fetched (currentKey).
  bool FetchTile(std::vector<uint8_t>& data, const std::string& prefix, int x, int y, int zoom,
                 std::string& currentKey);

  const CDataMeta& GetMeta() const { return m_meta; }
  const std::wstring& GetPath() const { return m_path; }

 private:
  bool ReadMeta(int* status);

  std::wstring m_path;
  std::unique_ptr<CStrm> m_stream;
  CTileStore m_store;
  CDataMeta m_meta;
  CCritSec m_lock;
};
