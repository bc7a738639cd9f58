#pragma once
// The recorder's waypoint and task tables, its declaration record and the
// lines that write them: the tables as the driver keeps them between the
// recorder's block 130, the "t" and "d" records and the host's containers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace jov {

inline constexpr int kMostWaypoints = 250, kWaypointSlots = 270, kMostStoredRecords = 256;
inline constexpr int kTasks = 10, kTaskPoints = 9;
inline constexpr size_t kBlockHead = 32;

struct SJovWaypoint {
  float latitude = 0, longitude = 0;  // degrees
  int elevation = 0, flags = 1, number = 0;
  std::string name, description;  // 12 characters each, space-padded
  bool usedByTask = false;
};

struct SJovDeclaration {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  struct Point {
    int number = 0;
    double latitude = 0, longitude = 0;  // degrees
  };
  std::vector<Point> points;  // the points with a waypoint number
};

class CJovTables {
 public:
  std::vector<SJovWaypoint> waypoints;
  std::array<std::array<uint8_t, 10>, kTasks> tasks{};
  int taskCount = 0;
  uint8_t blockHead[kBlockHead] = {};

  void Clear();
  // Records of block 130 (after its head); false for more than 256 of them.
  bool DecodeWaypointBlock(const uint8_t* block, size_t size, int count, int record, int head);
  // The 10 x 9 bytes of the "t" record; counts the leading tasks with a point.
  void DecodeTasks(const uint8_t* payload, size_t size);
  void MarkTaskWaypoints();
  // The waypoint with that number (1-based position), or null.
  const SJovWaypoint* ByNumber(int number) const;
  // The line that stores entry i, and the one of task i.
  std::string WaypointLine(size_t i) const;
  std::string TaskLine(int i) const;
};

// A text cut or padded with spaces to n characters.
std::string Padded(const std::string& text, size_t n);
std::string Trimmed(const std::string& text);
// Runs of two spaces made single, then trimmed.
std::string PilotText(const std::string& text);

// The declaration record ("d" payload, 69 bytes used).
SJovDeclaration DecodeDeclaration(const uint8_t* payload, size_t size);
// The task's C records; names from the table when it has them (doubled when
// asked, as the flight file carries them), else the number in four digits.
std::string DeclarationCRecords(const SJovDeclaration& declaration, int flightDay, int flightMonth, int flightYear,
                                const CJovTables* table, bool doubleNames);

// The configuration line "x,..." from the configuration record with the
// pilot's texts put in.
std::string ConfigurationLine(const std::vector<uint8_t>& config, const std::string& pilot, const std::string& glider,
                              const std::string& competitionId);
// The values of configuration bytes 44 and 45 and back.
int DecodeConfigValue(int code);
int EncodeConfigValue(int value);

}  // namespace jov
