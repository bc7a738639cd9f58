#pragma once
// The key=value items of the options and point texts: split at commas (double
// quotes protect commas), items without '=' passed over, the key trimmed and
// upper-cased, the value trimmed.
#include <functional>
#include <string>
#include <string_view>

using TextItemFn = std::function<void(const std::wstring& key, std::wstring_view value)>;

// Calls fn for each key=value item from the index first on.
void ForEachTextItem(const std::wstring& text, int first, const TextItemFn& fn);

std::wstring_view TrimWhite(std::wstring_view text);
