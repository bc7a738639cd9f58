/*
 * Opens a view over the whole stream and moves it to the offset, asking for all the remaining
 * bytes; the view stays in the result because data comes from it.
 */
#include "render/picture/StreamBytes.h"

#include "core/io/StrmPtr.h"
#include "core/io/StrmUtil.h"

bool ViewStream(const wchar_t* name, CStrm* stream, uint32_t offset, StreamBytes* bytes) {
  const uint32_t total = GetStreamSize(stream);
  if (!stream || total == 0 || offset >= total || total > INT32_MAX) return false;
  bytes->view = CreateStrmPtr(name, stream, 1, static_cast<int32_t>(total), 0);
  if (!bytes->view) return false;
  bytes->size = total - offset;
  bytes->data = bytes->view->MovePtr(STRM_BEGIN, static_cast<int32_t>(offset), bytes->size);
  return bytes->data != nullptr;
}
