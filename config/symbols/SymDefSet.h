#pragma once
// The outlines the user can choose, in four lists (airplane, wind,
// orientation, final glide): the built-in ones, then the user's own read from
// the profile's "SymDef..." sections. Loaded on the UI thread at start-up.
#include <cstdint>
#include <string>

#include "core/objects/ItfContainer.h"

class CProfileArchive;
class CSymDef;

class CSymDefSet {
 public:
  enum List : int32_t { kAirplane, kWind, kOrientation, kFinalGlide, kListCount };
  // More points than this in a user definition is a damaged profile.
  static constexpr int32_t kMaxUserPoints = 4096;

  CSymDefSet();
  ~CSymDefSet();
  CSymDefSet(const CSymDefSet&) = delete;
  CSymDefSet& operator=(const CSymDefSet&) = delete;

  void Load(CProfileArchive* archive);
  void Clear();
  CItfContainer& GetList(int32_t list) { return m_lists[list]; }

  // The first definition of any list, in list order, whose name matches
  // without regard to case; not referenced or locked; null when none.
  CSymDef* FindAny(const std::wstring& name);
  // Within one list: locked (shared) and referenced for the caller; with
  // fallback the first of the list when no name matches.
  CSymDef* FindByName(int32_t list, const std::wstring& name, bool fallback);

 private:
  void LoadUserDefinitions(CProfileArchive* archive, int32_t list, const wchar_t* baseName);

  CItfContainer m_lists[kListCount];
};

// The process-wide set, created and deleted by the application.
extern CSymDefSet* g_symDefSet;
