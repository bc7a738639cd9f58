/*
 * Checks two ways to a document's root: reading just its name from the file through a buffer of
 * fixed size, and loading the whole document and standing on the root element. In both, a failure
 * must not leave the result of an earlier call behind.
 */
#include <gtest/gtest.h>

#include "core/xml/XmlRootReader.h"
#include "tests/core/support/xml_test_dir.h"

namespace {

TEST(CXmlRootReader, FindsTheFirstRealElement) {
  // Longer than the buffer, so the root after it is found only if the scan carries on across
  // refills. A root name of that length, in contrast, is refused.
  std::string longComment = "<!--" + std::string(CXmlRootReader::kBufferSize, 'c') + "-->";
  struct {
    std::string content;
    bool ok;
    const wchar_t* name;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\r\n<!-- saved -->\r\n<CONFIG>\r\n<A/></CONFIG>", true, L"CONFIG"},
      {"\xEF\xBB\xBF<!DOCTYPE x><CONFIG version=\"2\">", true, L"CONFIG"},
      {"<GLOBAL/>", true, L"GLOBAL"},
      {"<<>><\xC3\x84rger\tx=\"1\">", true, L"\u00C4rger"},
      {"<?xml version=\"1.0\"?>" + longComment + "<TASK>", true, L"TASK"},
      {"<?xml version=\"1.0\"?><!-- only a comment -->", false, L""},
      {"plain text", false, L""},
      {"", false, L""},
      {"<ROOT", false, L""},
      {"<" + std::string(CXmlRootReader::kBufferSize, 'N') + ">", false, L""},
      {"<\xC3(bad>", false, L""},
  };
  xmltest::TestDir dir("xmlroot");
  for (auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 60));
    dir.Write(L"f.xml", c.content);
    CXmlRootReader reader;
    // The old value shows that a failed read empties the name.
    std::wstring name = L"old";
    EXPECT_EQ(reader.ReadRootName(dir.Path(L"f.xml"), name), c.ok);
    EXPECT_EQ(name, c.name);
  }
  CXmlRootReader reader;
  std::wstring name;
  EXPECT_FALSE(reader.ReadRootName(dir.Path(L"missing.xml"), name));
}

TEST(CXmlDocReader, OpensAndPositionsOnTheRoot) {
  xmltest::TestDir dir("xmlroot");
  dir.Write(L"f.xml", "<CONFIG><A>5</A></CONFIG>");
  CXmlDocReader reader;
  std::wstring root;
  ASSERT_TRUE(reader.Open(dir.Path(L"f.xml"), root));
  EXPECT_EQ(root, L"CONFIG");
  EXPECT_EQ(reader.GetDocument()->GetChildInt(reader.GetElement(), L"A", 0), 5);
  EXPECT_FALSE(reader.Open(dir.Path(L"none.xml"), root));
  EXPECT_EQ(reader.GetElement(), nullptr);
}

}  // namespace
