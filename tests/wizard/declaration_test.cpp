// The declaration the wizard builds from the pilot's data and its task, the
// task as it is sent, and the names the waypoint page keeps.
#include <gtest/gtest.h>

#include <string>

#include "core/geo/Geodesy.h"
#include "waypoints/tasks/NamedTask.h"
#include "wizard/declaration/WizardDeclaration.h"
#include "wizard/pages/WizPageCupFile.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

// Builds tasks in memory and checks three separate things: the declaration text, the clean-up of a
// task before it is declared, and the file names for waypoint files. AddPoint turns degrees into
// the radians a task stores, and Point hands a stored point back for reading or changing. The
// first test writes a declaration and reads it back into an empty task, the second changes a task
// in place, and the last needs no task.
constexpr double kRadPerDegree = 3.14159265358979323846 / 180.0;

// The point and its zone get the same position. Alloc's reference belongs to the caller, so it is
// released once the task holds the point; without that the point would leak.
void AddPoint(CNamedTask& task, const wchar_t* name, double latDeg, double lonDeg) {
  CTaskRunPoint* point = CTaskRunPoint::Alloc();
  point->name = name;
  point->latitude = point->zone.latitude = latDeg * kRadPerDegree;
  point->longitude = point->zone.longitude = lonDeg * kRadPerDegree;
  task.AddPoint(point);
  point->Release();
}

// The result stays valid only as long as the task holds the point. The index must exist, because
// the pointer is used unchecked.
CTaskRunPoint& Point(CNamedTask& task, int index) {
  CTaskRunPoint* point = task.GetPoint(index, ITF_LOCK_NONE);
  point->Release();  // the task keeps its own reference
  return *point;
}

TEST(WizardDeclaration, CarriesThePilotsDataAndThePointsAndReadsBack) {
  CWizardSettings settings;
  settings.pilot = L"Jane Pilot";
  settings.cn = L"JP";
  settings.gliderType = L"Discus 2";
  settings.registration = L"D-1234";
  settings.competitionClass = L"Club";
  CNamedTask task;
  AddPoint(task, L"ALPHA", 46.5, 7.0);
  // Minutes are given as a fraction of a degree: 40.5 minutes appear in the record as 40500
  // thousandths, 10.25 as 10250.
  AddPoint(task, L"BRAVO", 46.0 + 40.5 / 60, 7.0 + 10.25 / 60);
  // The same place closes the task. A text search cannot tell one ALPHA line from two; the count
  // of three after reading back does.
  AddPoint(task, L"ALPHA", 46.5, 7.0);
  const std::wstring text = BuildWizardDeclaration(settings, task);
  // By hand: 46 deg 30.000 min N, 7 deg 10.250 min E.
  for (const wchar_t* line : {L"HPPLTPILOT:Jane Pilot\r\n", L"HPGTYGLIDERTYPE:Discus 2\r\n", L"HPGIDGLIDERID:D-1234\r\n",
                              L"HPCCLCOMPETITIONCLASS:Club\r\n", L"HPCIDCOMPETITIONID:JP\r\n",
                              L"C4630000N00700000EALPHA\r\n", L"C4640500N00710250EBRAVO\r\n"})
    EXPECT_NE(text.find(line), std::wstring::npos) << std::string(line, line + wcslen(line));

  CNamedTask back;
  SDeclaredPilot pilot;
  // Narrowing character by character keeps the text intact only because it is plain ASCII here.
  ReadDeclarationText(std::string(text.begin(), text.end()), back, pilot);
  EXPECT_EQ(pilot.pilot, L"Jane Pilot");
  EXPECT_EQ(pilot.competitionId, L"JP");
  EXPECT_EQ(pilot.gliderType, L"Discus 2");
  EXPECT_EQ(pilot.gliderId, L"D-1234");
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(Point(back, 1).name, L"BRAVO");
  // The record resolves a thousandth of a minute, about 2.9e-7 rad, so this tolerance accepts the
  // written value and rejects its neighbour.
  EXPECT_NEAR(Point(back, 1).latitude, (46.0 + 40.5 / 60) * kRadPerDegree, 1e-7);
}

// A finish closer than 100 m to the start is put onto it; the start never
// keeps an assigned area.
TEST(WizardDeclaration, NormalisingTheTaskClosesANearFinishOnly) {
  struct SCase {
    double finishNorthMetres;
    bool movedOntoStart;
  };
  // One distance on each side of the 100 m limit.
  for (const SCase& c : {SCase{80, true}, SCase{120, false}}) {
    CNamedTask task;
    AddPoint(task, L"START", 46.5, 7.0);
    AddPoint(task, L"TURN", 46.7, 7.2);
    // A degree of latitude is about 111195 m, so 80 m becomes roughly 0.00072 degrees. The finish
    // lies due north of the start, which keeps the longitudes equal in both cases.
    AddPoint(task, L"FINISH", 46.5 + c.finishNorthMetres / 111195.0, 7.0);
    Point(task, 0).zone.assignedArea = 1;
    NormaliseDeclaredTask(task);
    EXPECT_EQ(Point(task, 0).zone.assignedArea, 0);
    // Exact equality is meant: a moved finish takes over the start's value bit for bit.
    EXPECT_EQ(Point(task, 2).latitude == Point(task, 0).latitude, c.movedOntoStart) << c.finishNorthMetres;
    EXPECT_EQ(Point(task, 2).longitude, Point(task, 0).longitude);
  }
}

TEST(WizardCupFile, ADownloadIsAlwaysCupAndASourceKeepsItsExtension) {
  struct SCase {
    const wchar_t* typed;
    bool download;
    const wchar_t* kept;
  };
  // The dot in \My.Documents belongs to the folder and must not count as an extension. An empty
  // name stays empty and does not become a bare ".cup".
  const SCase cases[] = {
      {L"\\My Documents\\task", true, L"\\My Documents\\task.cup"},
      {L"\\My Documents\\task.txt", true, L"\\My Documents\\task.cup"},
      {L"\\My.Documents\\task", true, L"\\My.Documents\\task.cup"},
      {L"\\My Documents\\up", false, L"\\My Documents\\up.cup"},
      {L"\\My Documents\\up.wpt", false, L"\\My Documents\\up.wpt"},
      {L"", true, L""},
  };
  for (const SCase& c : cases) EXPECT_EQ(CWizPageCupFile::CupName(c.typed, c.download), c.kept) << c.download;
}

}  // namespace
}  // namespace mvtest
