#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/memory/FixedAllocPool.h"
#include "core/memory/XmlNodeAlloc.h"
#include "core/xml/VtxXmlDoc.h"
#include "tests/core/support/xml_inline_deleters.h"

namespace {

const char kPoolTaskXml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Task name=\"Out and return\" kind=\"race\">"
    "<!-- two points --><Point id=\"1\" lat=\"47.1\" lon=\"11.2\">Start of the task</Point>"
    "<Point id=\"2\" lat=\"47.3\" lon=\"11.6\">Turn point with a long name past the short form</Point>"
    "</Task>";

class XmlOnPool : public testing::Test {
 protected:
  void SetUp() override {
    AddDefaultSizeClasses(&m_pool);
    SetGlobalFixedAlloc(&m_pool);
  }
  void TearDown() override { SetGlobalFixedAlloc(nullptr); }

  int32_t BlocksInUse() const {
    int32_t n = 0;
    for (int i = 0; i < m_pool.GetCount(); ++i) n += m_pool.GetAt(i)->GetBlocksInUse();
    return n;
  }
  bool OnPool(const void* p) const {
    for (int i = 0; i < m_pool.GetCount(); ++i)
      if (m_pool.GetAt(i)->Owns(p)) return true;
    return false;
  }

  CFixedAllocPool m_pool;
};

TEST_F(XmlOnPool, ALoadedDocumentsNodesAndAttributesAreBlocksGivenBackWithIt) {
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromBytes(kPoolTaskXml, 0));
  TiXmlElement* root = doc.GetRoot();
  ASSERT_NE(root, nullptr);
  TiXmlElement* point = root->FirstChildElement("Point");
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(OnPool(root->GetDocument()));
  EXPECT_TRUE(OnPool(root));
  EXPECT_TRUE(OnPool(point->FirstChild()));           // its text
  EXPECT_TRUE(OnPool(point->FirstAttribute()));       // id
  EXPECT_TRUE(OnPool(root->FirstChild()));            // the comment
  EXPECT_TRUE(OnPool(root->GetDocument()->FirstChild()));  // the declaration
  // Document, declaration, root, comment, two points with their texts, and eight attributes.
  EXPECT_EQ(BlocksInUse(), 16);
  doc.Clear();
  EXPECT_EQ(BlocksInUse(), 0);
}

TEST_F(XmlOnPool, ADocumentTheProgramBuildsIsOnThePoolAndReadsBack) {
  std::string bytes;
  {
    CVtxXmlDoc doc;
    ASSERT_TRUE(doc.CreateNew(L"Profile"));
    TiXmlElement* key = doc.AddKeyElement(doc.GetRoot(), L"Units");
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(doc.SetNodeValue(key, CXmlVariant::FromInt(3), true));
    EXPECT_TRUE(OnPool(key));
    EXPECT_TRUE(OnPool(key->FirstChild()));
    EXPECT_EQ(BlocksInUse(), 5);  // document, declaration, root, key and its text
    TiXmlElement* copy = key->Clone()->ToElement();
    EXPECT_TRUE(OnPool(copy));
    doc.GetRoot()->LinkEndChild(copy);
    ASSERT_TRUE(doc.RemoveNode(key));
    EXPECT_EQ(BlocksInUse(), 5);
    ASSERT_TRUE(doc.Render(bytes));
  }
  EXPECT_EQ(BlocksInUse(), 0);
  CVtxXmlDoc again;
  ASSERT_TRUE(again.LoadFromBytes(bytes, 0));
  EXPECT_EQ(again.GetChildInt(again.GetRoot(), L"Units", 0), 3);
}

// Optimised code holds copies of the library's inline destructors that free
// to the global delete; the library's nodes still reach its own.
TEST_F(XmlOnPool, EveryKindOfNodeGoesBackToThePoolWhicheverCodeDeletesIt) {
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromBytes("<?xml version=\"1.0\"?><!DOCTYPE Task><!-- all kinds --><Task>a text</Task>", 0));
  TiXmlDocument* tree = doc.GetRoot()->GetDocument();
  std::vector<TiXmlNode*> nodes = {tree};
  for (TiXmlNode* n = tree->FirstChild(); n; n = n->NextSibling()) nodes.push_back(n);
  nodes.push_back(doc.GetRoot()->FirstChild());
  ASSERT_EQ(nodes.size(), 6u);  // document, declaration, unknown, comment, element, text
  for (TiXmlNode* n : nodes) {
    TiXmlNode* copy = n->Clone();
    ASSERT_TRUE(OnPool(copy));
    DeleteXmlNodeByKind(copy);
  }
  doc.Clear();
  EXPECT_EQ(BlocksInUse(), 0);
}

// What the library frees is not always its own: nodes made with the global
// new, and nodes made before the pool was there, go back to the global delete
// (a sanitized run aborts on a block given to the wrong one).
TEST_F(XmlOnPool, NodesMadeOutsideThePoolGoBackToTheGlobalDelete) {
  SetGlobalFixedAlloc(nullptr);
  auto* early = new CVtxXmlDoc;
  ASSERT_TRUE(early->LoadFromBytes(kPoolTaskXml, 0));
  SetGlobalFixedAlloc(&m_pool);
  EXPECT_FALSE(OnPool(early->GetRoot()));

  auto* plain = new TiXmlElement("Plain");
  plain->SetAttribute("with", "an attribute");  // the attribute is the library's: a block
  early->GetRoot()->LinkEndChild(plain);
  EXPECT_EQ(BlocksInUse(), 1);
  delete early;
  EXPECT_EQ(BlocksInUse(), 0);
}

TEST_F(XmlOnPool, NodesPastTheLargestClassComeFromTheHeap) {
  const SXmlNodeCounts before = GetXmlNodeCounts();
  void* small = XmlNodeAlloc(100, EXmlNodeForm::kObject);
  void* large = XmlNodeAlloc(600, EXmlNodeForm::kArray);
  EXPECT_TRUE(OnPool(small));
  EXPECT_FALSE(OnPool(large));
  const SXmlNodeCounts after = GetXmlNodeCounts();
  EXPECT_EQ(after.fromPool - before.fromPool, 1u);
  EXPECT_EQ(after.fromHeap - before.fromHeap, 1u);
  XmlNodeFree(small, 0, EXmlNodeForm::kObject);
  XmlNodeFree(large, 0, EXmlNodeForm::kArray);
  EXPECT_EQ(BlocksInUse(), 0);
}

}  // namespace
