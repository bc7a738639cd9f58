/*
 * Keeps typed settings in an in-memory XML tree, where a section holds keys and a key holds text
 * plus optional attributes. Getters go through ReadKey and ReadAttr and keep a default or the
 * caller's value when something is missing or does not convert; setters for a single key go
 * through WriteKey, which replaces the key, and then WriteAttr. FindSection caches the last
 * section in m_section, and OpenElement or CreateElement selects m_current for the attribute
 * calls. Both point into the tree that m_doc owns, so they are cleared when their element or the
 * document goes. Open or Create has to succeed before any value can be stored.
 */
#include "core/settings/XmlProfileArchive.h"

#include <cwctype>
#include <string>

#include "core/text/BinaryText.h"
#include "core/style/FontDesc.h"
#include "core/style/PenBrush.h"
#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlBinaryText.h"
#include "core/xml/XmlValueText.h"
#include "platform/os/text/char_case.h"
#include "platform/os/fs/path_map.h"

namespace {

// A LOGFONTW face name has room for 32 characters, which leaves 31 beside the terminator.
constexpr size_t kMaxFaceName = 31;
// GetPolar cuts a stored name to this length before copying it into polar.name.
constexpr size_t kMaxPolarName = 13;
// Used when the polar's key is missing; a key that is found supplies its own text instead.
const wchar_t kPolarDefaultName[] = L"NOPOLAR";

// Sections and keys are searched and created under their upper-case form, so Main and MAIN reach
// the same element. The name must not be null; the callers test that first.
std::wstring Upper(const wchar_t* name) {
  std::wstring upper(name);
  for (wchar_t& c : upper) c = plat::CharUpper(c);
  return upper;
}

// Numbers start at zero and are not padded: 12 gives Item12, which Upper then turns into ITEM12
// for the element.
std::wstring ItemKey(int number) { return L"Item" + std::to_wstring(number); }

// Stores a flag as the number 1 or 0, whereas SetBool passes a boolean variant. The readers ask
// for VT_BOOL and test intVal against zero.
CXmlVariant Flag(bool value) { return CXmlVariant::FromInt(value ? 1 : 0); }

}  // namespace

// Constructor and destructor are defined here, where CVtxXmlDoc is a complete type; the header
// only forward-declares what m_doc owns.
CXmlProfileArchive::CXmlProfileArchive() = default;

// Close does not save, so changes made since the last Save are lost unless the owner saves first.
CXmlProfileArchive::~CXmlProfileArchive() { Close(); }

// --- document ---------------------------------------------------------------

bool CXmlProfileArchive::Open(const std::wstring& path) {
  // The old document goes first, so a failed Open leaves the archive empty rather than still
  // holding the previous profile.
  Close();
  m_doc = std::make_unique<CVtxXmlDoc>();
  if (m_doc->LoadFromString(path, 0)) return true;
  m_doc.reset();
  return false;
}

// Ends the current selection, so attribute calls after a Save need a new OpenElement or
// CreateElement. The document stays loaded and can be changed and saved again. Without a document
// the result is false.
bool CXmlProfileArchive::Save(const std::wstring& path) {
  EndElement();
  // An unchanged profile (most runs) is not written again at each exit.
  return m_doc && m_doc->Save(path, true);
}

std::wstring CXmlProfileArchive::GetRootName() const {
  std::wstring name;
  if (m_doc) m_doc->GetRootName(name);
  return name;
}

// The version stamp goes through the ordinary SetString, so it becomes key VERSION in section
// VERSION, and its success is the result of Create.
bool CXmlProfileArchive::Create(const wchar_t* rootName) {
  Close();
  m_doc = std::make_unique<CVtxXmlDoc>();
  // A null root name is refused before CreateNew is reached, and either failure leaves no
  // half-made document behind.
  if (!rootName || !m_doc->CreateNew(rootName)) {
    m_doc.reset();
    return false;
  }
  return SetString(L"Version", L"Version", kVersion);
}

// The order matters: m_current and m_section point into the tree, so both are cleared before m_doc
// frees it. A repeated call, or one without a document, also returns true.
bool CXmlProfileArchive::Close() {
  EndElement();
  ForgetSection();
  m_doc.reset();
  return true;
}

// Has to follow the removal of the cached section; otherwise FindSection would go on returning the
// removed element for that name.
void CXmlProfileArchive::ForgetSection() {
  m_section = nullptr;
  m_sectionName.clear();
}

// A null key removes the section with all its keys. A missing section or key is passed over
// without a report, which lets WriteKey call this for keys that do not exist yet.
void CXmlProfileArchive::DeleteEntry(const wchar_t* section, const wchar_t* key) {
  TiXmlElement* sec = FindSection(section, false);
  if (!sec) return;
  if (!key) {
    // The selected element may lie inside this section, so the selection is dropped without
    // checking; one in another section ends too.
    m_current = nullptr;
    m_doc->RemoveNode(sec);
    ForgetSection();
    return;
  }
  TiXmlElement* found = nullptr;
  if (!m_doc->FindChild(sec, Upper(key).c_str(), &found)) return;
  // Without this, attribute calls would go on using the removed element. When a setter rewrites
  // the key that OpenElement selected, later SetAttr calls return false until something is
  // selected again.
  if (found == m_current) m_current = nullptr;
  m_doc->RemoveNode(found);
}

// --- finding entries --------------------------------------------------------

TiXmlElement* CXmlProfileArchive::FindSection(const wchar_t* section, bool create) {
  // Callers rely on this test: a section that is not null means m_doc is set, so they use m_doc
  // without testing it again.
  if (!m_doc || !m_doc->GetRoot() || !section) return nullptr;
  // Repeated calls on one section skip the search. The comparison ignores case, so MAIN matches a
  // cached Main.
  if (m_section && plat::NamesEqualNoCase(m_sectionName, section)) return m_section;
  std::wstring upper = Upper(section);
  TiXmlElement* found = nullptr;
  // AddElement runs only when the search fails and create is set, so reads do not leave empty
  // sections behind.
  if (!m_doc->FindChild(m_doc->GetRoot(), upper.c_str(), &found) && create) {
    m_doc->AddElement(m_doc->GetRoot(), upper.c_str(), &found);
  }
  // A failed lookup leaves the earlier section cached, which is still right for its own name.
  if (found) {
    m_section = found;
    m_sectionName = section;
  }
  return found;
}

// With create set, a missing section is made as well, so the first key of a new section needs no
// preparation. A null key gives null, even when the section exists or was just made.
TiXmlElement* CXmlProfileArchive::FindKey(const wchar_t* section, const wchar_t* key, bool create) {
  TiXmlElement* sec = FindSection(section, create);
  if (!sec || !key) return nullptr;
  std::wstring upper = Upper(key);
  TiXmlElement* found = nullptr;
  // An existing key is returned even when create is set, so a caller that wants a fresh element
  // has to delete the old one first.
  if (m_doc->FindChild(sec, upper.c_str(), &found) || !create) return found;
  found = m_doc->AddKeyElement(sec, upper.c_str());
  return found;
}

// An element with empty text counts as missing even if it has attributes. After SetString with an
// empty text, GetString therefore gives the caller's default. This is also why the composite
// setters store a fixed word such as Rect or Fill: without it their attributes would not be read
// back.
TiXmlElement* CXmlProfileArchive::ReadKey(const wchar_t* section, const wchar_t* key) {
  TiXmlElement* found = FindKey(section, key, false);
  return CVtxXmlDoc::HasFirstChild(found) && !CVtxXmlDoc::GetText(found).empty() ? found : nullptr;
}

// Deleting first gets rid of attributes left by an earlier value of another kind, for example a
// font's clr on a key that now holds a number. The null returned on failure becomes false in
// WriteAttr.
TiXmlElement* CXmlProfileArchive::WriteKey(const wchar_t* section, const wchar_t* key, const CXmlVariant& text) {
  if (!m_doc || !section || !key) return nullptr;
  DeleteEntry(section, key);
  TiXmlElement* found = FindKey(section, key, true);
  if (!found || !m_doc->SetNodeValue(CVtxXmlDoc::AsNode(found), text, true)) return nullptr;
  return found;
}

// A null element gives false, so getters can pass on a failed ReadKey untested and keep their
// defaults. An element that is not null implies an open document. Use value only after a true
// result.
bool CXmlProfileArchive::ReadAttr(TiXmlElement* element, const wchar_t* name, uint16_t type, CXmlVariant& value) {
  return element && m_doc->GetAttribute(element, name, value, type);
}

// A null element gives false, so a failed WriteKey carries through a setter's chain of writes to
// its result. The chains stop at the first failure, and attributes already written stay.
bool CXmlProfileArchive::WriteAttr(TiXmlElement* element, const wchar_t* name, const CXmlVariant& value) {
  return element && m_doc->SetAttribute(element, name, value);
}

// --- simple values ----------------------------------------------------------

bool CXmlProfileArchive::GetBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) {
  TiXmlElement* found = ReadKey(section, key);
  // A missing key leaves bytes as the caller passed it; it is cleared only once there is text to
  // decode.
  if (!found) return false;
  std::wstring text;
  // Line breaks and indents are not base64 digits, so white space is taken out before decoding.
  for (wchar_t c : CVtxXmlDoc::GetText(found)) {
    if (!std::iswspace(c)) text += c;
  }
  bytes.clear();
  return Base64Decode(text, bytes);
}

// Text that does not convert to a boolean gives def, just as a missing key does.
bool CXmlProfileArchive::GetBool(const wchar_t* section, const wchar_t* key, bool def) {
  CXmlVariant v;
  TiXmlElement* found = ReadKey(section, key);
  return found && XmlTextToValue(CVtxXmlDoc::GetText(found), CXmlVariant::VT_BOOL, v) ? v.intVal != 0 : def;
}

// The default covers a missing key, empty text and text that does not convert to VT_I4. A stored 0
// is a real value and is returned as such.
int32_t CXmlProfileArchive::GetInt(const wchar_t* section, const wchar_t* key, int32_t def) {
  CXmlVariant v;
  TiXmlElement* found = ReadKey(section, key);
  return found && XmlTextToValue(CVtxXmlDoc::GetText(found), CXmlVariant::VT_I4, v) ? static_cast<int32_t>(v.intVal)
                                                                                    : def;
}

// The returned reference is out itself, so it lives only as long as the caller's string. A null
// def gives an empty string.
std::wstring& CXmlProfileArchive::GetString(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                            const wchar_t* def) {
  TiXmlElement* found = ReadKey(section, key);
  out = found ? CVtxXmlDoc::GetText(found) : std::wstring(def ? def : L"");
  return out;
}

double CXmlProfileArchive::GetDouble(const wchar_t* section, const wchar_t* key, double def) {
  CXmlVariant v;
  TiXmlElement* found = ReadKey(section, key);
  return found && XmlTextToValue(CVtxXmlDoc::GetText(found), CXmlVariant::VT_R8, v) ? v.dblVal : def;
}

// The two attributes declare the text as base64 to readers that look for a data type. GetBinary
// does not check them and decodes the text of the key it finds.
bool CXmlProfileArchive::SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) {
  TiXmlElement* found = WriteKey(section, key, CXmlVariant::FromString(XmlBinaryToText(bytes, length)));
  return WriteAttr(found, L"xmlns:dt", CXmlVariant::FromString(L"urn:schemas-microsoft-com:datatypes")) &&
         WriteAttr(found, L"dt:dt", CXmlVariant::FromString(L"bin.base64"));
}

bool CXmlProfileArchive::SetBool(const wchar_t* section, const wchar_t* key, bool value) {
  return WriteKey(section, key, CXmlVariant::FromBool(value)) != nullptr;
}

bool CXmlProfileArchive::SetInt(const wchar_t* section, const wchar_t* key, int32_t value) {
  return WriteKey(section, key, CXmlVariant::FromInt(value)) != nullptr;
}

// A null text is stored as an empty string, unlike in CXmlStore, where null deletes the key.
bool CXmlProfileArchive::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text) {
  return WriteKey(section, key, CXmlVariant::FromString(text ? text : L"")) != nullptr;
}

bool CXmlProfileArchive::SetDouble(const wchar_t* section, const wchar_t* key, double value) {
  return WriteKey(section, key, CXmlVariant::FromDouble(value)) != nullptr;
}

// --- fonts, styles, labels, rectangles, polars --------------------------------

void CXmlProfileArchive::GetFont(const wchar_t* section, const wchar_t* key, CFontDesc& font) {
  TiXmlElement* found = ReadKey(section, key);
  if (!found) return;
  plat::LOGFONTW lf;
  // Starting from the font's present values means that an attribute missing from the file keeps
  // what the caller had set.
  font.GetLogFont(&lf);
  // A name of 40 characters is cut to 31, leaving index 31 for the terminator, which copy does not
  // write.
  std::wstring face = CVtxXmlDoc::GetText(found).substr(0, kMaxFaceName);
  face.copy(lf.lfFaceName, face.size());
  lf.lfFaceName[face.size()] = L'\0';
  CXmlVariant v;
  if (ReadAttr(found, L"cs", CXmlVariant::VT_UI1, v)) lf.lfCharSet = static_cast<uint8_t>(v.intVal);
  if (ReadAttr(found, L"pf", CXmlVariant::VT_UI1, v)) lf.lfPitchAndFamily = static_cast<uint8_t>(v.intVal);
  if (ReadAttr(found, L"hgt", CXmlVariant::VT_I4, v)) lf.lfHeight = static_cast<int32_t>(v.intVal);
  if (ReadAttr(found, L"wgt", CXmlVariant::VT_I4, v)) lf.lfWeight = static_cast<int32_t>(v.intVal);
  if (ReadAttr(found, L"it", CXmlVariant::VT_UI1, v)) lf.lfItalic = static_cast<uint8_t>(v.intVal);
  if (ReadAttr(found, L"ul", CXmlVariant::VT_UI1, v)) lf.lfUnderline = static_cast<uint8_t>(v.intVal);
  font.SetLogFont(&lf);
  // Colour and outline are not part of LOGFONTW, so they go to the font directly.
  if (ReadAttr(found, L"clr", CXmlVariant::VT_UI4, v)) font.SetColor(static_cast<plat::COLORREF>(v.intVal));
  if (ReadAttr(found, L"ol", CXmlVariant::VT_UI1, v)) font.SetOutline(v.intVal != 0);
}

bool CXmlProfileArchive::SetFont(const wchar_t* section, const wchar_t* key, const CFontDesc& font) {
  plat::LOGFONTW lf;
  font.GetLogFont(&lf);
  // Makes sure that the name ends inside its array before it is read as a string.
  lf.lfFaceName[kMaxFaceName] = L'\0';
  TiXmlElement* found = WriteKey(section, key, CXmlVariant::FromString(lf.lfFaceName));
  return WriteAttr(found, L"cs", CXmlVariant::FromByte(lf.lfCharSet)) &&
         WriteAttr(found, L"pf", CXmlVariant::FromByte(lf.lfPitchAndFamily)) &&
         WriteAttr(found, L"hgt", CXmlVariant::FromInt(lf.lfHeight)) &&
         WriteAttr(found, L"wgt", CXmlVariant::FromInt(lf.lfWeight)) &&
         WriteAttr(found, L"it", CXmlVariant::FromByte(lf.lfItalic)) &&
         WriteAttr(found, L"ul", CXmlVariant::FromByte(lf.lfUnderline)) &&
         WriteAttr(found, L"clr", CXmlVariant::FromUInt(font.GetColor())) &&
         WriteAttr(found, L"ol", CXmlVariant::FromByte(font.GetOutline() ? 1 : 0));
}

// Reads each attribute on its own and only ever clears the two flags, so the caller sets them to
// true first. One pen attribute, say PenColor alone, is enough to clear penUntouched. With a null
// element nothing changes.
void CXmlProfileArchive::ReadStyle(TiXmlElement* element, CPenBrush& style, bool& penUntouched,
                                   bool& fillUntouched) {
  CXmlVariant v;
  if (ReadAttr(element, L"PenWX", CXmlVariant::VT_I4, v)) {
    style.SetPenWidth(static_cast<uint8_t>(v.intVal));
    penUntouched = false;
  }
  if (ReadAttr(element, L"PenColor", CXmlVariant::VT_UI4, v)) {
    style.SetPenColor(static_cast<plat::COLORREF>(v.intVal));
    penUntouched = false;
  }
  if (ReadAttr(element, L"BrushColor", CXmlVariant::VT_UI4, v)) {
    style.SetBrushColor(static_cast<plat::COLORREF>(v.intVal));
    fillUntouched = false;
  }
  if (ReadAttr(element, L"FillStyle", CXmlVariant::VT_I4, v)) {
    style.SetFillStyle(static_cast<int32_t>(v.intVal));
    fillUntouched = false;
  }
}

bool CXmlProfileArchive::WriteStyle(TiXmlElement* element, const CPenBrush& style) {
  return WriteAttr(element, L"PenWX", CXmlVariant::FromInt(style.GetPenWidth())) &&
         WriteAttr(element, L"PenColor", CXmlVariant::FromUInt(style.GetPenColor())) &&
         WriteAttr(element, L"BrushColor", CXmlVariant::FromUInt(style.GetBrushColor())) &&
         WriteAttr(element, L"FillStyle", CXmlVariant::FromInt(style.GetFillStyle()));
}

void CXmlProfileArchive::GetPenBrush(const wchar_t* section, const wchar_t* key, CPenBrush& style,
                                     bool& penUntouched, bool& fillUntouched) {
  // Set before the lookup, so that a missing key reports both parts as untouched and style keeps
  // the caller's values.
  penUntouched = fillUntouched = true;
  ReadStyle(ReadKey(section, key), style, penUntouched, fillUntouched);
}

void CXmlProfileArchive::GetZoomStyle(const wchar_t* section, const wchar_t* key, double& zoom, CPenBrush& style,
                                      bool& penUntouched, bool& fillUntouched) {
  penUntouched = fillUntouched = true;
  TiXmlElement* found = ReadKey(section, key);
  CXmlVariant v;
  if (ReadAttr(found, L"zoom", CXmlVariant::VT_R8, v)) zoom = v.dblVal;
  ReadStyle(found, style, penUntouched, fillUntouched);
}

// Can also read a key written by SetZoomStyle: that key has no insetZoom, so only this one value
// stays as passed in.
void CXmlProfileArchive::GetZoomRange(const wchar_t* section, const wchar_t* key, double& zoom, double& insetZoom,
                                      CPenBrush& style, bool& penUntouched, bool& fillUntouched) {
  penUntouched = fillUntouched = true;
  TiXmlElement* found = ReadKey(section, key);
  CXmlVariant v;
  if (ReadAttr(found, L"zoom", CXmlVariant::VT_R8, v)) zoom = v.dblVal;
  if (ReadAttr(found, L"insetZoom", CXmlVariant::VT_R8, v)) insetZoom = v.dblVal;
  ReadStyle(found, style, penUntouched, fillUntouched);
}

bool CXmlProfileArchive::SetPenBrush(const wchar_t* section, const wchar_t* key, const CPenBrush& style) {
  return WriteStyle(WriteKey(section, key, CXmlVariant::FromString(L"Fill")), style);
}

bool CXmlProfileArchive::SetZoomStyle(const wchar_t* section, const wchar_t* key, double zoom,
                                      const CPenBrush& style) {
  TiXmlElement* found = WriteKey(section, key, CXmlVariant::FromString(L"ZoomColor"));
  return WriteAttr(found, L"zoom", CXmlVariant::FromDouble(zoom)) && WriteStyle(found, style);
}

// Shares the text ZoomColor with SetZoomStyle, so only the insetZoom attribute tells the two kinds
// of key apart.
bool CXmlProfileArchive::SetZoomRange(const wchar_t* section, const wchar_t* key, double zoom, double insetZoom,
                                      const CPenBrush& style) {
  TiXmlElement* found = WriteKey(section, key, CXmlVariant::FromString(L"ZoomColor"));
  return WriteAttr(found, L"insetZoom", CXmlVariant::FromDouble(insetZoom)) &&
         WriteAttr(found, L"zoom", CXmlVariant::FromDouble(zoom)) && WriteStyle(found, style);
}

// The reference arguments carry the defaults in: each one keeps its value when its attribute is
// missing or the key does not exist.
void CXmlProfileArchive::GetLabels(const wchar_t* section, const wchar_t* key, double& zoom, int32_t& length,
                                   int32_t& label1, int32_t& label2, uint8_t& column1, uint8_t& column2,
                                   uint8_t& singleLine) {
  TiXmlElement* found = ReadKey(section, key);
  CXmlVariant v;
  if (ReadAttr(found, L"zoom", CXmlVariant::VT_R8, v)) zoom = v.dblVal;
  // Pointers and names are paired by position, so a new field has to go to the same place in both
  // arrays and the loop bound has to grow with them.
  int32_t* numbers[] = {&length, &label1, &label2};
  const wchar_t* numberNames[] = {L"Len", L"Label1", L"Label2"};
  for (int i = 0; i < 3; ++i) {
    if (ReadAttr(found, numberNames[i], CXmlVariant::VT_I4, v)) *numbers[i] = static_cast<int32_t>(v.intVal);
  }
  uint8_t* flags[] = {&column1, &column2, &singleLine};
  const wchar_t* flagNames[] = {L"Col1", L"Col2", L"SingleLine"};
  for (int i = 0; i < 3; ++i) {
    if (ReadAttr(found, flagNames[i], CXmlVariant::VT_BOOL, v)) *flags[i] = v.intVal != 0 ? 1 : 0;
  }
}

// Flag turns each non-zero byte into 1, so a column flag of 5 comes back from GetLabels as 1.
bool CXmlProfileArchive::SetLabels(const wchar_t* section, const wchar_t* key, double zoom, int32_t length,
                                   int32_t label1, int32_t label2, uint8_t column1, uint8_t column2,
                                   uint8_t singleLine) {
  TiXmlElement* found = WriteKey(section, key, CXmlVariant::FromString(L"WpSettings"));
  return WriteAttr(found, L"zoom", CXmlVariant::FromDouble(zoom)) &&
         WriteAttr(found, L"Len", CXmlVariant::FromInt(length)) &&
         WriteAttr(found, L"Label1", CXmlVariant::FromInt(label1)) &&
         WriteAttr(found, L"Label2", CXmlVariant::FromInt(label2)) && WriteAttr(found, L"Col1", Flag(column1)) &&
         WriteAttr(found, L"Col2", Flag(column2)) && WriteAttr(found, L"SingleLine", Flag(singleLine));
}

void CXmlProfileArchive::ReadRect(TiXmlElement* element, plat::RECT& rect) {
  CXmlVariant v;
  // Sides are read independently. With 0, 0, 100, 50 in rect and only RR="80" on the element, the
  // result is 0, 0, 80, 50.
  plat::LONG* sides[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
  const wchar_t* names[] = {L"RL", L"RT", L"RR", L"RB"};
  for (int i = 0; i < 4; ++i) {
    if (ReadAttr(element, names[i], CXmlVariant::VT_I4, v)) *sides[i] = static_cast<plat::LONG>(v.intVal);
  }
}

// The attribute names are fixed, so one element can carry one rectangle.
bool CXmlProfileArchive::WriteRect(TiXmlElement* element, const plat::RECT& rect) {
  return WriteAttr(element, L"RL", CXmlVariant::FromInt(rect.left)) &&
         WriteAttr(element, L"RT", CXmlVariant::FromInt(rect.top)) &&
         WriteAttr(element, L"RR", CXmlVariant::FromInt(rect.right)) &&
         WriteAttr(element, L"RB", CXmlVariant::FromInt(rect.bottom));
}

plat::RECT& CXmlProfileArchive::GetRect(plat::RECT& out, const wchar_t* section, const wchar_t* key,
                                        const plat::RECT& def) {
  out = def;
  ReadRect(ReadKey(section, key), out);
  return out;
}

bool CXmlProfileArchive::SetRect(const wchar_t* section, const wchar_t* key, const plat::RECT& rect) {
  return WriteRect(WriteKey(section, key, CXmlVariant::FromString(L"Rect")), rect);
}

void CXmlProfileArchive::GetPolar(const wchar_t* section, const wchar_t* key, ProfilePolarRecord& polar) {
  // Begins with a fresh record, so nothing from the caller's earlier polar survives.
  polar = ProfilePolarRecord{};
  std::wstring name = kPolarDefaultName;
  // These values serve twice: as the whole polar when the key is missing, and one by one for
  // attributes that a found key lacks.
  polar.a = 0.00251424;
  polar.b = -0.1044;
  polar.c = 1.69;
  polar.vstall = 20;
  polar.loadmin = 30;
  polar.flags = 128;
  TiXmlElement* found = ReadKey(section, key);
  if (found) {
    name = CVtxXmlDoc::GetText(found).substr(0, kMaxPolarName);
    CXmlVariant v;
    double* values[] = {&polar.a, &polar.b, &polar.c, &polar.vstall, &polar.loadmin};
    const wchar_t* names[] = {L"a", L"b", L"c", L"vstall", L"loadmin"};
    for (int i = 0; i < 5; ++i) {
      if (ReadAttr(found, names[i], CXmlVariant::VT_R8, v)) *values[i] = v.dblVal;
    }
    if (ReadAttr(found, L"flags", CXmlVariant::VT_UI1, v)) polar.flags = static_cast<uint8_t>(v.intVal);
  }
  // copy writes no terminator, so the characters after the name are those of the fresh record.
  // NOPOLAR fills 7 places, and a stored name fills at most 13.
  name.copy(polar.name, name.size());
}

// --- item lists ---------------------------------------------------------------

bool CXmlProfileArchive::GetItemList(const wchar_t* section, std::vector<ProfileItemEntry>& items, int& count) {
  // Counting stops at the first item that is missing or has no text: with Item0, Item1 and Item3
  // stored, count is 2 and Item3 is not read.
  count = 0;
  while (ReadKey(section, ItemKey(count).c_str())) ++count;
  // One default entry follows the counted ones, so two stored items give a vector of three, and no
  // items give a vector of one. Callers go by count, not by the vector's size.
  items.assign(static_cast<size_t>(count) + 1, ProfileItemEntry{});
  for (int i = 0; i < count; ++i) {
    TiXmlElement* found = ReadKey(section, ItemKey(i).c_str());
    ProfileItemEntry& entry = items[static_cast<size_t>(i)];
    // The position stands in when the Index attribute is absent.
    entry.index = i;
    CXmlVariant v;
    if (ReadAttr(found, L"Index", CXmlVariant::VT_I4, v)) entry.index = static_cast<int32_t>(v.intVal);
    if (ReadAttr(found, L"ResId", CXmlVariant::VT_I4, v)) entry.resId = static_cast<int32_t>(v.intVal);
    if (ReadAttr(found, L"Text", CXmlVariant::VT_BSTR, v)) entry.text = v.strVal;
    if (ReadAttr(found, L"Factor", CXmlVariant::VT_R8, v)) entry.factor = v.dblVal;
  }
  return count > 0;
}

// The array carries no length: it must end with an entry whose index is -1, which is not written
// itself.
bool CXmlProfileArchive::SetItemList(const wchar_t* section, const ProfileItemEntry* items,
                                     bool blankTextWithoutResource) {
  if (!m_doc || !items) return false;
  bool ok = true;
  for (int i = 0; items[i].index != -1; ++i) {
    const ProfileItemEntry& entry = items[i];
    // Keys are numbered by position, not by entry.index, because GetItemList needs numbers without
    // gaps. An existing item is reused in place rather than deleted and made again.
    TiXmlElement* found = FindKey(section, ItemKey(i).c_str(), true);
    // With the option set, an entry with resId 0 is stored with an empty text, while one with
    // resId 7 keeps its text.
    bool blank = blankTextWithoutResource && entry.resId == 0;
    // The text CbData is what makes the item visible to ReadKey. The old ok is tested last, so one
    // failure is remembered while the later items are still written.
    ok = found && m_doc->SetNodeValue(CVtxXmlDoc::AsNode(found), CXmlVariant::FromString(L"CbData"), true) &&
         WriteAttr(found, L"Index", CXmlVariant::FromInt(entry.index)) &&
         WriteAttr(found, L"ResId", CXmlVariant::FromInt(entry.resId)) &&
         WriteAttr(found, L"Text", CXmlVariant::FromString(blank ? L"" : entry.text)) &&
         WriteAttr(found, L"Factor", CXmlVariant::FromDouble(entry.factor)) && ok;
  }
  return ok;
}

// --- elements with attributes -------------------------------------------------

std::wstring& CXmlProfileArchive::OpenElement(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                              const wchar_t* /*typeName*/, const wchar_t* def) {
  // Uses FindKey rather than ReadKey, so an element with attributes but no text can still be
  // opened, while out gets def. For a missing key the selection is null and the attribute getters
  // give their defaults.
  m_current = FindKey(section, key, false);
  return GetString(out, section, key, def);
}

bool CXmlProfileArchive::CreateElement(const wchar_t* section, const wchar_t* key, const wchar_t* /*typeName*/,
                                       const wchar_t* text) {
  // An existing element is selected as it stands, without the deletion that WriteKey does first.
  m_current = FindKey(section, key, true);
  return m_current &&
         m_doc->SetNodeValue(CVtxXmlDoc::AsNode(m_current), CXmlVariant::FromString(text ? text : L""), true);
}

// Only drops the selection. Attributes enter the tree as they are set, so nothing is pending here.
void CXmlProfileArchive::EndElement() { m_current = nullptr; }

// Reads from the selected element; with none selected the result is def, as in the other attribute
// getters.
bool CXmlProfileArchive::GetAttrBool(const wchar_t* name, bool def) {
  CXmlVariant v;
  return ReadAttr(m_current, name, CXmlVariant::VT_BOOL, v) ? v.intVal != 0 : def;
}

int32_t CXmlProfileArchive::GetAttrInt(const wchar_t* name, int32_t def) {
  CXmlVariant v;
  return ReadAttr(m_current, name, CXmlVariant::VT_I4, v) ? static_cast<int32_t>(v.intVal) : def;
}

std::wstring& CXmlProfileArchive::GetAttrString(std::wstring& out, const wchar_t* name, const wchar_t* def) {
  CXmlVariant v;
  out = ReadAttr(m_current, name, CXmlVariant::VT_BSTR, v) ? v.strVal : std::wstring(def ? def : L"");
  return out;
}

double CXmlProfileArchive::GetAttrDouble(const wchar_t* name, double def) {
  CXmlVariant v;
  return ReadAttr(m_current, name, CXmlVariant::VT_R8, v) ? v.dblVal : def;
}

// The name is ignored because the side names are fixed, so two calls with different names on one
// element read the same rectangle.
plat::RECT& CXmlProfileArchive::GetAttrRect(plat::RECT& out, const wchar_t* /*name*/, const plat::RECT& def) {
  out = def;
  ReadRect(m_current, out);
  return out;
}

// Like the other attribute setters, returns false when no element is selected.
bool CXmlProfileArchive::SetAttrBool(const wchar_t* name, bool value) {
  return WriteAttr(m_current, name, Flag(value));
}

bool CXmlProfileArchive::SetAttrInt(const wchar_t* name, int32_t value) {
  return WriteAttr(m_current, name, CXmlVariant::FromInt(value));
}

bool CXmlProfileArchive::SetAttrString(const wchar_t* name, const wchar_t* text) {
  return WriteAttr(m_current, name, CXmlVariant::FromString(text ? text : L""));
}

bool CXmlProfileArchive::SetAttrDouble(const wchar_t* name, double value) {
  return WriteAttr(m_current, name, CXmlVariant::FromDouble(value));
}

// Writes the same fixed side names as SetRect, so a second rectangle on the element replaces the
// first.
bool CXmlProfileArchive::SetAttrRect(const wchar_t* /*name*/, const plat::RECT& rect) {
  return WriteRect(m_current, rect);
}
