/*
 * Adapts device files to the callbacks the zip library works with. Open allocates a ZipFile, which
 * the library hands back to the other callbacks as the stream until Close deletes it. A window
 * makes the file appear to end early: Read stops there and Seek counts its end from there. A
 * failed transfer sets a flag that stays set, so Error and Close still report it later.
 */
#include "core/io/ZipFileIo.h"

#include <algorithm>
#include <new>

#include "platform/os/fs/file.h"

namespace {

struct ZipFile {
  plat::File file;
  uint64_t window = 0;  // 0: no window
  bool writing = false;
  bool failed = false;
};

uint64_t End(ZipFile& zf) { return zf.window ? zf.window : uint64_t(std::max<int64_t>(zf.file.GetSize(), 0)); }

voidpf ZCALLBACK Open(voidpf, const void* request, int mode) {
  const auto* what = static_cast<const CZipFileRequest*>(request);
  if (!what) return nullptr;
  auto* zf = new (std::nothrow) ZipFile();
  if (!zf) return nullptr;
  uint32_t access = plat::GENERIC_READ, share = plat::FILE_SHARE_READ, disposition = plat::OPEN_EXISTING;
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    access |= plat::GENERIC_WRITE;
    // A file being written is shared with nobody; readers allow other readers.
    share = 0;
    if (mode & ZLIB_FILEFUNC_MODE_CREATE) disposition = plat::CREATE_ALWAYS;
    zf->writing = true;
  }
  zf->window = what->windowSize;
  if (zf->file.Open(what->path, access, share, disposition) != 0) {
    delete zf;
    return nullptr;
  }
  return zf;
}

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* zf = static_cast<ZipFile*>(stream);
  if (zf->window) {
    const int64_t at = zf->file.Seek(0, plat::FILE_CURRENT);
    if (at < 0 || uint64_t(at) >= zf->window) return 0;
    // With a window of 1000 and the position at 900, a request for 400 bytes is cut to 100.
    size = uLong(std::min<uint64_t>(size, zf->window - uint64_t(at)));
  }
  uint32_t count = 0;
  if (zf->file.Read(buffer, uint32_t(size), &count) != 0) zf->failed = true;
  return count;
}

uLong ZCALLBACK Write(voidpf, voidpf stream, const void* buffer, uLong size) {
  auto* zf = static_cast<ZipFile*>(stream);
  uint32_t count = 0;
  // A short write counts as failed even when the file reports success, for instance with 80 of 100
  // bytes written.
  if (zf->file.Write(buffer, uint32_t(size), &count) != 0 || count != size) zf->failed = true;
  return count;
}

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
  const int64_t at = static_cast<ZipFile*>(stream)->file.Seek(0, plat::FILE_CURRENT);
  return at < 0 ? ZPOS64_T(-1) : ZPOS64_T(at);
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* zf = static_cast<ZipFile*>(stream);
  int64_t at = -1;
  if (origin == ZLIB_FILEFUNC_SEEK_SET) at = zf->file.Seek(int64_t(offset), plat::FILE_BEGIN);
  else if (origin == ZLIB_FILEFUNC_SEEK_CUR) at = zf->file.Seek(int64_t(offset), plat::FILE_CURRENT);
  else if (origin == ZLIB_FILEFUNC_SEEK_END) at = zf->file.Seek(int64_t(End(*zf) + offset), plat::FILE_BEGIN);
  return at < 0 ? -1 : 0;
}

// A written archive reaches the disk before it counts as closed.
int ZCALLBACK Close(voidpf, voidpf stream) {
  auto* zf = static_cast<ZipFile*>(stream);
  // Flushing applies to writers alone. An earlier failure also gives -1 here, which zipClose
  // passes on and ZipCloseWrite turns into false.
  const bool ok = !zf->failed && (!zf->writing || zf->file.Flush() == 0);
  delete zf;
  return ok ? 0 : -1;
}

int ZCALLBACK Error(voidpf, voidpf stream) { return static_cast<ZipFile*>(stream)->failed ? 1 : 0; }

}  // namespace

void FillZipFileIo(zlib_filefunc64_def& functions) {
  functions.zopen64_file = Open;
  functions.zread_file = Read;
  functions.zwrite_file = Write;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  functions.opaque = nullptr;
}
