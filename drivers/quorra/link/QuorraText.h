#pragma once
// The fields of an "$NT" sentence, and the port helpers the link reads and
// drains with.
#include <cstdint>
#include <string>

class CDrvPort;

namespace quorra {

// The n-th comma-separated field (1 for the sentence type), without leading
// blanks, at most 256 characters; empty when there are fewer fields.
std::string SentenceField(const std::string& sentence, int n);
// The sentence from where field n begins, commas and all; empty when there are fewer.
std::string FieldsFrom(const std::string& sentence, int n);
int CountFields(const std::string& sentence);

bool FlushInput(CDrvPort& port);
int ReadPolled(CDrvPort& port, char* buffer, uint32_t count, uint32_t& received, uint32_t timeoutMs);

}  // namespace quorra
