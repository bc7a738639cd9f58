#pragma once
// The profile's "Task" section of a task and the zone texts of the default
// zones, as the settings load and save them.
#include "config/profile/ProfileHooks.h"

class CActiveTask;

class CProfileTaskStore : public IProfileTaskStore {
 public:
  explicit CProfileTaskStore(CActiveTask& task) : m_task(task) {}

  void LoadTask(CProfileArchive& archive) override;
  void SaveTask(CProfileArchive& archive) override;
  std::wstring FormatZone(const CZoneDefaults& zone, int index) override;
  bool ParseZone(CZoneDefaults& zone, const std::wstring& text) override;

  // A section that claims more points or starts than this is read up to it.
  static constexpr int kMaxPoints = 100;

 private:
  CActiveTask& m_task;
};
