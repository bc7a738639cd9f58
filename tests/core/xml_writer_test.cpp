/*
 * Checks the exact bytes the text writer puts in a file, and that the document writer produces
 * equivalent content when both are driven through their common base class. A writer is opened with
 * a path and a root name, takes nested elements, and is finished by Close. Attributes are set
 * right after an element starts, before it gets content. The results are read from a temporary
 * folder, as raw bytes or loaded again through CVtxXmlDoc.
 */
#include <gtest/gtest.h>

#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlDocWriter.h"
#include "core/xml/XmlTextWriter.h"
#include "tests/core/support/xml_test_dir.h"

namespace {

// Holds no line break of its own; the expected texts add the CR LF that follows it.
const char kDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(CXmlTextWriter, RootWithOneEmptyChild) {
  xmltest::TestDir dir("xmlw");
  CXmlTextWriter w;
  ASSERT_TRUE(w.Open(dir.Path(L"t.xml"), L"ROOT"));
  ASSERT_TRUE(w.BeginElement(L"CHILD"));
  ASSERT_TRUE(w.EndElement());
  // ROOT is not ended by the test: Close writes its end tag.
  ASSERT_TRUE(w.Close());
  // An empty element gets a start and an end tag on one line, not the short form, and nothing
  // follows the root's end tag.
  EXPECT_EQ(dir.Read(L"t.xml"), std::string(kDecl) + "\r\n<ROOT>\r\n\t<CHILD></CHILD>\r\n</ROOT>");
}

TEST(CXmlTextWriter, EscapesTextsAndAttributeValues) {
  xmltest::TestDir dir("xmlw");
  CXmlTextWriter w;
  ASSERT_TRUE(w.Open(dir.Path(L"t.xml"), L"TASK"));
  // After Open the root's start tag is still open, so it can take attributes.
  ASSERT_TRUE(w.SetIntAttribute(L"n", -3));
  ASSERT_TRUE(w.BeginElement(L"POINT"));
  ASSERT_TRUE(w.SetAttribute(L"name", L"A&B <\"Hill\"> 'x'"));
  ASSERT_TRUE(w.BeginElement(L"ZONE"));
  ASSERT_TRUE(w.WriteDoubleElement(L"R", 1500.5));
  ASSERT_TRUE(w.WriteBoolElement(L"B", true));
  ASSERT_TRUE(w.EndElement());
  ASSERT_TRUE(w.WriteTextElement(L"NOTE", L"\u00C9tang & <co>"));
  // Ends POINT. ZONE was ended before NOTE was written, which makes the two siblings.
  ASSERT_TRUE(w.EndElement());
  const uint8_t bin[] = {0xFB, 0xFF, 0xFF, 0x61};
  ASSERT_TRUE(w.WriteBinary(L"BIN", bin, sizeof bin));
  ASSERT_TRUE(w.Close());

  // Each level adds one tab, and an element that holds only text stays on one line. The attribute
  // value has all five special characters escaped, and U+00C9 comes out as the UTF-8 bytes C3 89.
  std::string expected = std::string(kDecl) +
                         "\r\n<TASK n=\"-3\">"
                         "\r\n\t<POINT name=\"A&amp;B &lt;&quot;Hill&quot;&gt; &apos;x&apos;\">"
                         "\r\n\t\t<ZONE>"
                         "\r\n\t\t\t<R>1500.5</R>"
                         "\r\n\t\t\t<B>-1</B>"
                         "\r\n\t\t</ZONE>"
                         "\r\n\t\t<NOTE>\xC3\x89tang &amp; &lt;co&gt;</NOTE>"
                         "\r\n\t</POINT>"
                         "\r\n\t<BIN xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">+***YQ==</BIN>"
                         "\r\n</TASK>";
  EXPECT_EQ(dir.Read(L"t.xml"), expected);

  // Loading the file again shows that the escapes turn back into the original characters.
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromString(dir.Path(L"t.xml"), 0));
  TiXmlElement* point = nullptr;
  ASSERT_TRUE(doc.FindChild(doc.GetRoot(), L"POINT", &point));
  CXmlVariant name;
  ASSERT_TRUE(doc.GetAttribute(point, L"name", name, CXmlVariant::VT_BSTR));
  EXPECT_EQ(name.strVal, L"A&B <\"Hill\"> 'x'");
  EXPECT_EQ(doc.GetChildString(point, L"NOTE", L""), L"\u00C9tang & <co>");
}

TEST(CXmlTextWriter, FailureIsReportedByClose) {
  xmltest::TestDir dir("xmlw");
  CXmlTextWriter w;
  // Open succeeds although the folder does not exist, so a caller learns of the failure only by
  // checking Close.
  ASSERT_TRUE(w.Open(dir.Path(L"missing-folder\\t.xml"), L"R"));
  EXPECT_FALSE(w.Close());
  EXPECT_FALSE(w.SetText(L"x")) << "no start tag is open";
}

TEST(CXmlDocWriter, BuildsTheSameTreeAsTheTextWriter) {
  xmltest::TestDir dir("xmlw");
  // POINT is left open, so Close has to end it as well as the root. An ASSERT in here leaves only
  // the lambda, and the test then goes on to load the file.
  auto build = [&](CXmlWriter& w, const std::wstring& file) {
    ASSERT_TRUE(w.Open(dir.Path(file), L"TASK"));
    ASSERT_TRUE(w.BeginElement(L"POINT"));
    ASSERT_TRUE(w.SetAttribute(L"name", L"a\"b"));
    ASSERT_TRUE(w.WriteIntElement(L"ALT", -120));
    const uint8_t bin[] = {1, 2, 3};
    ASSERT_TRUE(w.WriteBinary(L"BIN", bin, sizeof bin));
    ASSERT_TRUE(w.Close());
  };
  CXmlTextWriter text;
  CXmlDocWriter docw;
  build(text, L"text.xml");
  build(docw, L"doc.xml");
  // The files are judged by what they load as, so a difference in layout between the writers does
  // not matter.
  for (const wchar_t* file : {L"text.xml", L"doc.xml"}) {
    SCOPED_TRACE(file);
    CVtxXmlDoc doc;
    ASSERT_TRUE(doc.LoadFromString(dir.Path(file), 0));
    TiXmlElement* point = nullptr;
    ASSERT_TRUE(doc.FindChild(doc.GetRoot(), L"POINT", &point));
    EXPECT_EQ(doc.GetChildInt(point, L"ALT", 0), -120);
    CXmlVariant v;
    ASSERT_TRUE(doc.GetAttribute(point, L"name", v, CXmlVariant::VT_BSTR));
    EXPECT_EQ(v.strVal, L"a\"b");
    TiXmlElement* bin = nullptr;
    ASSERT_TRUE(doc.FindChild(point, L"BIN", &bin));
    EXPECT_EQ(CVtxXmlDoc::GetText(bin), L"AQID");
    ASSERT_TRUE(doc.GetAttribute(bin, L"dt:dt", v, CXmlVariant::VT_BSTR));
    EXPECT_EQ(v.strVal, L"bin.base64");
  }
}

}  // namespace
