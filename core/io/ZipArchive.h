#pragma once
// Zip archives of the device file system, by handheld path, through the zip
// library: one member inflated into a stream, one stream added as a member.
// Several archives may be stored one after another in one file; an archive
// is opened by where it ends (the end of the file, or a given size).
#include <cstdint>
#include <string>

class CStrm;

// An open archive of the zip library.
using ZipHandle = void*;

enum UnzipResult : int {
  kUnzipMissing = 0,  // no member of that name
  kUnzipFailed = 1,   // reading, checking or writing failed, or it is too large
  kUnzipDone = 2,     // the whole member is in the sink, positioned at its start
};
inline constexpr uint32_t kUnzipNoLimit = 0xFFFFFFFFu;
// ZipAddStream's answer when the member was written and closed.
inline constexpr int kZipAdded = 2;

// The archive that ends the file, or that ends at windowSize bytes when it is
// not 0, opened for reading; null when there is no archive.
ZipHandle ZipOpenRead(const std::wstring& path, uint64_t windowSize = 0);
void ZipCloseRead(ZipHandle zip);
// Where that archive begins (its first member's header, or its directory
// when it has no member), which is the size of what is stored before it;
// false when there is no archive the zip library could open.
bool ZipArchiveStart(const std::wstring& path, uint64_t windowSize, uint64_t& start);

// A new archive written after the end of an existing file.
ZipHandle ZipOpenAppend(const std::wstring& path);
// Writes the central directory and closes; false when anything failed.
bool ZipCloseWrite(ZipHandle zip);

// The member is found without regard to case. A member larger than maxBytes
// fails before (by its stated size) or while (by what it gives) inflating.
int UnzipMember(ZipHandle zip, const std::string& name, CStrm* sink, uint32_t maxBytes = kUnzipNoLimit);
// The first answer other than missing of these names in turn: the name; without
// a leading '\' or '/'; with '/' as '\'; that without a leading '\'; with '\'
// as '/'; that without a leading '/'. The name goes to the archive in code
// page 1252.
int UnzipMemberAnySeparator(ZipHandle zip, const std::wstring& name, CStrm* sink,
                            uint32_t maxBytes = kUnzipNoLimit);

// Adds the whole source (from its start) as a deflated member stamped with
// the local time; kZipAdded, or 0 when opening, reading, writing or closing
// the member failed.
int ZipAddStream(ZipHandle zip, const std::string& name, CStrm* source);
// The same with '\' turned into '/' and no leading '/'.
int ZipAddStreamPath(ZipHandle zip, const std::wstring& path, CStrm* source);
