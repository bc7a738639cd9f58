/*
 * Checks the built-in symbol definitions against a table of expected values, then the four lists
 * that CSymDefSet::Load builds from them and from numbered user sections of a profile archive. The
 * fixture writes such sections as a name, a factor, a point count and raw point bytes, loads the
 * set and reads the names back. Built-in definitions are shared objects that tests compare by
 * pointer, so a lock or reference taken in one test must be given back there, or counts seen later
 * are off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/symbols/SymDef.h"
#include "config/symbols/SymDefSet.h"
#include "core/settings/XmlProfileArchive.h"

namespace {

// Extents are recomputed from the points, so a mistyped coordinate shows up when it moves an edge
// of the outline. One inside the outline passes unnoticed.
TEST(BuiltinSymbols, CountsExtentsAndFactors) {
  const struct {
    int32_t which;
    const wchar_t* name;
    int32_t textId;
    double factor;
    int32_t points;
    int16_t xMin, xMax, yMin, yMax;
    int32_t trafficType;
  } cases[] = {
      {kSymUnknown, L"Unknown", 45039, 0.33, 33, -17, 17, -25, 24, 0},
      {kSymParaglider1, L"Paraglider 1", 45380, 0.33, 4, -25, 25, -40, 40, -1},
      {kSymParaglider2, L"Paraglider 2", 0, 1.0, 25, -26, 30, -3, 42, 7},
      {kSymGlider1, L"Glider 1", 45014, 0.33, 18, -60, 60, -45, 24, -1},
      {kSymGlider2, L"Glider 2", 45042, 1.5, 17, -14, 14, -12, 5, -1},
      {kSymGlider3, L"Glider 3", 45044, 0.16, 13, -60, 60, -60, 60, -1},
      {kSymGlider4, L"Glider 4", 45047, 1.5, 17, -16, 16, -16, 6, 1},
      {kSymBalloon, L"Balloon", 0, 1.0, 32, -25, 25, -5, 61, 11},
      {kSymHangglider, L"Hangglider", 0, 1.0, 19, -40, 40, -16, 13, 6},
      {kSymAircraft, L"Aircraft", 45008, 0.16, 15, -70, 70, -50, 60, 9},
      {kSymStaticObject, L"Static object", 0, 1.0, 12, -13, 14, -3, 23, 15},
      {kSymHelicopter, L"Helicopter", 0, 0.6, 34, -39, 40, -51, 35, 3},
      {kSymUav, L"UAV", 0, 3.0, 16, -7, 7, -6, 6, 13},
      {kSymWalking, L"Walking", 46223, 0.33, 44, -29, 30, -46, 46, 101},
      {kSymVehicle, L"Vehicle", 46224, 0.33, 60, -18, 18, -46, 46, 102},
      {kSymBike, L"Bike", 46225, 0.33, 64, -46, 47, -31, 30, 103},
      {kSymBoat, L"Boat", 46226, 0.33, 46, -16, 16, -46, 46, 104},
      {kSymNeedARide, L"Need a ride", 46227, 0.33, 41, -32, 33, -39, 38, 108},
      {kSymLandedWell, L"Landed well", 46228, 0.33, 69, -44, 44, -30, 29, 109},
      {kSymNeedTechnicalSupport, L"Need technical support", 46229, 0.33, 22, -39, 40, -40, 39, 112},
      {kSymNeedMedicalHelp, L"Need medical help", 46230, 0.33, 29, -38, 38, -38, 38, 113},
      {kSymDistressCall, L"Distress call", 46231, 0.33, 45, -46, 46, -46, 46, 114},
      {kSymArrow, L"Arrow", 45009, 0.24, 8, -30, 30, -70, 70, -1},
      {kSymMarker, L"Marker", 45010, 0.24, 5, -30, 30, -70, 70, -1},
      {kSymFinalGlide, L"FinalGlide", 45048, 1.0, 5, -12, 12, -2, 2, -1},
  };
  // Ties the table to the number of built-ins: a new symbol fails here until it has a row.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kBuiltinSymbolCount));
  for (const auto& c : cases) {
    const CSymDef* def = GetBuiltinSymbol(c.which);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetName(), c.name);
    EXPECT_EQ(def->GetTextId(), c.textId) << def->GetName().size();
    EXPECT_EQ(def->GetFactor(), c.factor);
    ASSERT_EQ(def->GetPointCount(), c.points) << c.which;
    EXPECT_FALSE(def->IsOwned());
    EXPECT_EQ(def->GetLockWord(), 0u) << "built-in definitions are unlocked";
    // Each start value is the far end of the int16_t range, so the first point replaces all four.
    // Points lie flat as x, y, x, y: point 3 is at indexes 6 and 7.
    int16_t xMin = 32767, xMax = -32768, yMin = 32767, yMax = -32768;
    for (int32_t i = 0; i < def->GetPointCount(); ++i) {
      xMin = std::min(xMin, def->GetPoints()[2 * i]);
      xMax = std::max(xMax, def->GetPoints()[2 * i]);
      yMin = std::min(yMin, def->GetPoints()[2 * i + 1]);
      yMax = std::max(yMax, def->GetPoints()[2 * i + 1]);
    }
    EXPECT_EQ(xMin, c.xMin) << c.which;
    EXPECT_EQ(xMax, c.xMax) << c.which;
    EXPECT_EQ(yMin, c.yMin) << c.which;
    EXPECT_EQ(yMax, c.yMax) << c.which;
    EXPECT_EQ(GetBuiltinTrafficType(c.which), c.trafficType);
    // -1 marks a symbol without a traffic type. Any other type, 0 for Unknown included, must lead
    // back to the very same object, so no two symbols may share one.
    if (c.trafficType >= 0) {
      EXPECT_EQ(FindTrafficSymbol(c.trafficType), def);
    }
  }
  // 55 is in no row of the table, so the lookup falls back to Unknown rather than null.
  EXPECT_EQ(FindTrafficSymbol(55), GetBuiltinSymbol(kSymUnknown));
  EXPECT_EQ(GetBuiltinSymbol(kBuiltinSymbolCount), nullptr);
}

// Packs each coordinate low byte first, the layout the Points value is read in: -10 is 0xFFF6 and
// becomes F6 FF.
std::vector<uint8_t> PointBytes(const std::vector<int16_t>& xy) {
  std::vector<uint8_t> bytes;
  for (int16_t v : xy) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  return bytes;
}

// The archive and the set are new for each test, so sections written by one are not seen by the
// next.
class SymDefSetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_archive.Create(L"CONFIG")); }
  // The count is stored as given and not derived from xy, so a caller must keep the two in step:
  // three points need six numbers.
  void AddUser(const std::wstring& section, const wchar_t* name, double factor, int32_t count,
               const std::vector<int16_t>& xy) {
    m_archive.SetString(section.c_str(), L"Name", name);
    m_archive.SetDouble(section.c_str(), L"FactorBase", factor);
    m_archive.SetInt(section.c_str(), L"NumPoints", count);
    const std::vector<uint8_t> bytes = PointBytes(xy);
    m_archive.SetBinary(section.c_str(), L"Points", bytes.data(), bytes.size());
  }
  // Names come back in list order. GetAt hands out each item with a shared lock and a reference,
  // and both are returned here; Unlock goes first because the item must still be held while it is
  // touched.
  std::vector<std::wstring> Names(int32_t list) {
    std::vector<std::wstring> names;
    CItfContainer& items = m_set.GetList(list);
    for (int32_t i = 0; i < items.GetCount(); ++i) {
      CItfBase* item = items.GetAt(i, ITF_LOCK_SHARED, 0);
      names.push_back(static_cast<CSymDef*>(item)->GetName());
      item->Unlock(ITF_LOCK_SHARED);
      item->Release();
    }
    return names;
  }
  CXmlProfileArchive m_archive;
  CSymDefSet m_set;
};

// The lists offer only some of the built-ins: Paraglider 2 and Balloon, for instance, appear in
// none.
TEST_F(SymDefSetTest, WithoutUserSectionsTheListsHoldTheBuiltIns) {
  m_set.Load(&m_archive);
  EXPECT_EQ(Names(CSymDefSet::kAirplane),
            (std::vector<std::wstring>{L"Paraglider 1", L"Glider 1", L"Glider 2", L"Glider 3", L"Glider 4", L"Aircraft"}));
  EXPECT_EQ(Names(CSymDefSet::kWind), std::vector<std::wstring>{L"Arrow"});
  EXPECT_EQ(Names(CSymDefSet::kOrientation), std::vector<std::wstring>{L"Marker"});
  EXPECT_EQ(Names(CSymDefSet::kFinalGlide), std::vector<std::wstring>{L"FinalGlide"});
  // Taken while the list still holds Arrow. The check is relative because the object outlives the
  // set, and Clear must give up exactly one reference.
  const int32_t refs = GetBuiltinSymbol(kSymArrow)->GetRefCount();
  m_set.Clear();
  EXPECT_EQ(GetBuiltinSymbol(kSymArrow)->GetRefCount(), refs - 1);
}

// Sections are numbered from 1 and the first one missing or refused ends its list. SymDefWind2 is
// missing, so SymDefWind3 is not reached; the factor 0.0005 is refused, so SymDefAirplane2 is not
// reached either and the six built-ins remain.
TEST_F(SymDefSetTest, UserDefinitionsAreReadUntilTheFirstGap) {
  AddUser(L"SymDefWind1", L"Long arrow", 0.5, 3, {0, 10, 5, -10, -5, -10});
  AddUser(L"SymDefWind3", L"Never read", 0.5, 3, {0, 10, 5, -10, -5, -10});
  AddUser(L"SymDefAirplane1", L"Tiny", 0.0005, 3, {0, 1, 1, 0, 0, 0});
  AddUser(L"SymDefAirplane2", L"After tiny", 1.0, 3, {0, 1, 1, 0, 0, 0});
  m_set.Load(&m_archive);
  EXPECT_EQ(Names(CSymDefSet::kWind), (std::vector<std::wstring>{L"Arrow", L"Long arrow"}));
  EXPECT_EQ(Names(CSymDefSet::kAirplane).size(), 6u);
  // FindAny ignores case and only lends its result: the lock word stays 0 and the list's reference
  // is the only one, so there is nothing to release.
  CSymDef* user = m_set.FindAny(L"LONG ARROW");
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->IsOwned());
  EXPECT_EQ(user->GetPointCount(), 3);
  // Index 3 is the y of the second point, (5, -10), which shows that the sign survives the trip
  // through bytes.
  EXPECT_EQ(user->GetPoints()[3], -10);
  EXPECT_EQ(user->GetLockWord(), 0u);
  EXPECT_EQ(user->GetRefCount(), 1);  // the list's
}

TEST_F(SymDefSetTest, DamagedPointDataEndsTheList) {
  // In the first case four points need 16 bytes and three pairs give 12. In the last the bytes
  // match the count, so only the upper limit can refuse it.
  const struct {
    int32_t count;
    size_t pairs;
  } cases[] = {{4, 3},       // fewer bytes than the stated points
               {-1, 3},      // no points
               {CSymDefSet::kMaxUserPoints + 1, CSymDefSet::kMaxUserPoints + 1}};  // beyond any outline
  for (const auto& c : cases) {
    CXmlProfileArchive archive;
    ASSERT_TRUE(archive.Create(L"CONFIG"));
    std::vector<int16_t> xy(c.pairs * 2, 7);
    const std::vector<uint8_t> bytes = PointBytes(xy);
    archive.SetString(L"SymDefOrientation1", L"Name", L"Broken");
    archive.SetDouble(L"SymDefOrientation1", L"FactorBase", 1.0);
    archive.SetInt(L"SymDefOrientation1", L"NumPoints", c.count);
    archive.SetBinary(L"SymDefOrientation1", L"Points", bytes.data(), bytes.size());
    m_set.Load(&archive);
    // The one entry is the built-in Marker. The same set is loaded three times, so this also shows
    // that Load replaces the earlier content instead of adding to it.
    EXPECT_EQ(m_set.GetList(CSymDefSet::kOrientation).GetCount(), 1) << c.count;
  }
}

// Unlike FindAny, FindByName searches one list and returns its result locked and referenced, so
// each hit is followed by Unlock and Release.
TEST_F(SymDefSetTest, FindingByName) {
  m_set.Load(nullptr);
  EXPECT_EQ(m_set.FindAny(L"glider 2"), GetBuiltinSymbol(kSymGlider2));
  EXPECT_EQ(m_set.FindAny(L"Unknown"), nullptr);  // not offered in any list
  EXPECT_EQ(m_set.FindAny(L"nothing"), nullptr);
  CSymDef* found = m_set.FindByName(CSymDefSet::kAirplane, L"GLIDER 4", false);
  ASSERT_EQ(found, GetBuiltinSymbol(kSymGlider4));
  found->Unlock(ITF_LOCK_SHARED);
  found->Release();
  EXPECT_EQ(m_set.FindByName(CSymDefSet::kWind, L"nothing", false), nullptr);
  // With true as the last argument a name that is not found yields the first entry of the list
  // instead of null.
  CSymDef* first = m_set.FindByName(CSymDefSet::kWind, L"nothing", true);
  ASSERT_EQ(first, GetBuiltinSymbol(kSymArrow));
  first->Unlock(ITF_LOCK_SHARED);
  first->Release();
}

}  // namespace
