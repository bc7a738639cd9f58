#pragma once
// The exported interface of a driver library, as functions over one device and
// its settings store: the exports of each library forward here. Texts cross as
// 8-bit code page 1252; answers go into the caller's buffer by the two buffer
// rules (text answers 0/250, data answers 0/-6).
#include <string>

class CCommDevice;
class CSettingsStore;

namespace drv {

int Version(CCommDevice& device, CSettingsStore* store, char* buf, int size, int* needed);
int GetStringCaps(CCommDevice& device, char* buf, int size, int* needed);
int Info(CCommDevice& device, char* buf, int size, int* needed);
int Open(CCommDevice& device, CSettingsStore* store, const char* request, int length);
int ReadFlightList(CCommDevice& device, char* buf, int size, int* needed);
int ReadFlight(CCommDevice& device, char* buf, int size, int* needed);
int ReadWaypoints(CCommDevice& device, char* buf, int size, int* needed);
int ReadRoutes(CCommDevice& device, char* buf, int size, int* needed);
int WriteWaypoints(CCommDevice& device, const char* text, int length);
int WriteRoutes(CCommDevice& device, const char* text, int length);
int ReadDecl(CCommDevice& device, char* buf, int size, int* needed);
int WriteDecl(CCommDevice& device, const char* text, int length);

// The buffer rules, shared by the answers.
int PutTextAnswer(const std::string& text, char* buf, int size, int* needed);
int PutDataAnswer(const std::string& text, char* buf, int size, int* needed);

// Texts between the 8-bit boundary and the library's wide texts.
std::wstring Widen(const char* text, int length);
std::string Narrow(const std::wstring& text);

}  // namespace drv
