#pragma once
// The profile's "Target" section. A save writes the map view's navigation
// target while there is a view. A load never makes it the target again: the
// view's target is cleared (its kind 5), and the stored target joins the
// recent targets, where "Previous target" and the go-to list offer it.
#include <cstdint>

#include "config/profile/ProfileHooks.h"

class CTargetDataBase;

class CProfileTargetStore : public IProfileTargetStore {
 public:
  static constexpr int32_t kLoadedKind = 5;

  void LoadTarget(CProfileArchive& archive) override;
  void SaveTarget(CProfileArchive& archive) override;

  // The section's keys; Read is false when the section holds no place.
  static void WriteTarget(CProfileArchive& archive, const CTargetDataBase& target);
  static bool ReadTarget(CProfileArchive& archive, CTargetDataBase& target);
};
