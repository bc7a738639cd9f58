#pragma once
// An XML document: wide texts in, UTF-8 inside, typed values in the plain
// number forms of locale 1033 so stored files read the same on every device.
#include <cstdint>
#include <string>

#include "core/xml/XmlVariant.h"

class CStrm;
class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

class CVtxXmlDoc {
 public:
  enum NodeKind { kElementNode = 1, kTextNode = 2 };

  CVtxXmlDoc();
  virtual ~CVtxXmlDoc();
  CVtxXmlDoc(const CVtxXmlDoc&) = delete;
  CVtxXmlDoc& operator=(const CVtxXmlDoc&) = delete;

  void Clear();
  // Declaration (1.0, UTF-8, standalone) and an empty root of that name.
  bool CreateNew(const wchar_t* rootName);
  // Loads a file; a non-zero offset is added to every byte first.
  bool LoadFromString(const std::wstring& path, int offset);
  // Loads the whole content of a stream.
  bool LoadFromStream(CStrm& stream, int offset);
  bool LoadFromBytes(std::string bytes, int offset);
  // Replaces the file atomically; shows an error and keeps the old file on failure.
  // keepUnchanged: a file that holds these bytes already is left alone (no
  // write, no flush to the card).
  bool Save(const std::wstring& path, bool keepUnchanged = false);
  // The bytes Save writes.
  bool Render(std::string& bytes) const;

  bool GetRootName(std::wstring& name) const;
  TiXmlElement* GetRoot() const { return m_root; }
  bool IsLoaded() const { return m_doc != nullptr; }

  bool GetNodeValue(TiXmlNode* node, CXmlVariant& value, uint16_t type);
  bool GetAttribute(TiXmlElement* element, const wchar_t* name, CXmlVariant& value, uint16_t type);
  bool SetAttribute(TiXmlElement* element, const wchar_t* name, const CXmlVariant& value);
  bool SetNodeValue(TiXmlNode* node, const CXmlVariant& value, bool nodeIsElement);
  bool AddNode(TiXmlElement* parent, int kind, const wchar_t* nameOrText, TiXmlNode** node);
  bool AddElement(TiXmlElement* parent, const wchar_t* name, TiXmlElement** element);
  bool EndElement(TiXmlElement* element, bool flag);
  // An element holding an empty text node, so a value can be set on it at once;
  // null (and nothing added) when either node cannot be made.
  TiXmlElement* AddKeyElement(TiXmlElement* parent, const wchar_t* name);
  // The first child element of that name (exact, case-sensitive).
  bool FindChild(TiXmlElement* parent, const wchar_t* name, TiXmlElement** child);
  // Unlinks and deletes an element with everything below it.
  bool RemoveNode(TiXmlElement* element);

  bool GetElementBool(TiXmlElement* element, bool def);
  int32_t GetElementInt(TiXmlElement* element, int32_t def);
  std::wstring GetElementString(TiXmlElement* element, const std::wstring& def);
  double GetElementDouble(TiXmlElement* element, double def);
  bool GetChildBool(TiXmlElement* parent, const wchar_t* name, bool def);
  int32_t GetChildInt(TiXmlElement* parent, const wchar_t* name, int32_t def);
  std::wstring GetChildString(TiXmlElement* parent, const wchar_t* name, const std::wstring& def);
  double GetChildDouble(TiXmlElement* parent, const wchar_t* name, double def);

  // Navigation for callers that keep the library out of their own code.
  static TiXmlElement* FirstChildElement(TiXmlElement* parent);
  static TiXmlElement* NextSiblingElement(TiXmlElement* element);
  static TiXmlNode* AsNode(TiXmlElement* element);
  static TiXmlElement* ToElement(TiXmlNode* node);
  static std::wstring GetName(const TiXmlElement* element);
  // The text of the element's first child; empty when it has none.
  static std::wstring GetText(const TiXmlElement* element);
  // True when the element has a first child (its text node when it holds a value).
  static bool HasFirstChild(const TiXmlElement* element);

  int GetDepth() const { return m_depth; }

 private:
  bool ElementText(TiXmlElement* element, std::wstring& text) const;

  TiXmlDocument* m_doc = nullptr;
  TiXmlElement* m_root = nullptr;
  int m_depth = -1;
};
