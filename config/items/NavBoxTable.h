#pragma once
// The navboxes every map page offers, one per value of the navigation
// computer plus the action buttons, in page order. The value ids are stored
// in profiles, so the table is fixed vocabulary.
#include <cstdint>

struct NavBoxRow {
  enum Visibility : uint8_t { kHidden, kShown, kPage2, kNoShell };
  // What the second line shows before the first value arrives.
  enum Unit : uint8_t { kNone, kText, kValueText, kDistance, kXcDistance, kAltitude, kSpeed, kVertSpeed };

  int32_t groupBits;
  const wchar_t* shortName;
  int32_t valueId;
  const wchar_t* longName;
  int32_t textId;
  Visibility visibility;
  Unit unit;
  const wchar_t* text;  // the unit text, or the fixed value text
  int32_t width;
  int32_t alignment;  // -1: the navbox's own
  int32_t actionId;
  int32_t numLines;  // 0: the navbox's own
  bool fastVario;
};

inline constexpr int kNavBoxCount = 81;
extern const NavBoxRow g_navBoxTable[kNavBoxCount];
