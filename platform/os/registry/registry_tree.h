#pragma once
// The in-memory tree behind the registry and its text form on disk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::reg {

struct Value {
  uint32_t type = 0;
  std::string data;  // REG_SZ: UTF-8; REG_DWORD: the number in decimal; REG_BINARY: the bytes
};

struct Node {
  std::wstring name;
  std::vector<std::unique_ptr<Node>> subkeys;  // creation order
  std::vector<std::pair<std::wstring, Value>> values;

  Node* FindSub(std::wstring_view name) const;
  Node* AddSub(std::wstring_view name);
  bool RemoveSub(std::wstring_view name);
  const Value* FindValue(std::wstring_view name) const;
  void SetValue(std::wstring_view name, Value value);
  bool RemoveValue(std::wstring_view name);
};

// Key names of a path; empty names (doubled or outer '\') are skipped.
std::vector<std::wstring> SplitKeyPath(std::wstring_view path);

// The two hives in one text; Parse skips lines it does not understand.
std::string Serialize(const Node& localMachine, const Node& currentUser);
void Parse(const std::string& text, Node& localMachine, Node& currentUser);

}  // namespace plat::reg
