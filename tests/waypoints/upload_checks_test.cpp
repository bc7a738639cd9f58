/*
 * Runs CheckUploadLimits on a container whose CWpNameFormat describes a device, with CScriptedBox
 * answering in the pilot's place. The box registers itself when built and unregisters when
 * destroyed, so it has to be alive during the check. The answers decide which names are rewritten
 * and whether the check lets the upload go on. The tests compare the result, the names left in the
 * container and the questions asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/save/UploadChecks.h"
#include "waypoints/save/WpQuestionBox.h"

namespace {

// Answers from a script and remembers the questions.
class CScriptedBox : public CWpQuestionBox {
 public:
  explicit CScriptedBox(std::vector<int32_t> answers) : m_answers(std::move(answers)) { SetWpQuestionBox(this); }
  // Leaves no box registered at all, so two must not overlap: the end of one would also cut off
  // the other.
  ~CScriptedBox() override { SetWpQuestionBox(nullptr); }
  // Both kinds of question draw on the one script, in the order they are asked.
  int32_t AskYesNo(const std::wstring& text) override { return Next(text); }
  int32_t AskFiveButtons(const std::wstring& text) override { return Next(text); }
  std::vector<std::wstring> asked;

 private:
  // The text is stored first, so asked.size() is the number of this question counted from 1. Once
  // the script runs out its last answer repeats: with Yes, No a third question gets No. An empty
  // script answers Cancel, as there is no last entry to repeat.
  int32_t Next(const std::wstring& text) {
    asked.push_back(text);
    return m_answers.empty() ? kWpAnswerCancel : m_answers[std::min(asked.size(), m_answers.size()) - 1];
  }
  std::vector<int32_t> m_answers;
};

std::wstring UploadChecksNameAt(CWpContainerBase& c, int32_t i) {
  auto* wp = static_cast<CWpItem*>(c.GetAt(i, ITF_LOCK_NONE, 0));
  // The name is copied before the item's reference is given back.
  std::wstring name(wp->GetName());
  wp->Release();
  return name;
}

// Accented letters fall back to their base letter, and signs such as the hyphen or & are dropped,
// while blanks and underscores stay. A letter without a replacement becomes an underscore, as at
// both ends of the Polish name.
TEST(UploadChecks, Transliteration) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"ZÜRICH NORD", L"ZURICH NORD"}, {L"Köln-Bonn_2", L"KolnBonn_2"}, {L"Ñandú", L"Nandu"},
      {L"Łódź", L"_od_"},                {L"a&b?", L"ab"},
  };
  for (const Case& cs : cases) EXPECT_EQ(TransliterateName(cs.in), cs.out) << cs.in;
  EXPECT_TRUE(ConsistsOfChars(L"AB 1", L"AB1 "));
  // The comparison minds the case: b is not covered by B.
  EXPECT_FALSE(ConsistsOfChars(L"Ab", L"AB"));
}

// A device of capitals, digits and the blank, six characters at most.
CWpContainerBase* DeviceContainer() {
  // The caller owns the container and ends with RemoveAll and Release.
  auto* c = new CWpContainerBase();
  // Held by reference, so the settings below go into the container itself.
  CWpNameFormat& f = c->GetNameFormat();
  f.upperCase = true;
  f.allowedChars = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  f.maxNameLength = 6;
  return c;
}

TEST(UploadChecks, NamesAreRewrittenAfterAsking) {
  struct Case {
    std::vector<int32_t> answers;
    bool result;
    // ZURICH NORD without its blank has 10 characters. Of the 6 allowed, 4 come from the head and
    // 2 from the tail: ZURI + RD. BERGNEUSTADT gives BERG + DT the same way.
    std::vector<std::wstring> names;
    size_t questions;
  } cases[] = {
      // Upper-casing alone needs no question; the others are asked one by one.
      // Shortening drops the blanks and keeps two thirds of the head and the tail.
      // After a No even the upper-casing waits for a Yes.
      {{kWpAnswerYes, kWpAnswerNo}, true, {L"ZURIRD", L"Bergneustadt", L"abc"}, 2},
      {{kWpAnswerYes, kWpAnswerYes}, true, {L"ZURIRD", L"BERGDT", L"ABC"}, 2},
      {{kWpAnswerYesToAll}, true, {L"ZURIRD", L"BERGDT", L"ABC"}, 1},
      {{kWpAnswerNoToAll}, true, {L"Zürich Nord", L"Bergneustadt", L"abc"}, 1},
      {{kWpAnswerCancel}, false, {L"Zürich Nord", L"Bergneustadt", L"abc"}, 1},
  };
  for (const Case& cs : cases) {
    CWpContainerBase* c = DeviceContainer();
    wptest::AddWp(*c, wptest::MakeWp(L"Zürich Nord", 47, 8));
    wptest::AddWp(*c, wptest::MakeWp(L"Bergneustadt", 51, 7));
    wptest::AddWp(*c, wptest::MakeWp(L"abc", 50, 7));
    // Built inside the loop, so each case starts with its own script and an empty list of
    // questions.
    CScriptedBox box(cs.answers);
    EXPECT_EQ(CheckUploadLimits(*c, true, false), cs.result);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(UploadChecksNameAt(*c, i), cs.names[size_t(i)]) << i;
    // An ASSERT, because the next line reads the first question.
    ASSERT_EQ(box.asked.size(), cs.questions);
    EXPECT_EQ(box.asked[0], L"Waypoint name 'Zürich Nord' doesn't meet required format.\rWould you like to change it to 'ZURIRD' ?");
    c->RemoveAll();
    c->Release();
  }
}

TEST(UploadChecks, LimitsAskBeforeGoingOn) {
  CWpContainerBase* c = DeviceContainer();
  c->GetNameFormat().maxWaypoints = 1;
  // Both names already suit the device, so the only question is about their number.
  wptest::AddWp(*c, wptest::MakeWp(L"A", 47, 8));
  wptest::AddWp(*c, wptest::MakeWp(L"B", 47, 9));
  {
    // The braces end the box's life. The last check of this test depends on that, as it needs no
    // box to be registered.
    CScriptedBox box({kWpAnswerNo});
    EXPECT_FALSE(CheckUploadLimits(*c, true, false));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0], L"Number of waypoints exceeded (2, max=1). Continue?");
  }
  {
    CScriptedBox box({kWpAnswerYes});
    EXPECT_TRUE(CheckUploadLimits(*c, true, false));
  }
  // Without a question box nobody can say Yes.
  EXPECT_FALSE(CheckUploadLimits(*c, true, false));
  c->RemoveAll();
  c->Release();
}

// Routes without waypoints: only the waypoints the routes use are checked,
// and a route longer than the device takes is put to the pilot.
TEST(UploadChecks, RouteWaypointsTravelWithTheRoutes) {
  CWpContainerBase* c = DeviceContainer();
  auto* routes = new CRteContainerBase(c);
  wptest::AddWp(*c, wptest::MakeWp(L"used", 47, 8));
  wptest::AddWp(*c, wptest::MakeWp(L"unused", 47, 9));
  CRteBase* route = CRteBase::Alloc();
  // The three points share waypoint 0, so the route is one too long for the device although it
  // uses a single waypoint.
  for (int i = 0; i < 3; ++i) {
    CWpOzBase* point = CWpOzBase::Alloc();
    auto* wp = static_cast<CWpItem*>(c->GetAt(0, ITF_LOCK_NONE, 0));
    point->SetWaypoint(wp);
    wp->Release();
    route->points.Add(point);
    point->Release();
  }
  routes->Add(route);
  route->Release();
  c->GetNameFormat().maxRoutePoints = 2;
  // The second answer stays unused: "used" just needs upper-casing, and that is done without a
  // question.
  CScriptedBox box({kWpAnswerYes, kWpAnswerYesToAll});
  EXPECT_TRUE(CheckUploadLimits(*c, false, true));
  ASSERT_EQ(box.asked.size(), 1u);
  EXPECT_EQ(box.asked[0], L"Number of waypoints in route exceeded (3, max=2). Continue?");
  EXPECT_EQ(UploadChecksNameAt(*c, 0), L"USED");
  // No route refers to this one, so its small letters stay.
  EXPECT_EQ(UploadChecksNameAt(*c, 1), L"unused");
  routes->RemoveAll();
  c->RemoveAll();
  routes->ResetLink();
  c->ResetLink();
  routes->Release();
  c->Release();
}

}  // namespace
