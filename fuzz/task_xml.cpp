// Task files of any bytes: the whole read, points, zones, rules and change
// log; a task read is written back and read again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/scratch_folder.h"
#include "core/io/StrmMem.h"
#include "core/io/StrmUtil.h"
#include "platform/os/fs/device_root.h"
#include "waypoints/tasks/NamedTask.h"
#include "waypoints/tasks/TaskXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool rooted = [] {
    const auto dir = mvfuzz::ScratchFolder("mv_fuzz_task_xml");
    std::filesystem::create_directories(dir);
    return plat::SetDeviceRoot(dir.string()) == 0;
  }();
  CNamedTask task;
  CTaskXmlExtras extras;
  CStrmMem stream(data, static_cast<uint32_t>(size));
  std::wstring error;
  if (!ReadTaskXml(task, stream, extras, &error) || !rooted) return 0;
  if (!WriteTaskXml(task, L"\\task.xml", extras)) return 0;
  // What was written is read again: the writer never makes a file its own
  // reader refuses.
  auto written = OpenFileStream(L"\\task.xml");
  CNamedTask again;
  CTaskXmlExtras againExtras;
  if (!written || !ReadTaskXml(again, *written, againExtras)) __builtin_trap();
  return 0;
}
