#pragma once
// The device root: one host folder under which the whole handheld file system
// lives ("\My Documents", "\SDMMC", "\TMP", the program folder ...). Chosen by
// "--root DIR", else the MVENTORA_ROOT environment variable, else a folder under
// the user's data directory.
#include <string>

namespace plat {

// Takes "--root DIR" or "--root=DIR" out of the arguments (argc shrinks) and
// makes that folder, or the environment's or the default one, the device root.
// 0 on success, a negative file-system error when the folder cannot be made.
int InitDeviceRoot(int& argc, char** argv);

// Makes hostDir (created when missing) the device root. 0 or a negative error.
int SetDeviceRoot(const std::string& hostDir);
// After a failed InitDeviceRoot or SetDeviceRoot: the folder and why ("DIR: Not a directory").
std::string DeviceRootProblem();

// The folder that becomes the device root without "--root": $MVENTORA_ROOT,
// else the default under the user's data directory. Nothing is made.
std::string DefaultDeviceRootFolder();

// The resolved host folder of the device root, without a trailing '/'. Sets up
// the default root on first use when none was chosen.
std::string GetDeviceRoot();

// The handheld path of the running program ("\Program Files\mVentora\<exe>").
// Programs that share the folder with another one set their own file name.
std::wstring GetProgramFile();
void SetProgramFile(const std::wstring& devicePath);

}  // namespace plat
