/*
 * Offers typed access to a profile held as an XML tree, in two styles. The keyed Get and Set calls
 * name a section and key each time and handle a whole value. The attribute calls work on one
 * element, chosen beforehand with OpenElement or CreateElement and released with EndElement. Both
 * styles share the document and end in the same private helpers, so writing or deleting a key can
 * also end the selection.
 */
#pragma once
// The profile archive over an XML document: each section a child of the root,
// each key a child of its section, both named by the upper-cased names; a
// key's value is its element's text, composite values add fixed attributes.
// Nothing reaches the file before Save. One thread at a time.
#include <memory>

#include "core/settings/ProfileArchive.h"
#include "core/xml/XmlVariant.h"

// Forward declarations are enough because the class holds only pointers to these types, which
// keeps the XML headers away from its users.
class CVtxXmlDoc;
class TiXmlElement;

class CXmlProfileArchive : public CProfileArchive {
 public:
  // The version stamp Create writes as "Version\Version".
  static constexpr const wchar_t* kVersion = L"9.45.001";

  CXmlProfileArchive();
  // Defined in the source file, since destroying m_doc needs the complete CVtxXmlDoc.
  ~CXmlProfileArchive() override;

  // Replaces the current document without saving it. False means that no document is open
  // afterwards.
  bool Open(const std::wstring& path) override;
  bool Save(const std::wstring& path) override;
  // Also discards the current document first. The new one exists only in memory until Save is
  // given a path.
  bool Create(const wchar_t* rootName) override;
  bool Close() override;
  // The document's root element name; empty without a document.
  std::wstring GetRootName() const;
  // A null key deletes the whole section.
  void DeleteEntry(const wchar_t* section, const wchar_t* key) override;

  // The keyed getters do not create sections or keys. False here means no usable key or text that
  // does not decode.
  bool GetBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) override;
  bool GetBool(const wchar_t* section, const wchar_t* key, bool def) override;
  int32_t GetInt(const wchar_t* section, const wchar_t* key, int32_t def) override;
  std::wstring& GetString(std::wstring& out, const wchar_t* section, const wchar_t* key, const wchar_t* def) override;
  double GetDouble(const wchar_t* section, const wchar_t* key, double def) override;
  void GetFont(const wchar_t* section, const wchar_t* key, CFontDesc& font) override;
  // The two flags come back true when no pen or no fill attribute was read, so the caller can tell
  // stored values from its own.
  void GetPenBrush(const wchar_t* section, const wchar_t* key, CPenBrush& style, bool& penUntouched,
                   bool& fillUntouched) override;
  void GetZoomStyle(const wchar_t* section, const wchar_t* key, double& zoom, CPenBrush& style, bool& penUntouched,
                    bool& fillUntouched) override;
  void GetZoomRange(const wchar_t* section, const wchar_t* key, double& zoom, double& insetZoom, CPenBrush& style,
                    bool& penUntouched, bool& fillUntouched) override;
  void GetLabels(const wchar_t* section, const wchar_t* key, double& zoom, int32_t& length, int32_t& label1,
                 int32_t& label2, uint8_t& column1, uint8_t& column2, uint8_t& singleLine) override;
  plat::RECT& GetRect(plat::RECT& out, const wchar_t* section, const wchar_t* key, const plat::RECT& def) override;
  void GetPolar(const wchar_t* section, const wchar_t* key, ProfilePolarRecord& polar) override;
  // False for an empty list; items then still holds one default entry.
  bool GetItemList(const wchar_t* section, std::vector<ProfileItemEntry>& items, int& count) override;

  // The keyed setters return false when the document, section or key is missing, and also when a
  // later attribute write fails.
  bool SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) override;
  bool SetBool(const wchar_t* section, const wchar_t* key, bool value) override;
  bool SetInt(const wchar_t* section, const wchar_t* key, int32_t value) override;
  bool SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text) override;
  bool SetDouble(const wchar_t* section, const wchar_t* key, double value) override;
  bool SetFont(const wchar_t* section, const wchar_t* key, const CFontDesc& font) override;
  bool SetPenBrush(const wchar_t* section, const wchar_t* key, const CPenBrush& style) override;
  bool SetZoomStyle(const wchar_t* section, const wchar_t* key, double zoom, const CPenBrush& style) override;
  bool SetZoomRange(const wchar_t* section, const wchar_t* key, double zoom, double insetZoom,
                    const CPenBrush& style) override;
  bool SetLabels(const wchar_t* section, const wchar_t* key, double zoom, int32_t length, int32_t label1,
                 int32_t label2, uint8_t column1, uint8_t column2, uint8_t singleLine) override;
  bool SetRect(const wchar_t* section, const wchar_t* key, const plat::RECT& rect) override;
  bool SetItemList(const wchar_t* section, const ProfileItemEntry* items, bool blankTextWithoutResource) override;

  // The typeName argument is not used here. Fills out with the element's text, or with def when it
  // has none.
  std::wstring& OpenElement(std::wstring& out, const wchar_t* section, const wchar_t* key, const wchar_t* typeName,
                            const wchar_t* def) override;
  // Makes the section and key when they are missing and selects the element for the SetAttr calls
  // that follow.
  bool CreateElement(const wchar_t* section, const wchar_t* key, const wchar_t* typeName,
                     const wchar_t* text) override;
  // Save and Close call this too.
  void EndElement() override;
  bool GetAttrBool(const wchar_t* name, bool def) override;
  int32_t GetAttrInt(const wchar_t* name, int32_t def) override;
  std::wstring& GetAttrString(std::wstring& out, const wchar_t* name, const wchar_t* def) override;
  double GetAttrDouble(const wchar_t* name, double def) override;
  plat::RECT& GetAttrRect(plat::RECT& out, const wchar_t* name, const plat::RECT& def) override;
  bool SetAttrBool(const wchar_t* name, bool value) override;
  bool SetAttrInt(const wchar_t* name, int32_t value) override;
  bool SetAttrString(const wchar_t* name, const wchar_t* text) override;
  bool SetAttrDouble(const wchar_t* name, double value) override;
  bool SetAttrRect(const wchar_t* name, const plat::RECT& rect) override;

 private:
  // Returns null when the section is missing and create is false. A hit is remembered for the next
  // call.
  TiXmlElement* FindSection(const wchar_t* section, bool create);
  TiXmlElement* FindKey(const wchar_t* section, const wchar_t* key, bool create);
  // The key element when it holds a value (it has a text node), else null.
  TiXmlElement* ReadKey(const wchar_t* section, const wchar_t* key);
  // The key deleted and created anew at the end of its section with text.
  TiXmlElement* WriteKey(const wchar_t* section, const wchar_t* key, const CXmlVariant& text);
  // The type is a VT_ code of CXmlVariant naming the form the caller wants the text converted to.
  bool ReadAttr(TiXmlElement* element, const wchar_t* name, uint16_t type, CXmlVariant& value);
  bool WriteAttr(TiXmlElement* element, const wchar_t* name, const CXmlVariant& value);
  // Clears a flag when it reads an attribute of that part and does not set one to true.
  void ReadStyle(TiXmlElement* element, CPenBrush& style, bool& penUntouched, bool& fillUntouched);
  bool WriteStyle(TiXmlElement* element, const CPenBrush& style);
  // Sides without an attribute keep the value already in rect.
  void ReadRect(TiXmlElement* element, plat::RECT& rect);
  bool WriteRect(TiXmlElement* element, const plat::RECT& rect);
  void ForgetSection();

  // Null until Open or Create succeeds and again after Close. Owns the elements that the two
  // pointers below refer to.
  std::unique_ptr<CVtxXmlDoc> m_doc;
  // The section found last, not owned. It is valid only together with m_sectionName and has to be
  // cleared before its element is removed.
  TiXmlElement* m_section = nullptr;
  // The name as the caller wrote it, not upper-cased; it is compared without regard to case.
  std::wstring m_sectionName;
  // The element the attribute calls work on, not owned; null when none is selected.
  TiXmlElement* m_current = nullptr;
};
