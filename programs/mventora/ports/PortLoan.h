#pragma once
// The GPS input's port lent for as long as one transfer or the terminal runs:
// the recorder or instrument on that line is often the receiver itself. The
// Reader closes the port and gives no "No GPS data!" meanwhile; the loan's end
// (the transfer done, failed or cancelled) opens it again. UI thread.
class CReaderThread;

class CPortLoan {
 public:
  // Lends the port when the running input reads one; else nothing.
  CPortLoan();
  ~CPortLoan();
  CPortLoan(const CPortLoan&) = delete;
  CPortLoan& operator=(const CPortLoan&) = delete;

  // Whether the port was lent (the input is a port).
  bool Lent() const { return m_reader != nullptr; }

 private:
  CReaderThread* m_reader = nullptr;
};

// The running Reader when its input is a port, else null.
CReaderThread* PortReader();
