#pragma once
// The traffic alias database: the network database file ("*.fln", the newest
// by name) merged with the user's buddy list ("Radar.xml"; an old "radar.txt"
// is converted once), loaded on the "RadarBackgroundLoad" thread. Items stay
// sorted by id type and id; lookups are binary searches. The user entries are
// written back to "Radar.xml" (UTF-8) at exit.
//
// The loader only reads the user's folder: it deletes nothing but the
// "radar.txt" it has converted.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/objects/ItfContainer.h"

class CJobThread;
class CRadarAliasItem;

class CRadarAlias : public CItfContainer {
 public:
  CRadarAlias();
  ~CRadarAlias() override;
  const wchar_t* GetClassName() const override { return L"CRadarAlias"; }

  // Empties the database and loads the folder on its own thread.
  void StartBackgroundLoad(const std::wstring& folder);
  // The load itself; false when a file was bad or the stop flag was raised.
  bool Load(const std::wstring& folder, std::wstring& error, const std::atomic<bool>* stop);
  bool IsLoaded() const { return m_loaded.load(); }
  // The finished loader thread, to wait on (tests).
  bool WaitLoaded(uint32_t timeoutMs);

  // The first entry of that id and letter ('I' counts as 'G'), referenced and
  // shared-locked; null when none or the id is empty. count -1: all entries.
  CRadarAliasItem* Find(std::wstring_view id, wchar_t letter, int32_t count = -1);
  // Every entry of that id and exactly that letter.
  void Remove(std::wstring_view id, wchar_t letter);
  // Adds or replaces a user entry (the buddy dialog), keeping the order.
  void SetUserAlias(const CRadarAliasItem& alias);
  void Sort();

  // "Radar.xml" with the user entries when the database was modified.
  bool SaveXml(const std::wstring& path);
  // At exit: stops a load still running, and then saves nothing (false). A
  // "Radar.xml" that could not be read is kept aside before a new one is written.
  bool Save(const std::wstring& folder);

  // fn(item) for each entry under the array lock; returns the change counter read there.
  int32_t ForEachItem(const std::function<void(const CRadarAliasItem&)>& fn);

  // Called when the load finished (the traffic targets look their names up again).
  void SetLoadedListener(std::function<void(bool)> listener) { m_onLoaded = std::move(listener); }

 private:
  friend class CRadarAliasReader;
  // Asks the loader thread to stop and waits for it.
  void StopLoading();
  void Append(CRadarAliasItem* item);
  // Takes the entry's values into a found (shared-locked, referenced) item and releases it.
  void Replace(CRadarAliasItem* found, const CRadarAliasItem& entry);

  std::unique_ptr<CJobThread> m_loader;
  std::atomic<bool> m_loaded{false};
  // Set by the load, read by the save at exit after the loader has stopped.
  bool m_userListUnreadable = false;
  std::function<void(bool)> m_onLoaded;
};
