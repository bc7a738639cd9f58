/*
 * Owns one TinyXML tree and converts between its UTF-8 text and the wide strings and typed values
 * of callers. The file and stream loaders both end in LoadFromBytes, which prepares the text,
 * checks its nesting and parses it; a failed load leaves the object empty. Save goes the other
 * way, through Render into memory and from there to the file. m_root and the node pointers handed
 * out are borrowed from m_doc, so they die with Clear, and with it at the next load or CreateNew.
 */
#include "core/xml/VtxXmlDoc.h"

// tinyxml.h includes <iostream> for the stream types alone; its hidden static
// object would set up the standard streams and the whole C++ locale at the
// start of every program that links the XML code.
#include <istream>
#include <ostream>
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
// Takes the include guard of libstdc++'s iostream header, so the include inside tinyxml.h expands
// to nothing. It must stay above that include.
#define _GLIBCXX_IOSTREAM 1
#endif
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/io/FileSystem.h"
#include "core/io/Strm.h"
#include "core/memory/XmlNodeAlloc.h"
#include "core/xml/XmlDepth.h"
#include "core/xml/XmlErrorReport.h"
#include "core/xml/XmlFileAccess.h"
#include "core/xml/XmlValueText.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/text/text.h"

namespace {

// Counted in UTF-8 bytes, not characters: a name of 50 two-byte letters is 100 bytes and is
// refused.
constexpr size_t kMaxAttributeNameBytes = 99;

std::string Utf8(const wchar_t* text) { return text ? plat::WideToUtf8(text) : std::string(); }

// CR LF and a lone CR each become one LF.
std::string NormaliseLineEnds(std::string in) {
  if (in.find('\r') == std::string::npos) return in;
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r') {
      out += '\n';
      // Skips the LF of a pair, so CR LF CR gives two line feeds: one for the pair, one for the
      // lone CR.
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else {
      out += in[i];
    }
  }
  return out;
}

}  // namespace

CVtxXmlDoc::CVtxXmlDoc() = default;

CVtxXmlDoc::~CVtxXmlDoc() { Clear(); }

// Deleting the document frees every linked node, the root included, so m_root is only reset. A
// depth of -1 means that no element has been added yet.
void CVtxXmlDoc::Clear() {
  delete m_doc;
  m_doc = nullptr;
  m_root = nullptr;
  m_depth = -1;
}

// The previous document is dropped even when the name is refused. LinkEndChild passes each node to
// the tree, which frees it later.
bool CVtxXmlDoc::CreateNew(const wchar_t* rootName) {
  Clear();
  if (!rootName || !*rootName) return false;
  m_doc = NewXmlNode<TiXmlDocument>();
  m_doc->LinkEndChild(NewXmlNode<TiXmlDeclaration>("1.0", "UTF-8", "yes"));
  m_root = NewXmlNode<TiXmlElement>(Utf8(rootName));
  m_doc->LinkEndChild(m_root);
  return true;
}

bool CVtxXmlDoc::LoadFromString(const std::wstring& path, int offset) {
  Clear();
  std::string bytes;
  if (!xmlfile::ReadWholeFile(path, bytes)) return false;
  return LoadFromBytes(std::move(bytes), offset);
}

bool CVtxXmlDoc::LoadFromStream(CStrm& stream, int offset) {
  Clear();
  uint32_t size = 0;
  uint32_t unused = 0;
  // The signed comparison refuses an empty stream and also sizes from 2 GB up, before a buffer is
  // allocated.
  if (stream.Seek(0, STRM_END_POS, &size) != STRM_OK || static_cast<int32_t>(size) <= 0) return false;
  if (stream.Seek(0, STRM_BEGIN, &unused) != STRM_OK) return false;
  std::string bytes(size, '\0');
  uint32_t count = 0;
  // A short read counts as a failure, so a truncated document is not parsed.
  if (stream.Read(bytes.data(), size, &count) != STRM_OK || count != size) return false;
  return LoadFromBytes(std::move(bytes), offset);
}

bool CVtxXmlDoc::LoadFromBytes(std::string bytes, int offset) {
  Clear();
  if (bytes.empty()) return false;
  // The sum is cut back to one byte, so it wraps: offset 3 turns 0xFE into 0x01. This must come
  // before the line ends are normalised, as CR and LF are recognised only in the shifted bytes.
  if (offset != 0)
    for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) + offset);
  std::string text = NormaliseLineEnds(std::move(bytes));
  // Must run before Parse, which recurses with the nesting. With the limit of 100, the 101st open
  // level is refused; a self-closing element adds no level.
  if (XmlNestsDeeperThan(text, kMaxXmlNesting)) return false;
  m_doc = NewXmlNode<TiXmlDocument>();
  // No row and column kept for each node: nothing reads them, and keeping
  // them walks the text a second time.
  m_doc->SetTabSize(0);
  // The text goes in as a C string, so parsing ends at the first zero byte.
  m_doc->Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  // A text that parses but holds no element, such as one with comments alone, is also a failed
  // load.
  TiXmlElement* root = m_doc->Error() ? nullptr : m_doc->RootElement();
  if (!root) {
    Clear();
    return false;
  }
  m_root = root;
  return true;
}

bool CVtxXmlDoc::Render(std::string& bytes) const {
  bytes.clear();
  if (!m_doc) return false;
  char* buf = nullptr;
  size_t size = 0;
  FILE* mem = open_memstream(&buf, &size);
  if (!mem) return false;
  bool ok = m_doc->SaveFile(mem);
  // fclose stands first so that the stream is closed even after a failed SaveFile. It also brings
  // buf and size up to date, so they are read only afterwards.
  ok = std::fclose(mem) == 0 && ok;
  if (ok) bytes.assign(buf, size);
  std::free(buf);
  return ok;
}

// A missing document or a failed rendering is only reported; the save-failed hook is called just
// when replacing the file fails.
bool CVtxXmlDoc::Save(const std::wstring& path, bool keepUnchanged) {
  if (!m_doc || path.empty()) {
    ReportXmlError(L"CVtxXmlDoc::Save - no document!");
    return false;
  }
  std::string bytes;
  int result = plat::kFsOk;
  if (!Render(bytes)) {
    ReportXmlError((L"cannot save " + HostPathText(path) + L": the document cannot be written out").c_str());
    return false;
  }
  std::string present;
  // A file that cannot be read or differs simply falls through to the write. The new size is the
  // read limit, since a longer file cannot be equal.
  if (keepUnchanged && plat::ReadFileContent(path, present, bytes.size()) == plat::kFsOk && present == bytes) return true;
  if (!xmlfile::ReplaceFile(path, bytes, &result)) {
    ReportXmlError(
        (L"cannot save " + HostPathText(path) + L": " + plat::Utf8ToWide(plat::FsErrorText(result))).c_str());
    ReportXmlSaveFailed(path);
    return false;
  }
  return true;
}

bool CVtxXmlDoc::GetRootName(std::wstring& name) const {
  name.clear();
  if (!m_root) return false;
  name = GetName(m_root);
  return true;
}

// For a text node this converts its text, but for an element its tag name; an element's content is
// read through the GetElement methods.
bool CVtxXmlDoc::GetNodeValue(TiXmlNode* node, CXmlVariant& value, uint16_t type) {
  if (!node) return false;
  return XmlTextToValue(plat::Utf8ToWide(node->ValueStr()), type, value);
}

// A missing attribute gives false before any conversion; an empty one is still passed to
// XmlTextToValue.
bool CVtxXmlDoc::GetAttribute(TiXmlElement* element, const wchar_t* name, CXmlVariant& value, uint16_t type) {
  if (!element || !name) return false;
  const char* text = element->Attribute(Utf8(name).c_str());
  if (!text) return false;
  return XmlTextToValue(plat::Utf8ToWide(text), type, value);
}

bool CVtxXmlDoc::SetAttribute(TiXmlElement* element, const wchar_t* name, const CXmlVariant& value) {
  if (!element || !name) return false;
  std::string utf8Name = Utf8(name);
  if (utf8Name.empty() || utf8Name.size() > kMaxAttributeNameBytes) return false;
  std::wstring text;
  if (!XmlValueToText(value, text)) return false;
  element->SetAttribute(utf8Name, plat::WideToUtf8(text));
  return true;
}

bool CVtxXmlDoc::SetNodeValue(TiXmlNode* node, const CXmlVariant& value, bool nodeIsElement) {
  if (!node) return false;
  // A null value leaves the present text as it is and still counts as success.
  if (value.vt == CXmlVariant::VT_NULL) return true;
  std::wstring text;
  if (!XmlValueToText(value, text)) return false;
  // An element's text lives in its first child. None is created here, so an element without
  // children gives false; AddKeyElement adds an empty text node for this reason.
  TiXmlNode* target = nodeIsElement ? node->FirstChild() : node;
  if (!target) return false;
  target->SetValue(plat::WideToUtf8(text));
  return true;
}

// The parent owns the new node; *node is only a borrowed pointer. A null text becomes an empty
// string, and an unknown kind fails without touching *node.
bool CVtxXmlDoc::AddNode(TiXmlElement* parent, int kind, const wchar_t* nameOrText, TiXmlNode** node) {
  if (!m_doc || !parent || !node) return false;
  TiXmlNode* created = nullptr;
  if (kind == kElementNode) created = NewXmlNode<TiXmlElement>(Utf8(nameOrText));
  else if (kind == kTextNode) created = NewXmlNode<TiXmlText>(Utf8(nameOrText));
  else return false;
  *node = parent->LinkEndChild(created);
  return *node != nullptr;
}

bool CVtxXmlDoc::AddElement(TiXmlElement* parent, const wchar_t* name, TiXmlElement** element) {
  if (!element) return false;
  // The first element takes the depth from -1 straight to 1, the next to 2. The depth is a count
  // only: the parent argument decides where the element goes.
  m_depth = m_depth < 0 ? 1 : m_depth + 1;
  TiXmlNode* node = nullptr;
  if (!AddNode(parent, kElementNode, name, &node)) return false;
  *element = node->ToElement();
  return true;
}

// Calls AddNode directly, so the depth is unchanged and no EndElement is due.
TiXmlElement* CVtxXmlDoc::AddKeyElement(TiXmlElement* parent, const wchar_t* name) {
  TiXmlNode* node = nullptr;
  if (!AddNode(parent, kElementNode, name, &node)) return nullptr;
  TiXmlElement* element = node->ToElement();
  TiXmlNode* text = nullptr;
  if (!AddNode(element, kTextNode, L"", &text)) {
    RemoveNode(element);
    return nullptr;
  }
  return element;
}

// Only lowers the depth, stopping at -1; both arguments are ignored and the tree is not touched.
bool CVtxXmlDoc::EndElement(TiXmlElement*, bool) {
  if (m_depth >= 0) --m_depth;
  return true;
}

bool CVtxXmlDoc::FindChild(TiXmlElement* parent, const wchar_t* name, TiXmlElement** child) {
  if (!parent || !name || !child) return false;
  *child = parent->FirstChildElement(Utf8(name).c_str());
  return *child != nullptr;
}

bool CVtxXmlDoc::RemoveNode(TiXmlElement* element) {
  if (!element || !element->Parent()) return false;
  // The root pointer is dropped before the node is deleted, so GetRoot returns null instead of a
  // freed element. The document itself stays loaded.
  if (element == m_root) m_root = nullptr;
  return element->Parent()->RemoveChild(element);
}

// Takes the first child's value whatever its kind: if that child is an element named b, the text
// is "b".
bool CVtxXmlDoc::ElementText(TiXmlElement* element, std::wstring& text) const {
  TiXmlNode* child = element ? element->FirstChild() : nullptr;
  if (!child) return false;
  text = plat::Utf8ToWide(child->ValueStr());
  return true;
}

// The default covers a null element, one without children and text that does not convert.
bool CVtxXmlDoc::GetElementBool(TiXmlElement* element, bool def) {
  std::wstring text;
  CXmlVariant v;
  if (!ElementText(element, text) || !XmlTextToValue(text, CXmlVariant::VT_BOOL, v)) return def;
  return v.intVal != 0;
}

int32_t CVtxXmlDoc::GetElementInt(TiXmlElement* element, int32_t def) {
  std::wstring text;
  CXmlVariant v;
  if (!ElementText(element, text) || !XmlTextToValue(text, CXmlVariant::VT_I4, v)) return def;
  return static_cast<int32_t>(v.intVal);
}

// Empty text also gives the default, whereas GetText returns it as it is.
std::wstring CVtxXmlDoc::GetElementString(TiXmlElement* element, const std::wstring& def) {
  std::wstring text;
  if (!ElementText(element, text) || text.empty()) return def;
  return text;
}

double CVtxXmlDoc::GetElementDouble(TiXmlElement* element, double def) {
  std::wstring text;
  CXmlVariant v;
  if (!ElementText(element, text) || !XmlTextToValue(text, CXmlVariant::VT_R8, v)) return def;
  return v.dblVal;
}

// FindChild accepts a null parent, so a lookup below a missing section just yields the default.
bool CVtxXmlDoc::GetChildBool(TiXmlElement* parent, const wchar_t* name, bool def) {
  TiXmlElement* child = nullptr;
  return FindChild(parent, name, &child) ? GetElementBool(child, def) : def;
}

int32_t CVtxXmlDoc::GetChildInt(TiXmlElement* parent, const wchar_t* name, int32_t def) {
  TiXmlElement* child = nullptr;
  return FindChild(parent, name, &child) ? GetElementInt(child, def) : def;
}

std::wstring CVtxXmlDoc::GetChildString(TiXmlElement* parent, const wchar_t* name, const std::wstring& def) {
  TiXmlElement* child = nullptr;
  return FindChild(parent, name, &child) ? GetElementString(child, def) : def;
}

double CVtxXmlDoc::GetChildDouble(TiXmlElement* parent, const wchar_t* name, double def) {
  TiXmlElement* child = nullptr;
  return FindChild(parent, name, &child) ? GetElementDouble(child, def) : def;
}

TiXmlElement* CVtxXmlDoc::FirstChildElement(TiXmlElement* parent) {
  return parent ? parent->FirstChildElement() : nullptr;
}

TiXmlElement* CVtxXmlDoc::NextSiblingElement(TiXmlElement* element) {
  return element ? element->NextSiblingElement() : nullptr;
}

// The conversion needs the full TinyXML types, which the header only declares.
TiXmlNode* CVtxXmlDoc::AsNode(TiXmlElement* element) { return element; }

TiXmlElement* CVtxXmlDoc::ToElement(TiXmlNode* node) { return node ? node->ToElement() : nullptr; }

std::wstring CVtxXmlDoc::GetName(const TiXmlElement* element) {
  return element ? plat::Utf8ToWide(element->ValueStr()) : std::wstring();
}

std::wstring CVtxXmlDoc::GetText(const TiXmlElement* element) {
  const TiXmlNode* child = element ? element->FirstChild() : nullptr;
  return child ? plat::Utf8ToWide(child->ValueStr()) : std::wstring();
}

bool CVtxXmlDoc::HasFirstChild(const TiXmlElement* element) { return element && element->FirstChild(); }
