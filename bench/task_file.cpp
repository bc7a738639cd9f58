// Reading a task file with a long change log: 2 000 entries at version
// 10 000 (the highest a file may claim). Each version's line is found in one
// pass over the entries, so the cost grows with entries plus versions.
#include <benchmark/benchmark.h>

#include <string>

#include "core/io/StrmMem.h"
#include "waypoints/tasks/NamedTask.h"
#include "waypoints/tasks/TaskXml.h"

namespace {

std::string TaskWithChangeLog(int entries, int version) {
  std::string xml = "<task><task_version>" + std::to_string(version) + "</task_version><changelog>";
  for (int i = 0; i < entries; ++i)
    xml += "<log><version>" + std::to_string(i * (version / entries)) +
           "</version><updated_at>2026-07-04T10:05:00</updated_at><notes>Moved</notes></log>";
  return xml + "</changelog></task>";
}

void BM_TaskFileChangeLog(benchmark::State& state) {
  const std::string xml = TaskWithChangeLog(static_cast<int>(state.range(0)), kMaxTaskXmlVersion);
  for (auto _ : state) {
    CNamedTask task;
    CTaskXmlExtras extras;
    CStrmMem stream(xml.data(), uint32_t(xml.size()));
    if (!ReadTaskXml(task, stream, extras)) {
      state.SkipWithError("the task file did not read");
      break;
    }
    benchmark::DoNotOptimize(extras.changeLog.size());
  }
}
BENCHMARK(BM_TaskFileChangeLog)->Arg(650)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
