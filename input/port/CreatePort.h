#pragma once
// The port for a description text: the current one when it is the same device,
// else a new, not yet opened port (the current one is closed and deleted).
#include <memory>
#include <string>

class CPort;

std::unique_ptr<CPort> CreatePort(std::unique_ptr<CPort> current, const std::wstring& desc, int bufferSize);
