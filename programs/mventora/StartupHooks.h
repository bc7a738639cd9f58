#pragma once
// Every hook through which lower code reaches higher code, in one place:
// those start-up registers (with the start-up step that registers them),
// those still waiting for their owner (with what will register them and what
// happens meanwhile), and the registration functions that are no start-up
// hooks (set per object, or calls of the window layer). `mventora --hooks`
// lists all three; a test compares the list with the libraries' headers.
class CAppSettingsStore;
class CNotifyQueue;
class CLoggingReaderServices;
class CLoggerRecordSink;
class CDeviceManager;

// The objects of start-up that registrations hand over.
struct SStartupObjects {
  CAppSettingsStore* store = nullptr;
  CNotifyQueue* queue = nullptr;
  CLoggingReaderServices* readerServices = nullptr;  // the flight computer with the logger after it
  CLoggerRecordSink* trafficRecords = nullptr;       // the logger's traffic records
  CDeviceManager* devices = nullptr;
};

// The start-up steps that register hooks, in start-up order.
enum class HookStep {
  kSettingsStore,  // the application settings store is open
  kWindowClasses,  // window classes and the soft-key bars
  kPlatform,       // platform services, units
  kSettings,       // symbol set, profile archive, settings objects
  kWorkerThreads,  // the notification queue and the flight computer, before the Reader starts
};

// Registers the hooks of the step, each said as "hook NAME: registered (...)".
void RegisterHooks(HookStep step, const SStartupObjects& objects);
// Undoes every registration, the last first.
void UnregisterHooks();
// "hook NAME: waiting for ...; meanwhile ..." for each waiting hook.
void SayWaitingHooks();
// The whole table on the standard output, one hook a line:
// "registered NAME", "waiting NAME" or "not-startup NAME", then a tab and the text.
void PrintHookTable();
