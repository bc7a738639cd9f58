#pragma once
// The readers of the binary images: the whole image is read, decoded and
// only then added to the container, so a file cut short or changed while
// being read adds nothing.
#include <cstdint>

class CStrm;
class CWpContainerBase;

// Each: false when the stream does not hold the image's exact bytes. The
// count is left as it is.
bool ReadDa4(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
bool ReadAtt12000(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
bool ReadAtt12300(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
bool ReadAtt12400(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
