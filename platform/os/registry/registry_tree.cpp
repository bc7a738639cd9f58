/*
 * Holds the registry's tree in memory and turns it into text and back. Serialize writes a header
 * and then, hive by hive, a K line with the full path of a key, followed by one line per value and
 * then the sub-keys. Parse rebuilds the nodes from these lines, attaching value lines to the key
 * named by the latest K line. Names and data pass through Escape on the way out and Unescape on
 * the way in, which keeps the separators unambiguous. Nothing here locks, so callers must
 * serialise access.
 */
#include "platform/os/registry/registry_tree.h"

#include <algorithm>
#include <cstdlib>

#include "platform/os/fs/path_map.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"

namespace plat::reg {

Node* Node::FindSub(std::wstring_view n) const {
  for (const auto& sub : subkeys)
    if (NamesEqualNoCase(sub->name, n)) return sub.get();
  return nullptr;
}

Node* Node::AddSub(std::wstring_view n) {
  // Returning the existing node keeps sibling names unique ignoring case, and lets Parse and path
  // creation add a parent that is already there.
  if (Node* found = FindSub(n)) return found;
  subkeys.push_back(std::make_unique<Node>());
  subkeys.back()->name = std::wstring(n);
  return subkeys.back().get();
}

bool Node::RemoveSub(std::wstring_view n) {
  auto it = std::find_if(subkeys.begin(), subkeys.end(), [&](const auto& s) { return NamesEqualNoCase(s->name, n); });
  if (it == subkeys.end()) return false;
  subkeys.erase(it);
  return true;
}

// The result points into the values vector, so it is valid only until a value of this node is
// added or removed.
const Value* Node::FindValue(std::wstring_view n) const {
  for (const auto& [name, value] : values)
    if (NamesEqualNoCase(name, n)) return &value;
  return nullptr;
}

void Node::SetValue(std::wstring_view n, Value value) {
  for (auto& [name, old] : values)
    if (NamesEqualNoCase(name, n)) {
      // Only the data and type are replaced; the entry keeps its position and the spelling of its
      // name from when it was first set.
      old = std::move(value);
      return;
    }
  values.emplace_back(std::wstring(n), std::move(value));
}

bool Node::RemoveValue(std::wstring_view n) {
  auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return NamesEqualNoCase(v.first, n); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

std::vector<std::wstring> SplitKeyPath(std::wstring_view path) {
  std::vector<std::wstring> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

namespace {

constexpr char kHeader[] = "MVREG 1";

std::string Escape(const std::string& raw) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative: they would pass
  // the < 0x20 test and index hex out of range.
  for (unsigned char c : raw) {
    // These bytes would break the format: a newline ends a line, '=' ends a value's name, '\'
    // separates keys and '%' starts an escape. "50%" becomes "50%25".
    if (c < 0x20 || c == '%' || c == '=' || c == '\\') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it is kept as it stands; "%3D" gives 3 << 4 | 13 = 61,
    // which is '='.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) << 4 | HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

char TypeLetter(uint32_t type) {
  switch (type) {
    case REG_SZ: return 'S';
    case REG_DWORD: return 'D';
    default: return 'B';
  }
}

void WriteNode(const Node& node, const std::string& path, std::string& out) {
  out += "K " + path + "\n";
  // Values must come before the sub-keys, since a value line belongs to the K line last written.
  for (const auto& [name, value] : node.values)
    out += std::string(1, TypeLetter(value.type)) + " " + Escape(WideToUtf8(name)) + "=" + Escape(value.data) + "\n";
  for (const auto& sub : node.subkeys) WriteNode(*sub, path + "\\" + Escape(WideToUtf8(sub->name)), out);
}

}  // namespace

std::string Serialize(const Node& localMachine, const Node& currentUser) {
  std::string out = std::string(kHeader) + "\n";
  WriteNode(localMachine, "HKLM", out);
  WriteNode(currentUser, "HKCU", out);
  return out;
}

void Parse(const std::string& text, Node& localMachine, Node& currentUser) {
  localMachine = Node();
  currentUser = Node();
  Node* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    // This also passes over the header, whose second character is not a space; its text is not
    // checked.
    if (line.size() < 2 || line[1] != ' ') continue;
    std::string_view rest = line.substr(2);
    if (line[0] == 'K') {
      std::vector<std::string_view> parts;
      size_t s = 0;
      while (s <= rest.size()) {
        size_t e = rest.find('\\', s);
        if (e == std::string_view::npos) e = rest.size();
        parts.push_back(rest.substr(s, e - s));
        s = e + 1;
      }
      // An unknown hive leaves current null, so the value lines up to the next K line are dropped.
      current = parts[0] == "HKLM" ? &localMachine : parts[0] == "HKCU" ? &currentUser : nullptr;
      // The path was split before unescaping, so an escaped '\' (%5C) stays part of its name.
      // AddSub also makes parents that had no line of their own.
      for (size_t i = 1; current && i < parts.size(); ++i)
        current = parts[i].empty() ? nullptr : current->AddSub(Utf8ToWide(Unescape(parts[i])));
      continue;
    }
    // The first '=' is the separator, because Escape encodes those inside a name.
    size_t eq = rest.find('=');
    if (!current || eq == std::string_view::npos) continue;
    Value value;
    value.type = line[0] == 'S' ? REG_SZ : line[0] == 'D' ? REG_DWORD : line[0] == 'B' ? REG_BINARY : REG_NONE;
    if (value.type == REG_NONE) continue;
    value.data = Unescape(rest.substr(eq + 1));
    current->SetValue(Utf8ToWide(Unescape(rest.substr(0, eq))), std::move(value));
  }
}

}  // namespace plat::reg
