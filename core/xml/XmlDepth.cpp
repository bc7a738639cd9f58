#include "core/xml/XmlDepth.h"

namespace {

// Index just past the end mark of a construct starting at from; npos when cut off.
size_t PastMark(std::string_view text, size_t from, std::string_view mark) {
  const size_t at = text.find(mark, from);
  return at == std::string_view::npos ? at : at + mark.size();
}

// Index of the '>' that ends the tag starting at from, quotes respected.
size_t TagEnd(std::string_view text, size_t from) {
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool XmlNestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  size_t at = text.find('<');
  while (at != std::string_view::npos) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      at = PastMark(text, at + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      at = PastMark(text, at + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      at = PastMark(text, at + 2, "?>");
    } else if (rest.starts_with("<!") || rest.starts_with("</")) {
      if (rest.starts_with("</") && depth > 0) --depth;
      at = PastMark(text, at + 2, ">");
    } else {
      const size_t end = TagEnd(text, at + 1);
      if (end == std::string_view::npos) return false;
      if (text[end - 1] != '/' && ++depth > limit) return true;
      at = end + 1;
    }
    if (at != std::string_view::npos) at = text.find('<', at);
  }
  return false;
}
