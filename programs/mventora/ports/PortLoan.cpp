/*
 * Borrows the running Reader's port for a CPortLoan's lifetime; the Reader is remembered only if
 * LendPort succeeds, so the destructor returns only what was lent.
 */
#include "programs/mventora/ports/PortLoan.h"

#include "input/reader/ReaderThread.h"
#include "programs/mventora/application/VtxApp.h"

CReaderThread* PortReader() {
  auto* reader = dynamic_cast<CReaderThread*>(GetApp().GetWorker(CVtxApp::Worker::kReader));
  return reader && reader->GetSourceMode() == reader::kPort ? reader : nullptr;
}

CPortLoan::CPortLoan() {
  CReaderThread* reader = PortReader();
  if (reader && reader->LendPort()) m_reader = reader;
}

CPortLoan::~CPortLoan() {
  if (m_reader) m_reader->TakePortBack();
}
