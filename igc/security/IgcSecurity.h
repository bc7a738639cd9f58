#pragma once
// The program's own security record of its IGC files: a running MD5 of the
// lines it covers, the 32-byte mirror of that digest kept beside the file, and
// the two G lines written at the close. It shows that a file was changed after
// the program wrote it (tamper evidence); it is not an approved IGC security
// record and is never presented as one. The keys live only in IgcSecurity.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <md5.h>

inline constexpr int kIgcDigestSize = 16;
inline constexpr int kIgcMirrorSize = 32;

// G lines and L lines other than the program's "LXQW" notes are not covered;
// a record of several lines is judged by its first character.
bool IsIgcDigestLine(std::string_view line);

class CIgcDigest {
 public:
  CIgcDigest() { Init(); }
  void Init() { MD5Init(&m_context); }
  void Update(std::string_view bytes);
  // The digest so far, finished on a copy: the running digest goes on.
  void Current(uint8_t out[kIgcDigestSize]) const;

 private:
  MD5_CTX m_context;
};

// Digest and its cipher under the mirror key: the mirror file's 32 bytes.
void MakeIgcMirror(const uint8_t digest[kIgcDigestSize], uint8_t mirror[kIgcMirrorSize]);
// The two G lines (without line ends) of a final digest.
std::vector<std::string> MakeIgcSecurityLines(const uint8_t digest[kIgcDigestSize]);

// The raw bytes of an IGC file: true when it ends with the G lines of the
// digest of its covered lines, every line ending in CR LF.
bool VerifyIgcSecurityRecord(std::string_view file);
