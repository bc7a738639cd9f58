#pragma once
// The container of waypoints: the items in load order, the files they were
// read from (a waypoint's file index points into that list), the name format
// of the device the container is meant for, and the link to the routes whose
// points refer to these waypoints.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/ItfContainer.h"
#include "waypoints/point/WpNameFormat.h"

class CRteContainerBase;
class CStrm;
class CWpItem;

// Time-out (ms) for taking one item's lock in a search; an item not had in
// time is skipped.
inline constexpr uint32_t kWpItemTimeout = 1000;

struct CWpLoadedFile {
  std::wstring path;
  uint32_t archiveOffset = 0;  // the points archive of a picture package; 0 otherwise
  std::vector<int32_t> refusedLines;  // line numbers of CUP lines not read (no position)
};

class CWpContainerBase : public CItfContainer {
 public:
  CWpContainerBase() = default;
  ~CWpContainerBase() override;
  const wchar_t* GetClassName() const override { return L"CWpContainerBase"; }
  virtual void ResetLink() { m_routes = nullptr; }

  // Forgets every loaded file and removes every waypoint.
  void RemoveAll();

  void SetRteContainer(CRteContainerBase* routes) { m_routes = routes; }
  CRteContainerBase* GetRteContainer() const { return m_routes; }

  CWpNameFormat& GetNameFormat() { return m_nameFormat; }

  // The index of the new record, which later waypoints of that file carry.
  int32_t AddLoadedFile(const std::wstring& path, uint32_t archiveOffset = 0);
  int32_t GetLoadedFileCount();
  // False for an index that names no file.
  bool GetLoadedFile(int32_t index, CWpLoadedFile& out);
  // The index of the record of that path (any letter case), or -1.
  int32_t FindLoadedFile(const std::wstring& path);
  void SetLoadedFileArchiveOffset(int32_t index, uint32_t archiveOffset);
  // Reads the CUP text of a loaded file; the lines refused go to the file's
  // record and, one line each, to the program log.
  bool ReadCupOfFile(CStrm* stream, int32_t& count, int32_t fileIndex);
  // The file a record names after its waypoints were saved elsewhere.
  void SetLoadedFilePath(int32_t index, const std::wstring& path);

  // Appends (or, without append, replaces the content with) the waypoints and
  // routes of a file of any known format. True also when the file was loaded
  // before (it is not read again). count is -1 before the file is recorded,
  // then -2, or 0 for the formats that count.
  bool LoadFile(const std::wstring& path, int32_t& count, bool append);

  // The first waypoint (container order) whose name, or code, equals the text
  // without regard to case; referenced and share-locked (the caller unlocks
  // and releases), or null.
  CWpItem* FindByName(std::wstring_view name);
  CWpItem* FindByCode(std::wstring_view code);
  CWpItem* FindByUserData(std::wstring_view text);
  // The first one of that name closer to the position than the distance (m).
  CWpItem* FindByNameNear(std::wstring_view name, double longitude, double latitude, double maxDistance);

  // Clears the mask bits of every waypoint's marks.
  void ClearMarks(uint8_t mask);

  // Appends the waypoints of a CUP text, each marked with the file index; the
  // line numbers of lines refused for want of a position go to refusedLines.
  // False only when the stream's bytes cannot be had. count is always 0.
  bool ReadCup(CStrm* stream, int32_t& count, int32_t fileIndex, std::vector<int32_t>* refusedLines);
  // Writes the chosen waypoints as CUP text in UTF-8: a negative index all,
  // 0 those of file 0 and those without a file, others that file only.
  bool WriteCup(CStrm* stream, int32_t fileIndex);
  // Takes over referenced items (their references pass to the container).
  void AppendReferenced(std::vector<CItfBase*>& items);

 private:
  template <class Match>
  CWpItem* FindFirst(Match match);

  CWpNameFormat m_nameFormat;
  std::vector<CWpLoadedFile> m_files;
  CRteContainerBase* m_routes = nullptr;
};

// The routes of waypoint files and devices; items are routes whose points
// refer to the waypoints of the linked container.
class CRteContainerBase : public CItfContainer {
 public:
  // Links both ways with the waypoint container when one is given.
  explicit CRteContainerBase(CWpContainerBase* waypoints = nullptr);
  ~CRteContainerBase() override;
  const wchar_t* GetClassName() const override { return L"CRteContainerBase"; }
  virtual void ResetLink();
  CWpContainerBase* GetWpContainer() const { return m_waypoints; }

 private:
  CWpContainerBase* m_waypoints = nullptr;
};

// Whether a waypoint of the file index is written for the wanted index.
bool WpFileSelected(int32_t wanted, int32_t fileIndex);

// Case-insensitive equality of two texts.
bool WpTextEqualNoCase(std::wstring_view a, std::wstring_view b);
