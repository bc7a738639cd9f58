#pragma once
// The declaration the wizard sends: the pilot's data of the settings and the
// one task of the declaration pages as declaration text, the declaration file
// read back into that task, and the task made ready for sending.
#include <string>

class CNamedTask;
struct CWizardSettings;

// The text in the form the driver libraries read (keys "OZ", "TSK", "NAME",
// "START", pilot lines and the task's C records).
std::wstring BuildWizardDeclaration(const CWizardSettings& settings, CNamedTask& task);
// The declared task of an IGC-style file (its header dropped); false when
// the file cannot be read, the task then as the reader left it.
bool ReadDeclarationFile(const std::wstring& path, CNamedTask& task);
// The same over text in memory; the pilot lines come back in the out texts.
struct SDeclaredPilot {
  std::wstring pilot, competitionId, gliderType, gliderId;
};
void ReadDeclarationText(const std::string& text, CNamedTask& task, SDeclaredPilot& pilot);
// The start is never an assigned area; a finish within 100 m of the start is
// put onto it.
void NormaliseDeclaredTask(CNamedTask& task);
