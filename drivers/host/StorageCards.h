#pragma once
// The storage cards the libraries' "FILE" interfaces stand for: the root's
// folders marked as card mounts whose free space can be asked, each as "\"
// and its name. The list is kept and filled again after 10 seconds.
#include <cstdint>
#include <string>
#include <vector>

std::vector<std::wstring> FillStorageCardList();
// The kept list; now is the tick count (moved by tests).
std::vector<std::wstring> GetStorageCardList(uint32_t now);
std::vector<std::wstring> GetStorageCardList();
