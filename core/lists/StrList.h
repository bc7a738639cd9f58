#pragma once
// The system's list of wide strings, each optionally paired with an object:
// unsorted or sorted (with a rule for duplicates), split from and joined to
// delimited text with quoting, and loaded from and saved to line-oriented text
// files in UTF-16 (either byte order), UTF-8 or the locale's code page. It also
// reads a mapped file or a caller's buffer line by line.
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/ConverterBase.h"
#include "core/objects/ListObject.h"
#include "core/text/TextEncoding.h"
#include "platform/os/fs/mapped_file.h"

enum StrListDuplicates : int { kDupAccept = 0, kDupIgnore = 1, kDupRefuse = 2 };

class CStrList {
 public:
  explicit CStrList(bool unsorted = true, int duplicateMode = kDupAccept, wchar_t quote = L'"',
                    wchar_t separator = L',', bool quoteOnlyWhenNeeded = true);
  ~CStrList();
  CStrList(const CStrList&) = delete;
  CStrList& operator=(const CStrList&) = delete;

  // List operations. Indices outside the list are the caller's concern except
  // where a function says it checks.
  int GetSize() const { return static_cast<int>(m_strings.size()); }
  bool IsEmpty() const { return m_strings.empty(); }
  void RemoveAll();
  int Add(const std::wstring& text, CListObject* object = nullptr);
  bool Find(const std::wstring& text, int& index) const;
  int FindNoCase(const std::wstring& text) const;
  // Sorted lists: finds or adds the text and counts it in its object slot.
  int AddCount(const std::wstring& text);
  intptr_t GetCountAt(int index) const { return reinterpret_cast<intptr_t>(GetObject(index)); }

  std::wstring& GetAt(int index) { return m_strings[static_cast<size_t>(index)]; }
  const std::wstring& GetAt(int index) const { return m_strings[static_cast<size_t>(index)]; }
  std::wstring* GetData() { return m_strings.data(); }
  // A negative count means the list's size.
  std::wstring GetAtOrEmpty(int index, int count = -1) const;
  void SetAt(int index, const std::wstring& text, CListObject* object = nullptr);
  void SetAtGrow(int index, const std::wstring& text, CListObject* object = nullptr);
  void InsertAt(int index, const std::wstring& text, CListObject* object = nullptr, int count = 1);
  void InsertEmpty(int index, int count);
  void InsertList(int index, const CStrList& other);
  void RemoveAt(int index, int count = 1);
  int Append(const CStrList& other);
  void CopyFrom(const CStrList& other);
  void SetSize(int count, int growBy = -1);
  void FreeExtra();
  CListObject* GetObject(int index) const;
  void SetObject(int index, CListObject* object);
  void MakeUpperAt(int index, int count = -1);
  bool EnableObjects(bool enable);
  void SetOwnsObjects(bool owns) { m_ownsObjects = owns; }

  // Saving flags (LoadFromFile sets them to the encoding it found).
  void SetUnicode(bool on) { m_saveUnicode = on; }
  bool GetUnicode() const { return m_saveUnicode; }
  void SetWriteBom(bool on) { m_writeBom = on; }
  bool GetWriteBom() const { return m_writeBom; }
  void SetBigEndian(bool on) { m_bigEndian = on; }
  bool GetBigEndian() const { return m_bigEndian; }
  void SetLocale(uint32_t lcid);
  uint32_t GetLocale() const { return m_locale; }

  // Delimited text. Returns the number of fields; see the source for the rules.
  int SetDelimitedText(const std::wstring& text, bool keepSpaces, int sizeHint = 0);
  int AssignDelimited(std::wstring text, bool keepSpaces, int sizeHint = 0) {
    return SetDelimitedText(text, keepSpaces, sizeHint);
  }
  // separator null: the list's separator character.
  std::wstring GetDelimitedText(bool keepSpaces, const wchar_t* separator = nullptr) const;

  // Text files and buffers. limit 0: no size limit.
  bool LoadFromFile(const std::wstring& path, uint64_t limit = 0);
  void LoadTextA(const char* bytes, bool clearFirst, int length = -1);
  void LoadTextW(const char16_t* units, bool clearFirst, int length = -1, bool bigEndian = false);
  std::wstring GetText(const wchar_t* prefix = nullptr, const wchar_t* lineEnd = nullptr) const;
  // Replaces the file's content as a whole, so a crash keeps the old file.
  bool SaveToFile(const std::wstring& path, const wchar_t* prefix = nullptr) const;

  // Line reader over a mapped file or a caller's buffer.
  bool OpenFile(const std::wstring& path, bool skipMark);
  bool OpenBuffer(const void* bytes, size_t length);
  // A line longer than kMaxReadLine characters comes back empty and counted.
  bool ReadLine(CConverterBase& converter, std::wstring& line);
  static constexpr size_t kMaxReadLine = 1u << 20;
  // The largest text data file (waypoints, airspace) a reader takes: ten
  // times the largest real one, far below what the handheld's memory holds.
  static constexpr uint64_t kMaxTextFile = 128u << 20;
  int GetLongLineCount() const { return m_longLines; }
  int CountRemainingLines() const;
  size_t GetReadPos() const;
  // Where the reader's text ends (a NUL byte ends it before the data's end).
  size_t GetTextEnd() const;
  bool SetReadPos(size_t offset);
  int GetReadPercent() const;
  bool CloseRead();

 private:
  bool IsBlank(wchar_t c, bool keepSpaces) const;
  bool NeedsQuotes(const std::wstring& text, bool keepSpaces) const;
  void StoreField(int index, std::wstring field);
  void AddLine(std::wstring&& line);
  std::string EncodeForSave(const std::wstring& text) const;
  void StartReader(const uint8_t* start, size_t length, bool skipMark);
  bool SkipLongLine(size_t length, std::wstring& line);

  std::vector<std::wstring> m_strings;
  std::vector<CListObject*> m_objects;  // parallel to the strings while enabled
  bool m_unsorted;
  int m_duplicateMode;
  bool m_quoteOnlyWhenNeeded;
  wchar_t m_quote;
  wchar_t m_separator;
  bool m_objectsEnabled = true;
  bool m_ownsObjects = false;
  bool m_saveUnicode = false;
  bool m_writeBom = false;
  bool m_bigEndian = false;
  uint32_t m_locale;
  CConverterBase m_converter;  // the locale's code page for 8-bit text

  plat::MappedFile m_map;
  bool m_readerOpen = false;
  TextEncoding m_readEncoding = TextEncoding::kEightBit;
  const uint8_t* m_readStart = nullptr;
  const uint8_t* m_readPos = nullptr;
  const uint8_t* m_readEnd = nullptr;
  int m_longLines = 0;
};

// The quote character, the text with every quote doubled, the quote again.
std::wstring QuoteText(const std::wstring& text, wchar_t quote);
