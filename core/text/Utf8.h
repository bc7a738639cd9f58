#pragma once
// UTF-8 texts as the system meets them: files and catalogues written by this
// program, by the handheld (whose characters beyond the basic plane came as
// surrogate pairs, each half in three bytes) or by anything else.
#include <string>
#include <string_view>

// True when the bytes are UTF-8: well-formed sequences of up to four bytes, with
// encoded surrogate halves accepted as the handheld wrote them. Overlong forms,
// stray continuation bytes and cut sequences are not.
bool IsValidUtf8(std::string_view bytes);

// Decodes into out (overwritten), a surrogate pair written as two three-byte
// sequences into its one character. Whatever is malformed becomes U+FFFD, so
// the rest of the text survives. Returns IsValidUtf8(bytes).
bool DecodeUtf8Text(std::string_view bytes, std::wstring& out);
