// The declaration text and its reading back through the IGC reader.
#include <gtest/gtest.h>

#include "core/geo/UnitConverter.h"
#include "core/io/StrmHeap.h"
#include "core/text/DayNumber.h"
#include "igc/IgcDeclaration.h"
#include "igc/IgcRecordFormat.h"
#include "tests/igc/support/fake_task_link.h"
#include "tests/igc/support/igc_text.h"

namespace {
// Radians in a degree: positions go to the record formatter in radians, so 46 * kDegree is written
// as 4600000N.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Points 0.. of a task: a start, turn points and a finish, each 1 degree apart;
// zones other than the default on the start and the second turn point.
class FakeDeclarationTask : public CDeclarationTask {
 public:
  // Inner points are numbered 0 to points - 1; the numbers -1 and points stand for the records
  // before and after them.
  explicit FakeDeclarationTask(int points) : m_points(points) {}
  // The counter has to be back at 0 once the text is built, which shows that locks and unlocks
  // pair up.
  void LockTask() override { ++locks; }
  void UnlockTask() override { --locks; }
  // With the flight date and task number below, this gives C030524083005040524000702 for four
  // inner points: declared 03.05.24 at 08:30:05, flown 04.05.24, task 0007, and 02 turn points, as
  // start and finish are not counted.
  double GetDeclarationTime() override { return MakeDate(2024, 5, 3) + MakeTime(8, 30, 5, 0); }
  double GetFlightDate() override { return MakeDate(2024, 5, 4); }
  int GetTaskNumber() override { return 7; }
  int GetInnerPointCount() override { return m_points; }
  bool FormatPointRecord(int point, bool, bool withElevation, CUnitConverter& units, std::wstring& record) override {
    // The two outer records have no name and a zero position, C0000000N00000000E.
    if (point < 0 || point == m_points) return FormatIgcCPointRecord(record, units, L"", 0, 0, 0, false, L'N', L'E');
    return FormatIgcCPointRecord(record, units, L"TP" + std::to_wstring(point), (46 + point) * kDegree,
                                 14 * kDegree, 500 + point, withElevation, L'N', L'E');
  }
  bool FormatZone(int point, bool allZones, bool withCentre, CUnitConverter&, SZoneText& zone) override {
    // Returning false means that the point has its default zone and gets no zone line, unless the
    // form asks for every zone.
    if (!allZones && point != 0 && point != 2) return false;
    // The radius is the point number plus one, so a zone written for the wrong point shows in the
    // text: point 2 has R1=3.000km.
    zone.shape = L"Style=2,R1=" + std::to_wstring(point + 1) + L".000km,A1=45,R2=0.000km,A2=0,A12=0.0";
    zone.speed = L"SpeedStyle=0,Maxa=0m,Autonext=1";
    // The centre brings its own leading comma, unlike shape and speed.
    if (withCentre) zone.centre = L",Lat=4600.000N,Lon=01400.000E";
    return true;
  }
  std::wstring FormatOptions(CUnitConverter&) override { return options; }
  std::wstring GetName() override { return L"Round"; }
  int GetStartCount() override { return 2; }
  bool FormatStartRecord(int start, CUnitConverter& units, std::wstring& record) override {
    return FormatIgcCPointRecord(record, units, L"Alt" + std::to_wstring(start), 45 * kDegree, (13 + start) * kDegree,
                                 0, false, L'N', L'E');
  }

  std::wstring options = L"TaskTime=0s,WpDis=True,NearDis=0.500km,NearAlt=300m,MinDis=True,RandomOrder=False";
  int locks = 0;

 private:
  int m_points;
};

// Keeps only lines closed by CR LF. For "a\r\nb" it returns "a" with start at 3 while the size is
// 4, so the check after the loop fails on an unfinished last line.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}
}  // namespace

TEST(IgcDeclaration, OneLineFormInOrder) {
  CUnitConverter units;
  CFlightInfo info;
  info.pilot = L"Ana Test";
  info.gliderType = L"LS 8";
  FakeDeclarationTask task(4);
  SDeclarationForm form;
  const std::vector<std::wstring> lines = SplitLines(BuildDeclarationText(&info, &task, form, units));
  const std::vector<std::wstring> expected = {
      L"HPPLTPILOT:Ana Test",
      L"HPGTYGLIDERTYPE:LS 8",
      L"C030524083005040524000702",
      L"C0000000N00000000E",
      L"C4600000N01400000ETP0::500",
      L"C4700000N01400000ETP1::501",
      L"C4800000N01400000ETP2::502",
      L"C4900000N01400000ETP3::503",
      L"C0000000N00000000E",
      L"LQVMOZ=-1,Style=2,R1=1.000km,A1=45,R2=0.000km,A2=0,A12=0.0,SpeedStyle=0,Maxa=0m,Autonext=1",
      L"LQVMOZ=1,Style=2,R1=3.000km,A1=45,R2=0.000km,A2=0,A12=0.0,SpeedStyle=0,Maxa=0m,Autonext=1",
      L"LQVMTSK,TaskTime=0s,WpDis=True,NearDis=0.500km,NearAlt=300m,MinDis=True,RandomOrder=False",
      L"LQVMNAME,Round",
      L"LQVMSTART,C4500000N01300000EAlt0",
      L"LQVMSTART,C4500000N01400000EAlt1"};
  // Comparing the whole list also catches extra, missing or reordered lines. Zone numbers are one
  // below the point numbers: point 0 is OZ=-1 and point 2 is OZ=1.
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(task.locks, 0);
}

TEST(IgcDeclaration, ListFormWithCentresAndEveryZone) {
  CUnitConverter units;
  FakeDeclarationTask task(3);
  // The basic options are 81 characters already, so they cannot fit on one line of 70; the extra
  // ones force further breaks.
  task.options += L",Extra1=aaaaaaaaaaaaaaaaaaaa,Extra2=bbbbbbbbbbbbbbbbbbbbbbbbb";
  SDeclarationForm form;
  form.listForm = form.zoneCentres = form.allZones = true;
  form.withElevations = false;
  form.zoneKey = L"OZ";
  form.optionsKey = L"TSK";
  const std::vector<std::wstring> lines = SplitLines(BuildDeclarationText(nullptr, &task, form, units));
  EXPECT_EQ(lines[2], L"C4600000N01400000ETP0");
  EXPECT_EQ(lines[6], L"OZN=-1,Style=2,R1=1.000km,A1=45,R2=0.000km,A2=0,A12=0.0");
  EXPECT_EQ(lines[7], L"OZN=-1,SpeedStyle=0,Maxa=0m,Autonext=1");
  EXPECT_EQ(lines[8], L"OZN=-1,Lat=4600.000N,Lon=01400.000E");
  // Each zone takes three lines here, for shape, speed and centre. Number 0 is point 1, which
  // appears only because allZones is set.
  EXPECT_EQ(lines[9].substr(0, 6), L"OZN=0,");
  std::wstring options;
  for (const std::wstring& line : lines) {
    if (line.rfind(L"TSKN,", 0) != 0) continue;
    EXPECT_LE(line.size(), 70u) << line;
    // Cuts off the five characters of "TSKN," and puts back the comma lost at each break. The
    // joined text equals the original only if lines break between options, never inside one.
    options += (options.empty() ? L"" : L",") + line.substr(5);
  }
  EXPECT_EQ(options, task.options);
}

TEST(IgcDeclaration, FewerThanTwoInnerPointsGiveOnlyThePilotLines) {
  CUnitConverter units;
  CFlightInfo info;
  info.pilot = L"Ana";
  FakeDeclarationTask task(1);
  // One inner point cannot be both start and finish, so even the task record and the options are
  // left out.
  EXPECT_EQ(BuildDeclarationText(&info, &task, SDeclarationForm{}, units), L"HPPLTPILOT:Ana\r\n");
}

// The text a recorder gets reads back into the same task: each zone on its
// point, the options, the name and the alternative starts.
TEST(IgcDeclaration, ReadsBackThroughTheReader) {
  CUnitConverter units;
  FakeDeclarationTask task(4);
  for (bool listForm : {false, true}) {
    SDeclarationForm form;
    form.listForm = listForm;
    form.zoneKey = L"OZ";
    form.optionsKey = L"TSK";
    form.nameKey = L"NAME";
    form.startKey = L"START";
    CFlightInfo info;
    info.pilot = L"Ana";
    const std::wstring text = BuildDeclarationText(&info, &task, form, units);
    mvtest::FakeTaskLink link;
    CFlightInfo readInfo;
    CIgcFlight flight(&readInfo, &link);
    readInfo.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    // Narrows each wide character to one byte, which loses nothing because this text is plain
    // ASCII.
    const std::string bytes(text.begin(), text.end());
    flight.ReadFromBuffer(bytes.data(), bytes.size());
    EXPECT_EQ(readInfo.pilot, L"Ana");
    EXPECT_EQ(link.points, 4);
    int zones = 0, starts = 0, names = 0;
    for (const std::wstring& call : link.calls) {
      // Only points 0 and 2 have zones in the default form. The totals must match exactly, so a
      // zone, start or name applied twice fails as well as a lost one.
      zones += call.rfind(L"zone 0 clear", 0) == 0 || call.rfind(L"zone 2 clear", 0) == 0;
      // Both alternative starts lie at 45 degrees north while the task's points begin at 46, so
      // this prefix cannot match a point.
      starts += call.rfind(L"start C45", 0) == 0;
      names += call == L"name Round";
    }
    EXPECT_EQ(zones, 2) << listForm;
    EXPECT_EQ(starts, 2) << listForm;
    EXPECT_EQ(names, 1) << listForm;
  }
}
