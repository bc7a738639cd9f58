/*
 * Runs CVtxXmlDoc through loading, editing, saving and error reporting, with files in a test
 * directory and with bytes in memory. The fixture sends error messages to one global list that is
 * emptied before each of its tests, so a test can count and compare just the messages its own
 * calls caused. Results are read back through the same document, through a second one, or as raw
 * file bytes. A recurring rule is that a failed load leaves no root behind, not even that of a
 * document held before.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/io/StrmMem.h"
#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlFileAccess.h"
#include "core/xml/XmlDepth.h"
#include "core/xml/XmlErrorReport.h"
#include "tests/core/support/xml_test_dir.h"

namespace {

// CaptureError is a free function with no object to write to, so the messages have to go into a
// global.
std::vector<std::wstring> g_errors;
void CaptureError(const wchar_t* text) { g_errors.push_back(text); }

class CVtxXmlDocFiles : public testing::Test {
 protected:
  void SetUp() override {
    g_errors.clear();
    SetXmlErrorSink(&CaptureError);
  }
  // Without this, tests that run later in the same program would go on reporting into g_errors.
  void TearDown() override { SetXmlErrorSink(nullptr); }

  xmltest::TestDir m_dir{"xmldoc"};
};

// The document starts with the root OLD, so the null root afterwards shows that a failed load
// drops the earlier content instead of keeping it. The name starts as "x" for the same reason:
// GetRootName must empty it when it fails.
TEST_F(CVtxXmlDocFiles, BrokenInputFailsAndLeavesNoRoot) {
  const char* inputs[] = {
      "",
      "<?xml version=\"1.0\"?><!-- only a comment -->",
      "<ROOT><A>1</A>",
      "<ROOT><A>1</B></ROOT>",
      "<ROOT attr=\"x></ROOT>",
      "<ROOT>&bogus;",
      "\xEF\xBB\xBF",
      "garbage",
      "<ROOT><A>1</A></ROOT",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    m_dir.Write(L"bad.xml", input);
    CVtxXmlDoc doc;
    ASSERT_TRUE(doc.CreateNew(L"OLD"));
    EXPECT_FALSE(doc.LoadFromString(m_dir.Path(L"bad.xml"), 0));
    EXPECT_EQ(doc.GetRoot(), nullptr);
    std::wstring name = L"x";
    EXPECT_FALSE(doc.GetRootName(name));
    EXPECT_TRUE(name.empty());
    // A null parent is allowed here and yields the default, so callers need not check the root
    // first.
    EXPECT_EQ(doc.GetChildInt(doc.GetRoot(), L"A", 4), 4);
  }
  CVtxXmlDoc doc;
  EXPECT_FALSE(doc.LoadFromString(m_dir.Path(L"missing.xml"), 0));
  EXPECT_FALSE(doc.LoadFromBytes(std::string(), 0));
}

namespace {
// Wraps inner in the given number of nested elements: Nested(2) opens two, writes x and closes
// two. With closed false the end tags are left off, as in a file that was cut short.
std::string Nested(int levels, const std::string& inner = "x", bool closed = true) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a>";
  text += inner;
  if (closed)
    for (int i = 0; i < levels; ++i) text += "</a>";
  return text;
}
}  // namespace

// Both the depth check and the load are asserted, because a load can also fail for other reasons,
// such as elements left open. In the last case one outer element holds two runs of 60: 121
// elements are opened in all, but no more than 61 are open at once, and it is the latter that
// counts.
TEST(CVtxXmlDoc, DocumentsNestedBeyondTheLimitAreRefusedBeforeParsing) {
  const struct {
    const char* name;
    std::string text;
    bool tooDeep, loads;
  } cases[] = {
      {"at the limit", Nested(kMaxXmlNesting), false, true},
      {"one beyond", Nested(kMaxXmlNesting + 1), true, false},
      {"20000 levels left open", Nested(20000, "", false), true, false},
      {"50000 levels closed", Nested(50000), true, false},
      {"empty elements add no level", Nested(kMaxXmlNesting, "<b/><c k='/'/>"), false, true},
      {"comments, CDATA and quoted values are no elements",
       Nested(kMaxXmlNesting, "<!-- <a><a> --><![CDATA[<a><a>]]><?pi <a>?><b k=\"x>y\" l='>'/>"), false,
       true},
      {"closing tags lower the level", "<r>" + Nested(60) + Nested(60) + "</r>", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(XmlNestsDeeperThan(c.text, kMaxXmlNesting), c.tooDeep);
    CVtxXmlDoc doc;
    EXPECT_EQ(doc.LoadFromBytes(c.text, 0), c.loads);
  }
}

// A file beyond any profile (a sparse one costs nothing on disk) is refused
// before it is read, and a FIFO is refused without waiting for a writer.
TEST_F(CVtxXmlDocFiles, WhatNoProfileIsIsNotRead) {
  m_dir.Write(L"huge.xml", "<ROOT></ROOT>");
  std::filesystem::resize_file(m_dir.HostRoot() + "/huge.xml", xmlfile::kMaxWholeFile + 1);
  // Nobody opens the other end, so a load that waited for a writer would hang this test instead of
  // failing it.
  ASSERT_EQ(mkfifo((m_dir.HostRoot() + "/fifo.xml").c_str(), 0600), 0);
  for (const wchar_t* name : {L"huge.xml", L"fifo.xml"}) {
    CVtxXmlDoc doc;
    EXPECT_FALSE(doc.LoadFromString(m_dir.Path(name), 0));
  }
}

TEST_F(CVtxXmlDocFiles, NewDocumentSavesAndLoadsBack) {
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.CreateNew(L"CONFIG"));
  TiXmlElement* sec = nullptr;
  ASSERT_TRUE(doc.AddElement(doc.GetRoot(), L"Z\u00FCrich", &sec));
  TiXmlNode* text = nullptr;
  // The text mixes markup characters and a non-ASCII sign, so it returns unchanged only if saving
  // escapes and encodes it and loading undoes both.
  ASSERT_TRUE(doc.AddNode(sec, CVtxXmlDoc::kTextNode, L"a < b & \"c\" \u20AC", &text));
  ASSERT_TRUE(doc.SetAttribute(sec, L"colour", CXmlVariant::FromUInt(0x00FF0000u)));
  ASSERT_TRUE(doc.SetAttribute(sec, L"ratio", CXmlVariant::FromDouble(0.25)));
  ASSERT_TRUE(doc.Save(m_dir.Path(L"new.xml")));
  std::string bytes = m_dir.Read(L"new.xml");
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with" test: nothing, not even a byte order mark, may come before the declaration.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>", 0), 0u) << bytes;

  CVtxXmlDoc back;
  ASSERT_TRUE(back.LoadFromString(m_dir.Path(L"new.xml"), 0));
  std::wstring root;
  ASSERT_TRUE(back.GetRootName(root));
  EXPECT_EQ(root, L"CONFIG");
  EXPECT_EQ(back.GetChildString(back.GetRoot(), L"Z\u00FCrich", L""), L"a < b & \"c\" \u20AC");
  TiXmlElement* node = nullptr;
  ASSERT_TRUE(back.FindChild(back.GetRoot(), L"Z\u00FCrich", &node));
  CXmlVariant v;
  ASSERT_TRUE(back.GetAttribute(node, L"colour", v, CXmlVariant::VT_UI4));
  EXPECT_EQ(v.intVal, 0x00FF0000);
  ASSERT_TRUE(back.GetAttribute(node, L"ratio", v, CXmlVariant::VT_R8));
  // 0.25 is a power of two and has a short decimal form, so exact comparison is fine after the
  // trip through text.
  EXPECT_EQ(v.dblVal, 0.25);
  EXPECT_FALSE(back.GetAttribute(node, L"none", v, CXmlVariant::VT_R8));
}

TEST_F(CVtxXmlDocFiles, ByteOrderMarkIsKeptOnlyWhenTheFileHadOne) {
  for (bool bom : {true, false}) {
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A><B>1</B></A>";
    m_dir.Write(L"in.xml", (bom ? "\xEF\xBB\xBF" : "") + body);
    CVtxXmlDoc doc;
    ASSERT_TRUE(doc.LoadFromString(m_dir.Path(L"in.xml"), 0));
    ASSERT_TRUE(doc.Save(m_dir.Path(L"out.xml")));
    EXPECT_EQ(m_dir.Read(L"out.xml").rfind("\xEF\xBB\xBF", 0) == 0, bom);
  }
}

TEST_F(CVtxXmlDocFiles, OffsetUnscramblesEveryByteAndLineEndsBecomeLf) {
  std::string plain = "<A>\r\nx\ry\r\n</A>";
  std::string scrambled = plain;
  // The subtraction wraps modulo 256: the opening bracket, 60, becomes 116, and the offset of 200
  // given to the load brings it back, as 316 wraps to 60.
  for (char& c : scrambled) c = static_cast<char>(static_cast<unsigned char>(c) - 200);
  m_dir.Write(L"s.xml", scrambled);
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromString(m_dir.Path(L"s.xml"), 200));
  std::string out;
  ASSERT_TRUE(doc.Render(out));
  EXPECT_EQ(out.find('\r'), std::string::npos);
  EXPECT_NE(out.find("x"), std::string::npos);
  // With offset 0 the bytes stay scrambled, the first being 116, a plain letter where markup
  // should start.
  EXPECT_FALSE(doc.LoadFromString(m_dir.Path(L"s.xml"), 0));
}

TEST_F(CVtxXmlDocFiles, NullVariantAndOverlongNameLeaveTheElementAlone) {
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromBytes("<A k=\"1\">t</A>", 0));
  TiXmlElement* a = doc.GetRoot();
  EXPECT_FALSE(doc.SetAttribute(a, L"k", CXmlVariant::Null()));
  // The longest attribute name accepted is 99 characters; 100 are refused, not shortened.
  EXPECT_FALSE(doc.SetAttribute(a, std::wstring(100, L'n').c_str(), CXmlVariant::FromInt(1)));
  EXPECT_TRUE(doc.SetAttribute(a, std::wstring(99, L'n').c_str(), CXmlVariant::FromInt(1)));
  // Unlike SetAttribute, SetNodeValue reports success for a null variant, though the text stays as
  // it was.
  EXPECT_TRUE(doc.SetNodeValue(CVtxXmlDoc::AsNode(a), CXmlVariant::Null(), true));
  CXmlVariant v;
  ASSERT_TRUE(doc.GetAttribute(a, L"k", v, CXmlVariant::VT_I4));
  EXPECT_EQ(v.intVal, 1);
  EXPECT_EQ(CVtxXmlDoc::GetText(a), L"t");
  ASSERT_TRUE(doc.SetNodeValue(CVtxXmlDoc::AsNode(a), CXmlVariant::FromBool(true), true));
  // A true boolean is stored as -1, not as 1 or a word.
  EXPECT_EQ(CVtxXmlDoc::GetText(a), L"-1");
  TiXmlNode* unused = nullptr;
  EXPECT_FALSE(doc.AddNode(a, 3, L"x", &unused));
}

TEST_F(CVtxXmlDocFiles, FailedSaveReportsTheError) {
  CVtxXmlDoc empty;
  EXPECT_FALSE(empty.Save(m_dir.Path(L"x.xml")));
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0], L"CVtxXmlDoc::Save - no document!");
  EXPECT_FALSE(m_dir.Exists(L"x.xml"));

  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.CreateNew(L"A"));
  EXPECT_FALSE(doc.Save(m_dir.Path(L"no-such-folder\\x.xml")));
  ASSERT_EQ(g_errors.size(), 2u);
  // The message names the host path with forward slashes, not the device path that was passed to
  // Save.
  const std::string host = m_dir.HostRoot() + "/no-such-folder/x.xml";
  EXPECT_EQ(g_errors[1], L"cannot save " + std::wstring(host.begin(), host.end()) + L": No such file or directory");
}

TEST(CVtxXmlDoc, LoadsTheWholeStreamFromItsStart) {
  const char text[] = "<A><B>7</B></A>";
  CStrmMem stream(text, sizeof text - 1);
  uint32_t pos = 0;
  // From offset 5 the stream would yield only the tail of the text, beginning inside the start of
  // B, so the value 7 can be found only if the load goes back to the start.
  stream.Seek(5, STRM_BEGIN, &pos);
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromStream(stream, 0));
  EXPECT_EQ(doc.GetChildInt(doc.GetRoot(), L"B", 0), 7);
  CStrmMem empty;
  // An empty stream counts as a failed load, so the document loaded just before is gone as well.
  EXPECT_FALSE(doc.LoadFromStream(empty, 0));
  EXPECT_EQ(doc.GetRoot(), nullptr);
}

TEST(CVtxXmlDoc, DepthFollowsAddAndEndElement) {
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.CreateNew(L"R"));
  EXPECT_EQ(doc.GetDepth(), -1);
  TiXmlElement* a = nullptr;
  TiXmlElement* b = nullptr;
  ASSERT_TRUE(doc.AddElement(doc.GetRoot(), L"A", &a));
  EXPECT_EQ(doc.GetDepth(), 1);
  ASSERT_TRUE(doc.AddElement(a, L"B", &b));
  EXPECT_EQ(doc.GetDepth(), 2);
  doc.EndElement(b, false);
  doc.EndElement(a, false);
  doc.EndElement(a, false);
  // Four ends follow two added elements. One level off per call would go from 2 down to -2, but
  // the depth stops at -1, the value of a fresh document.
  doc.EndElement(a, false);
  EXPECT_EQ(doc.GetDepth(), -1);
  ASSERT_TRUE(doc.RemoveNode(a));
  // B was inside A and goes with it, so both pointers are dead from here on.
  EXPECT_EQ(CVtxXmlDoc::FirstChildElement(doc.GetRoot()), nullptr);
}

}  // namespace
