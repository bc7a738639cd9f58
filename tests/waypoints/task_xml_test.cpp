// XML task files: what is written reads back equal, the point list rules of
// the reader, and the files that are refused.
#include <gtest/gtest.h>

#include <string>

#include "core/io/StrmMem.h"
#include "core/io/StrmUtil.h"
#include "core/text/DayNumber.h"
#include "tests/support/temp_device_root.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/tasks/TaskXml.h"

using namespace wptest;

namespace {

constexpr double kTaskXmlDeg = geo::kDegToRad;

class TaskXmlTest : public mvtest::TempDeviceRoot {
 protected:
  // The stream reads straight from the string's buffer, so the string has to live until the call
  // returns. The extras belong to the fixture and go both in and out, so a second call in one test
  // starts with what the first one left there.
  bool Read(const std::string& xml, CNamedTask& task, std::wstring* error = nullptr) {
    CStrmMem stream(xml.data(), uint32_t(xml.size()));
    return ReadTaskXml(task, stream, m_extras, error);
  }
  // The reference is given back at once, so the result is good only as long as the task still
  // holds the point.
  static CTaskRunPoint& At(CTaskBase& task, int32_t i) {
    CTaskRunPoint* point = task.GetPoint(i, ITF_LOCK_NONE);
    point->Release();
    return *point;
  }
  // Angles are given in degrees and written in radians with six decimals, the fixed format of
  // std::to_string. That can shift a point by about 3 m, so these points suit checks on names and
  // counts, not exact positions.
  static std::string Point(int index, const char* type, const char* name, double latDeg = 46.0,
                           double lonDeg = 10.0, const char* more = "") {
    return "<point><point_index>" + std::to_string(index) + "</point_index><type>" + type + "</type><name>" + name +
           "</name><latitude>" + std::to_string(latDeg * kTaskXmlDeg) + "</latitude><longitude>" +
           std::to_string(lonDeg * kTaskXmlDeg) + "</longitude>" + more + "</point>";
  }

  CLiveSettings m_live;
  CTaskXmlExtras m_extras;
};

TEST_F(TaskXmlTest, WrittenTaskReadsBackEqual) {
  CNamedTask task;
  task.taskNumber = 12;
  task.declarationTime = MakeDate(2026, 7, 4) + MakeTime(9, 15, 0, 0);
  task.takeoff.name = L"Field";
  task.takeoff.latitude = task.takeoff.zone.latitude = 45.9 * kTaskXmlDeg;
  task.takeoff.longitude = task.takeoff.zone.longitude = 9.9 * kTaskXmlDeg;
  // The name holds characters with a meaning of their own in XML, so it comes back whole only if
  // the writer escapes them and the reader undoes that.
  SetZone(*AddTaskPoint(task, {46.0, 10.0}, L"Start & <go>"), kOzNext, 5000, 90, true);
  SetZone(*AddTaskPoint(task, {46.8, 10.4}, L"Turn"), kOzSymmetric, 20000, 180);
  SetZone(*AddTaskPoint(task, {46.1, 11.0}, L"Goal"), kOzPrevious, 3000, 180);
  At(task, 2).elevation = 650;
  At(task, 1).zone.r2 = 500;
  At(task, 1).zone.a2 = 0.25;
  CTaskRunPoint* alternative = MakeTaskPoint({46.05, 10.1}, L"Alt");
  SetZone(*alternative, kOzNext, 5000, 90, true);
  task.starts.Add(alternative);
  alternative->Release();
  CTaskOptions& o = task.options;
  o.assignedArea = true;
  o.taskTime = 10800;
  o.firstGateTime = MakeTime(12, 30, 0, 0);
  o.gateInterval = 600;
  o.gateCount = 4;
  o.gracePeriod = 30;
  o.pevBefore = 300;
  o.pevValidStart = 600;
  o.pevAfter = 120;
  o.startOnEntry = true;
  o.belowTime = 120;
  // The reader fills both fields from one start altitude, as WarningsAndStartTop shows, so they
  // carry the same value here.
  o.belowAltitude = o.maxStartAltitude = 1800;
  o.maxStartGroundSpeed = 41.5;
  // Follows the change to options.assignedArea and comes before the statistics, so that these are
  // worked out for the task as it will be written.
  task.ApplyAreaFlag();
  task.UpdateStatistics();
  m_extras.excludedAirspaces = L"CTR A, TMA B";
  m_extras.taskVersion = 3;
  ASSERT_TRUE(WriteTaskXml(task, L"\\task.xml", m_extras));

  CNamedTask back;
  // A fresh object, not m_extras, so the airspaces and the version checked below can only come
  // from the file.
  CTaskXmlExtras extras;
  auto stream = OpenFileStream(L"\\task.xml");
  ASSERT_TRUE(stream);
  std::wstring error;
  ASSERT_TRUE(ReadTaskXml(back, *stream, extras, &error)) << error;
  EXPECT_TRUE(back.IsEqual(task, true, -1));
  EXPECT_TRUE(back.options.IsEqual(task.options));
  EXPECT_EQ(back.taskNumber, 12);
  EXPECT_DOUBLE_EQ(back.declarationTime, task.declarationTime);
  EXPECT_EQ(back.takeoff.name, L"Field");
  EXPECT_EQ(At(back, 0).name, L"Start & <go>");
  EXPECT_EQ(back.typeText, task.typeText);
  EXPECT_EQ(extras.excludedAirspaces, L"CTR A, TMA B");
  EXPECT_EQ(extras.taskVersion, 3);
}

TEST_F(TaskXmlTest, PointListEndsAtAGapOrTheLanding) {
  CNamedTask task;
  // Type names are matched without regard to case: "TurnPoint" here and "LANDING" below are both
  // accepted.
  ASSERT_TRUE(Read("<task><task_points>" + Point(0, "takeoff", "T") + Point(1, "turnpoint", "A") +
                       Point(2, "TurnPoint", "B") + Point(4, "turnpoint", "C") + "</task_points></task>",
                   task));
  EXPECT_EQ(task.takeoff.name, L"T");
  ASSERT_EQ(task.GetCount(), 2) << "index 3 is missing, so index 4 is not read";
  EXPECT_EQ(At(task, 1).name, L"B");

  // The index decides, not the order in the file. A is read at 0 and the landing at 1 ends the
  // list, so the point with index 2 is left out although it stands first. The count of 1 also
  // shows that the points of the previous read are gone.
  ASSERT_TRUE(Read("<task><task_points>" + Point(2, "turnpoint", "After") + Point(0, "turnpoint", "A") +
                       Point(1, "LANDING", "L") + "</task_points></task>",
                   task));
  EXPECT_EQ(task.GetCount(), 1);
  EXPECT_EQ(task.landing.name, L"L");
}

TEST_F(TaskXmlTest, WarningsAndStartTop) {
  CNamedTask task;
  const std::string xml = "<task><warning><start_altitude>1500</start_altitude><altitude_timeout>0</altitude_timeout>"
                          "<min_finish_altitude>0.5</min_finish_altitude></warning><task_points>" +
                          Point(0, "turnpoint", "A", 40.0, -100.0, "<elevation>1200</elevation>") +
                          Point(1, "turnpoint", "B", 40.5, -100.0, "<elevation>1300</elevation>") +
                          "</task_points></task>";
  ASSERT_TRUE(Read(xml, task));
  // The single start altitude feeds both the altitude to stay below and the highest start
  // altitude.
  EXPECT_EQ(task.options.belowAltitude, 1500);
  EXPECT_EQ(task.options.maxStartAltitude, 1500);
  // A timeout of 0 is stored as unset, not as a time of zero.
  EXPECT_EQ(task.options.belowTime, CTaskOptions::kUnsetInt);
  EXPECT_TRUE(task.options.startTop);
  EXPECT_EQ(At(task, 1).elevation, 1300) << "a finish altitude below 1 m counts as none";
}

TEST_F(TaskXmlTest, ChangeLogHasALinePerVersion) {
  CNamedTask task;
  ASSERT_TRUE(Read("<task><task_version>2</task_version><changelog>"
                   "<log><version>2</version><updated_at>2026-07-04T10:05:00</updated_at><notes>Moved B</notes></log>"
                   "<log><version>0</version><updated_at>2026-07-04T08:00:00</updated_at><notes>First</notes></log>"
                   "<log><version>2</version><notes>Again</notes></log>"  // the first of a version counts
                   "<log><version>7</version><notes>Beyond</notes></log><log><version>-1</version></log>"
                   "</changelog></task>",
                   task));
  // The log has one line for each version from 0 up to the task version, so version 2 gives three.
  // Version 1 has no entry and stays empty, the second entry for version 2 is passed over, and
  // those for 7 and -1 fall outside the range.
  ASSERT_EQ(m_extras.changeLog.size(), 3u);
  EXPECT_NE(m_extras.changeLog[0].find(L": First"), std::wstring::npos);
  EXPECT_EQ(m_extras.changeLog[1], L"");
  EXPECT_NE(m_extras.changeLog[2].find(L": Moved B"), std::wstring::npos);
}

TEST_F(TaskXmlTest, MalformedFilesAreRefusedWithAReason) {
  const std::string tooManyPoints = [] {
    std::string points;
    // The loop runs up to and including the limit, which makes one point more than is allowed.
    for (int i = 0; i <= kMaxTaskXmlPoints; ++i) points += Point(i, "turnpoint", "P");
    return "<task><task_points>" + points + "</task_points></task>";
  }();
  // A reader that made a log line per version without a limit would need two billion of them for
  // the version given in one of these cases.
  const struct {
    const char* name;
    std::string xml;
  } cases[] = {
      {"not XML", "this is no task"},
      {"empty", ""},
      {"unclosed", "<task><id>3</id>"},
      {"a version that would hang the change log",
       "<task><task_version>2000000000</task_version><changelog><log><version>0</version></log></changelog>"
       "<task_points>" + Point(0, "turnpoint", "A") + "</task_points></task>"},
      {"too many points", tooManyPoints},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CNamedTask task;
    // An old point and a version of 5 are put in first, so the checks below show that they were
    // really cleared.
    AddTaskPoint(task, {46.0, 10.0}, L"Old");
    m_extras.taskVersion = 5;
    std::wstring error;
    EXPECT_FALSE(Read(c.xml, task, &error));
    EXPECT_FALSE(error.empty());
    // Unlike the active task's state file, a refused XML file does not leave the previous task in
    // place, so a caller that still needs it has to keep a copy.
    EXPECT_EQ(task.GetCount(), 0) << "the task is left cleared";
    EXPECT_EQ(m_extras.taskVersion, -1);
    EXPECT_TRUE(m_extras.changeLog.empty());
  }
}

TEST_F(TaskXmlTest, VersionDefaultsToTheCallersValue) {
  CNamedTask task;
  // A file that reads well but names no version leaves the caller's 7 alone, whereas a refused
  // file sets it to -1.
  m_extras.taskVersion = 7;
  ASSERT_TRUE(Read("<task><id>1</id></task>", task));
  EXPECT_EQ(m_extras.taskVersion, 7);
}

}  // namespace
