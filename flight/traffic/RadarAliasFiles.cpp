/*
 * Turns the alias files into entries handed one by one to a sink, and writes the user's entries
 * back as XML. The network file's format is told from its first line, not its name. Each reader
 * reuses a single item for all its entries, so a sink must copy what it wants to keep. The stop
 * flag is polled between entries; once raised the reader returns false, and what the sink already
 * took is not undone.
 */
#include "flight/traffic/RadarAliasFiles.h"

#include <cwctype>

#include "core/lists/StrList.h"
#include "core/text/Utf8.h"
#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlFileAccess.h"
#include "flight/traffic/RpIds.h"
#include "platform/os/text/codepage.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"

namespace radar_files {
namespace {
// The byte widths of a network record: id, name, airfield, type, registration,
// competition id, frequency.
constexpr int kFieldBytes[] = {6, 21, 21, 21, 7, 3, 7};
// The sum of kFieldBytes: 6 + 3 * 21 + 7 + 3 + 7 = 86, so a record line has 172 hex digits. Change
// both together.
constexpr size_t kRecordBytes = 86;
constexpr size_t kMaxFileBytes = 64u << 20;

bool IsHex(wchar_t c) { return std::iswxdigit(static_cast<wint_t>(c)) != 0; }
// Only for characters IsHex accepted. Setting bit 0x20 lowers the case: 'B' becomes 'b', which
// gives 11.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

std::wstring Trim(std::wstring text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  // A text of blanks alone has to leave here, as substr throws when it starts at npos.
  if (first == std::wstring::npos) return L"";
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// A network record's bytes are Latin-1 texts padded with blanks.
bool DecodeRecord(std::string_view hex, CRadarAliasItem& item) {
  if (hex.size() != kRecordBytes * 2) return false;
  std::wstring bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    if (!IsHex(hex[i]) || !IsHex(hex[i + 1])) return false;
    // A Latin-1 byte has the same number as its Unicode character, so the pair "E9" becomes U+00E9
    // without a table.
    bytes.push_back(static_cast<wchar_t>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1])));
  }
  size_t at = 0;
  std::wstring fields[7];
  for (int f = 0; f < 7; ++f) {
    // The fields start at 0, 6, 27, 48, 69, 76 and 79.
    fields[f] = Trim(bytes.substr(at, kFieldBytes[f]));
    at += kFieldBytes[f];
  }
  item.Clear();
  item.source = L'F';
  item.SetIdText(fields[0], L'G');
  // Field 0 is the id, so text t comes from field t + 1; the record's order has to match
  // kTextNames.
  for (int t = 0; t < CRadarAliasItem::kTextCount; ++t) item.texts[t] = fields[t + 1];
  return !item.id.empty();
}

// Only the first line is tested. XML fails at its '<', and an empty first line counts as no record
// list, so both go to the XML reader.
bool LooksLikeRecords(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') {
    if (!IsHex(bytes[i])) return false;
    ++i;
  }
  return i > 0;
}

bool ReadRecords(const std::string& bytes, const EntrySink& sink, const std::atomic<bool>* stop) {
  // at stays on the line break before the next line. A file without any break yields no entries
  // but still counts as read.
  size_t at = bytes.find('\n');  // the first line is the list's version
  CRadarAliasItem item;
  while (at != std::string::npos && at < bytes.size()) {
    if (stop && stop->load()) return false;
    const size_t end = bytes.find('\n', at + 1);
    std::string_view line(bytes.data() + at + 1, (end == std::string::npos ? bytes.size() : end) - at - 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line that does not decode is skipped and the reading goes on, unlike in ReadRadarTxt,
    // where a bad line ends it.
    if (DecodeRecord(line, item)) sink(item);
    at = end;
  }
  return true;
}

std::wstring IdOf(CVtxXmlDoc& doc, TiXmlElement* element) {
  CXmlVariant id;
  // The first of the two attributes that is not empty wins; WriteRadarXml writes RadarID.
  for (const wchar_t* name : {L"KestraID", L"RadarID"})
    if (doc.GetAttribute(element, name, id, CXmlVariant::VT_BSTR) && !id.strVal.empty()) return id.strVal;
  return L"";
}

bool ParseXml(CVtxXmlDoc& doc, wchar_t source, const EntrySink& sink, const std::atomic<bool>* stop) {
  TiXmlElement* root = doc.GetRoot();
  if (!root) return false;
  CRadarAliasItem item;
  for (TiXmlElement* e = CVtxXmlDoc::FirstChildElement(root); e; e = CVtxXmlDoc::NextSiblingElement(e)) {
    if (stop && stop->load()) return false;
    const std::wstring id = IdOf(doc, e);
    if (id.empty()) continue;
    item.Clear();
    item.source = source;
    item.SetIdText(id, L'G');
    // A missing child gives an empty text, which also wipes the previous element's value that
    // Clear leaves in the item.
    for (int t = 0; t < CRadarAliasItem::kTextCount; ++t)
      item.texts[t] = doc.GetChildString(e, CRadarAliasItem::kTextNames[t], L"");
    sink(item);
  }
  return true;
}

// Older versions wrote the list in the locale's ANSI code page.
std::string AsUtf8(const std::string& bytes) {
  // Plain ASCII passes here too. Bytes that cannot be converted go to the parser unchanged.
  if (IsValidUtf8(bytes)) return bytes;
  std::wstring wide;
  if (!plat::MultiByteToWide(plat::CP_ACP, bytes, wide)) return bytes;
  std::string utf8 = plat::WideToUtf8(wide);
  // The declaration named the old code page: the bytes are UTF-8 now.
  const size_t declEnd = utf8.find("?>");
  if (utf8.compare(0, 5, "<?xml") == 0 && declEnd != std::string::npos) utf8.erase(0, declEnd + 2);
  return utf8;
}

bool ReadFile(const std::wstring& path, std::string& bytes) {
  return plat::ReadFileContent(path, bytes, kMaxFileBytes) >= 0;
}

bool SectionLetter(const std::wstring& header, wchar_t& letter) {
  for (const wchar_t* g : {L"[KESTRA]", L"[KESTRA-stable]"})
    if (rp::CompareNoCase(header, g) == 0) return (letter = L'G'), true;
  if (rp::CompareNoCase(header, L"[KESTRA-ICAO]") == 0) return (letter = L'I'), true;
  return false;
}
}  // namespace

std::wstring FindNetworkDatabase(const std::wstring& folder) {
  std::vector<plat::FindData> found;
  plat::FindFiles(folder + L"\\*.fln", found);
  std::wstring best;
  for (const plat::FindData& f : found) {
    if (f.name.empty() || f.name[0] == L'.' || (f.attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) continue;
    // Keeping the greatest name makes the result independent of the order in which the files are
    // found.
    if (best.empty() || rp::CompareNoCase(f.name, best) > 0) best = f.name;
  }
  return best.empty() ? best : folder + L"\\" + best;
}

bool ReadNetworkDatabase(const std::wstring& path, const EntrySink& sink, const std::atomic<bool>* stop) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return false;
  if (LooksLikeRecords(bytes)) return ReadRecords(bytes, sink, stop);
  return ReadXmlAliases(bytes, L'F', sink, stop);
}

bool ReadXmlAliases(const std::string& bytes, wchar_t source, const EntrySink& sink, const std::atomic<bool>* stop) {
  CVtxXmlDoc doc;
  if (!doc.LoadFromBytes(AsUtf8(bytes), 0)) return false;
  return ParseXml(doc, source, sink, stop);
}

bool ReadRadarXml(const std::wstring& path, const EntrySink& sink, const std::atomic<bool>* stop) {
  std::string bytes;
  return ReadFile(path, bytes) && ReadXmlAliases(bytes, L'U', sink, stop);
}

bool ReadRadarTxt(const std::wstring& path, const EntrySink& sink, const std::atomic<bool>* stop) {
  CStrList lines;
  if (!lines.LoadFromFile(path, kMaxFileBytes)) return false;
  wchar_t letter = L'?';
  CRadarAliasItem item;
  for (int32_t i = 0; i < lines.GetSize(); ++i) {
    if (stop && stop->load()) return false;
    const std::wstring line = Trim(lines.GetAt(i));
    if (line.empty()) continue;
    if (line[0] == L'[') {
      if (!SectionLetter(line, letter)) return false;
      continue;
    }
    // After "[KESTRA]" the line "DD1234 = AB" gives type 'G', id "DD1234" and competition id "AB";
    // the blanks around '=' are trimmed.
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) return false;
    item.Clear();
    item.source = L'U';
    item.idType = rp::NormalizeAliasIdType(letter);
    item.id = Trim(line.substr(0, eq));
    // This list has only the competition id, so the other texts are emptied.
    for (std::wstring& t : item.texts) t.clear();
    item.texts[CRadarAliasItem::kCompId] = Trim(line.substr(eq + 1));
    sink(item);
  }
  return true;
}

// The entries are borrowed, so the caller holds references until this returns. An empty list is
// still written, as a bare root, which is how removing the last user entry reaches the file.
bool WriteRadarXml(const std::wstring& path, const std::vector<const CRadarAliasItem*>& userEntries) {
  CVtxXmlDoc doc;
  if (!doc.CreateNew(L"RADAR")) return false;
  for (const CRadarAliasItem* alias : userEntries) {
    TiXmlElement* buddy = nullptr;
    if (!doc.AddElement(doc.GetRoot(), L"BUDDY", &buddy)) return false;
    doc.SetAttribute(buddy, L"RadarID", CXmlVariant::FromString(alias->GetIdText()));
    for (int t = 0; t < CRadarAliasItem::kTextCount; ++t) {
      TiXmlElement* child = doc.AddKeyElement(buddy, CRadarAliasItem::kTextNames[t]);
      if (!child || !doc.SetNodeValue(CVtxXmlDoc::AsNode(child), CXmlVariant::FromString(alias->texts[t]), true))
        return false;
    }
  }
  // Reached only with every entry in the document; a failure above leaves the file on disk
  // untouched.
  return doc.Save(path);
}
}  // namespace radar_files
