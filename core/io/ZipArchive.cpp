/*
 * Reads and writes zip members through the zip library, with file access routed through the
 * functions of FillZipFileIo. Opening gives a handle that the member functions work on until the
 * matching close call. ZipArchiveStart stands apart: it parses the end record and the central
 * directory itself to find where an archive begins inside a larger file. Member data passes
 * between library and stream in pieces of kPiece bytes, so a large member is not held in memory
 * whole.
 */
#include "core/io/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <vector>

#include "core/io/Strm.h"
#include "core/io/ZipFileIo.h"
#include "platform/os/thread/clock.h"
#include "platform/os/text/codepage.h"
#include "platform/os/fs/file.h"

namespace {

constexpr uint32_t kPiece = 65536;
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kMostCommentBytes = 0xFFFF;

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint32_t kDirectoryEntrySize = 46;
constexpr uint64_t kMostDirectoryBytes = 16u << 20;

struct EndRecord {
  uint64_t at = 0;  // position in the file
  uint16_t entries = 0;
  uint32_t directorySize = 0;
  uint32_t directoryOffset = 0;  // as stored: from the archive's start or from the file's
};

// The vector's size is the number of bytes asked for, and a shorter read counts as failure.
bool ReadAt(plat::File& file, uint64_t at, std::vector<uint8_t>& bytes) {
  uint32_t got = 0;
  return file.Seek(int64_t(at), plat::FILE_BEGIN) >= 0 && file.Read(bytes.data(), uint32_t(bytes.size()), &got) == 0 &&
         got == bytes.size();
}

// The last end-of-archive record before the end, as the zip library finds it.
bool FindEndRecord(plat::File& file, uint64_t end, EndRecord& record) {
  // The record is 22 bytes and its trailing comment at most 65535, so the last 65557 bytes are
  // enough to search.
  std::vector<uint8_t> bytes(std::min<uint64_t>(end, kMostCommentBytes + kEndRecordSize));
  const size_t tail = bytes.size();
  if (!ReadAt(file, end - tail, bytes)) return false;
  // The decrement runs before the body: a tail of 22 bytes starts at index 18, the last place
  // where four signature bytes fit. Searching backwards makes the last match win.
  for (size_t i = tail >= 4 ? tail - 3 : 0; i-- > 0;) {
    if (bytes[i] != 'P' || bytes[i + 1] != 'K' || bytes[i + 2] != 5 || bytes[i + 3] != 6) continue;
    if (i + kEndRecordSize > tail) return false;
    record.at = end - tail + i;
    record.entries = Le16(&bytes[i + 10]);
    record.directorySize = Le32(&bytes[i + 12]);
    record.directoryOffset = Le32(&bytes[i + 16]);
    return true;
  }
  return false;
}

// The smallest member header offset the directory names (in the directory's
// own reckoning), or the directory's offset for an archive without members.
bool LowestMemberOffset(const std::vector<uint8_t>& directory, const EndRecord& record, uint64_t& lowest) {
  lowest = record.directoryOffset;
  size_t at = 0;
  for (uint32_t n = 0; n < record.entries; ++n) {
    // The check at the loop's end keeps "at" within the directory, so this subtraction cannot
    // wrap.
    if (directory.size() - at < kDirectoryEntrySize || Le32(&directory[at]) != 0x02014b50) return false;
    lowest = std::min<uint64_t>(lowest, Le32(&directory[at + 42]));
    // An entry is 46 fixed bytes followed by name, extra field and comment: an 8-byte name with
    // neither of the others makes a step of 54.
    at += kDirectoryEntrySize + size_t(Le16(&directory[at + 28])) + Le16(&directory[at + 30]) + Le16(&directory[at + 32]);
    if (at > directory.size()) return false;
  }
  return true;
}

ZipHandle OpenWith(const std::wstring& path, uint64_t windowSize) {
  zlib_filefunc64_def functions;
  FillZipFileIo(functions);
  // The library passes this request on to Open as its "path". It can live on the stack because
  // Open takes what it needs before returning.
  CZipFileRequest request{path, windowSize};
  return unzOpen2_64(&request, &functions);
}

std::wstring WithoutLeading(std::wstring name, wchar_t c) {
  if (!name.empty() && name[0] == c) name.erase(0, 1);
  return name;
}

std::wstring Replaced(std::wstring name, wchar_t from, wchar_t to) {
  for (wchar_t& c : name)
    if (c == from) c = to;
  return name;
}

std::string Code1252(const std::wstring& text) {
  std::string out;
  plat::WideToMultiByte(1252, text, out);
  return out;
}

}  // namespace

ZipHandle ZipOpenRead(const std::wstring& path, uint64_t windowSize) { return OpenWith(path, windowSize); }

void ZipCloseRead(ZipHandle zip) {
  if (zip) unzClose(zip);
}

// Member offsets count from the archive's start in some archives and from
// the file's start in others (the zip library writes the latter when it adds
// an archive after other data): the bytes before the directory that its
// offsets do not account for tell which.
bool ZipArchiveStart(const std::wstring& path, uint64_t windowSize, uint64_t& start) {
  // Opened and closed again just to learn whether the library accepts the archive; the parsing
  // below relies on that answer.
  ZipHandle zip = OpenWith(path, windowSize);
  if (!zip) return false;
  unzClose(zip);
  plat::File file;
  if (file.Open(path, plat::GENERIC_READ, plat::FILE_SHARE_READ, plat::OPEN_EXISTING) != 0) return false;
  const int64_t size = file.GetSize();
  if (size < 0) return false;
  const uint64_t end = windowSize ? std::min<uint64_t>(windowSize, uint64_t(size)) : uint64_t(size);
  EndRecord record;
  if (!FindEndRecord(file, end, record)) return false;
  const uint64_t directoryEnd = uint64_t(record.directorySize) + record.directoryOffset;
  // The size limit comes before the allocation, so a damaged size field cannot ask for gigabytes.
  if (directoryEnd > record.at || record.directorySize > kMostDirectoryBytes) return false;
  // Take 1000 bytes of other data, then 500 of members and a 100-byte directory, which puts the
  // record at 1600. Offsets from the archive's start give 1600 - (100 + 500) = 1000 and lowest 0;
  // offsets from the file's start give 1600 - (100 + 1500) = 0 and lowest 1000. Either way the sum
  // is 1000.
  const uint64_t unaccounted = record.at - directoryEnd;
  std::vector<uint8_t> directory(record.directorySize);
  uint64_t lowest = 0;
  if (!ReadAt(file, unaccounted + record.directoryOffset, directory) ||
      !LowestMemberOffset(directory, record, lowest))
    return false;
  start = unaccounted + lowest;
  return true;
}

ZipHandle ZipOpenAppend(const std::wstring& path) {
  zlib_filefunc64_def functions;
  FillZipFileIo(functions);
  CZipFileRequest request{path, 0};
  // This mode opens without the library's create flag, so Open asks for an existing file and a
  // missing one gives null.
  return zipOpen2_64(&request, APPEND_STATUS_CREATEAFTER, nullptr, &functions);
}

bool ZipCloseWrite(ZipHandle zip) { return zip && zipClose(zip, nullptr) == ZIP_OK; }

int UnzipMember(ZipHandle zip, const std::string& name, CStrm* sink, uint32_t maxBytes) {
  constexpr int kCaseInsensitive = 2;
  if (!zip || unzLocateFile(zip, name.c_str(), kCaseInsensitive) != UNZ_OK) return kUnzipMissing;
  unz_file_info64 info;
  if (!sink || unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > maxBytes || unzOpenCurrentFile(zip) != UNZ_OK)
    return kUnzipFailed;
  std::vector<uint8_t> buffer(kPiece);
  uint64_t total = 0;
  int got = 0;
  bool written = true;
  while ((got = unzReadCurrentFile(zip, buffer.data(), kPiece)) > 0) {
    total += uint32_t(got);
    uint32_t count = 0;
    // The total is tested before the write, because a member can inflate to more than its stated
    // size; the sink therefore never receives more than maxBytes.
    written = total <= maxBytes && sink->Write(buffer.data(), uint32_t(got), &count) == STRM_OK && count == uint32_t(got);
    if (!written) break;
  }
  // Closing checks the member's CRC once it has been read to its end.
  const bool checked = unzCloseCurrentFile(zip) == UNZ_OK;
  sink->Seek(0, STRM_BEGIN, nullptr);
  // The loop ends with 0 at the member's end and with a negative number on a library error. The
  // sink has been rewound in both cases, and after a failure it may hold part of the member.
  return got == 0 && written && checked ? kUnzipDone : kUnzipFailed;
}

// For "\a/b" the forms tried are "\a/b", "a/b", "\a\b", "a\b", "/a/b" and "a/b" again. A member
// that is found but fails ends the search, so its error is not hidden by a later miss.
int UnzipMemberAnySeparator(ZipHandle zip, const std::wstring& name, CStrm* sink, uint32_t maxBytes) {
  const std::wstring backslashed = Replaced(name, L'/', L'\\');
  const std::wstring slashed = Replaced(name, L'\\', L'/');
  std::wstring trimmed = name;
  if (!trimmed.empty() && (trimmed[0] == L'\\' || trimmed[0] == L'/')) trimmed.erase(0, 1);
  const std::wstring forms[] = {name, trimmed, backslashed, WithoutLeading(backslashed, L'\\'),
                                slashed, WithoutLeading(slashed, L'/')};
  for (const std::wstring& form : forms) {
    const int result = UnzipMember(zip, Code1252(form), sink, maxBytes);
    if (result != kUnzipMissing) return result;
  }
  return kUnzipMissing;
}

int ZipAddStream(ZipHandle zip, const std::string& name, CStrm* source) {
  if (!zip || !source) return 0;
  plat::SystemTime now;
  plat::GetLocalTime(now);
  zip_fileinfo info{};
  info.tmz_date.tm_year = now.year;
  // The zip library counts months from 0, while the year goes in as the full number.
  info.tmz_date.tm_mon = uInt(now.month - 1);
  info.tmz_date.tm_mday = now.day;
  info.tmz_date.tm_hour = now.hour;
  info.tmz_date.tm_min = now.minute;
  info.tmz_date.tm_sec = now.second;
  if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION) != ZIP_OK)
    return 0;
  bool ok = source->Seek(0, STRM_BEGIN, nullptr) == STRM_OK;
  std::vector<uint8_t> buffer(kPiece);
  while (ok) {
    uint32_t count = 0;
    const uint32_t status = source->Read(buffer.data(), kPiece, &count);
    // The status matters once no bytes came: data delivered together with an end status is still
    // written, and the next read ends the loop.
    if (count == 0) {
      ok = status == STRM_OK || status == STRM_END;
      break;
    }
    ok = zipWriteInFileInZip(zip, buffer.data(), count) == ZIP_OK;
  }
  // Closing is its own statement so that it also runs after a failed read or write; otherwise the
  // member would stay open in the archive.
  const bool closed = zipCloseFileInZip(zip) == ZIP_OK;
  return ok && closed ? kZipAdded : 0;
}

int ZipAddStreamPath(ZipHandle zip, const std::wstring& path, CStrm* source) {
  return ZipAddStream(zip, Code1252(WithoutLeading(Replaced(path, L'\\', L'/'), L'/')), source);
}
