#pragma once
// How deeply the elements of an XML text nest, found without parsing it: the
// parser recurses once per level, so a hostile file of some ten thousand
// levels would overflow the stack before it could fail.
#include <string_view>

// Nesting no sane document of the system comes near.
inline constexpr int kMaxXmlNesting = 100;

// True when elements nest deeper than limit. Comments, CDATA sections,
// processing instructions, declarations and quoted attribute values are
// skipped; an unfinished construct ends the scan.
bool XmlNestsDeeperThan(std::string_view text, int limit);
