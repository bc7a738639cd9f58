#pragma once
// Packages: zip archives dropped into the program folder and unpacked at
// start-up (the language catalogues, resources for the hardware).
#include <string>

class CConverterBase;

// An open archive of the zip library.
using ZipHandle = void*;

// Zip entry errors beside the zip library's own negative codes.
enum : int { kZipWriteError = -1, kZipFolderError = -104 };

// Without extract, deletes the zip from the program folder. With it, unpacks
// every entry into target (null: the program folder), deletes the files of
// subfolder matching pattern (both optional) and, once every entry is in
// place, the zip. True when the package was installed.
bool InstallZipPackage(bool extract, const std::wstring& zipName, const wchar_t* subfolder,
                       const wchar_t* pattern, const wchar_t* target);

// Unpacks the zip's current entry below targetFolder (with its trailing '\').
// A name that would leave the folder is logged and skipped (0). An existing
// file is only replaced once the new one is complete; one that is in use is
// moved aside to "<name>.old" first.
int ExtractZipEntry(const std::wstring& targetFolder, CConverterBase& converter, ZipHandle zip);
// Writes the current entry's data to a new file. 0 or an error.
int WriteZipEntryToFile(ZipHandle zip, const std::wstring& path);
// Creation and write time of the file from a local date (month from 0).
bool SetFileTimeFromDos(const std::wstring& path, int second, int minute, int hour, int day, int month,
                        int year);
// False for names with a ".." part, a leading separator or a drive.
bool IsSafeEntryName(const std::wstring& name);

// The packages of a start: the language package always (cleaning up the
// language libraries of older versions), and of the two resource packages the
// one of the device family, the other deleted.
void InstallStartupPackages(bool newerDeviceFamily);
