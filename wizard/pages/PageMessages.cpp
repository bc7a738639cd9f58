/*
 * Puts errors and questions to the pilot in message boxes. EnsureFolder builds on AskYesNo and
 * creates a folder only after a yes.
 */
#include "wizard/pages/PageMessages.h"

#include "core/io/FileSystem.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/dialog/message_box.h"

void ShowDeviceError(int code) {
  // The translated text is itself the format string, so each translation has to keep its one %d
  // for the code.
  AfxMessageBox(FormattedText(TranslatedText(45563, L"An error has occured, when communicating with device. External code (%d)").c_str(), code),
                plat::MB_OK | plat::MB_ICONERROR);
}

bool AskYesNo(const std::wstring& text) { return AfxMessageBox(text, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES; }

bool EnsureFolder(const std::wstring& path) {
  const uint32_t attributes = plat::GetFileAttributes(path);
  // A plain file of that name does not pass, so the pilot is asked in that case as well.
  if (attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) return true;
  if (!AskYesNo(TranslatedText(45510, L"Folder does not exist. Do you want to create it?"))) return false;
  if (CreateFolderPath(path)) return true;
  AfxMessageBox(TranslatedText(45511, L"Cannot create folder!"), plat::MB_OK | plat::MB_ICONERROR);
  return false;
}
