/*
 * Runs the file dialog modally and assigns the chosen file to path only when DoModal returns 1.
 */
#include "wizard/app/FilePick.h"

#include "config/shared/ChoiceTexts.h"
#include "dialogs/app/files/FileOpenDlg.h"

bool PickWizardFile(CWnd* parent, std::wstring& path, const SWizardFilePick& pick) {
  CFileOpenDlg dialog(parent, path, FormatFileFilter(pick.typeId, pick.typeName, true, pick.format), pick.extension, false,
                      pick.save);
  if (dialog.DoModal() != 1) return false;
  path = dialog.GetPathName();
  return true;
}
