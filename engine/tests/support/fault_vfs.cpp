/*
 * Puts a SQLite VFS in front of the default one, so that each write, truncate, sync and delete can
 * be refused before it reaches the real file system. The constructor registers the layer, vfsOpen
 * wraps each file that opens, and the file methods forward to the wrapped file. Changes first pass
 * through FaultVfs::allow, and a refusal becomes a SQLite I/O error; reads and locks go straight
 * on. The FaultVfs must outlive every connection using it, because SQLite and the open files hold
 * raw pointers to it.
 */
#include "fault_vfs.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace storefault {
namespace {

constexpr const char* kName = "storefault";

// Our file, with the real file's state right behind it in the same allocation.
struct ShimFile {
  // Must stay the first member: SQLite passes a sqlite3_file*, and shim() casts that same address
  // back to ShimFile.
  sqlite3_file base;
  sqlite3_file* real;
  const FaultVfs* layer;
  // Held by pointer because SQLite supplies raw memory and runs no constructors or destructors on
  // it; vfsOpen allocates the string and shimClose deletes it.
  std::string* path;
};

ShimFile* shim(sqlite3_file* file) {
  return reinterpret_cast<ShimFile*>(file);
}
sqlite3_file* real(sqlite3_file* file) {
  return shim(file)->real;
}
const sqlite3_io_methods& realMethods(sqlite3_file* file) {
  return *real(file)->pMethods;
}

// Describes one change and returns the layer's verdict. The bytes are copied, so the record does
// not depend on SQLite's buffer; a null pointer leaves them empty. For a truncate, offset carries
// the new size.
bool allow(sqlite3_file* file, FileChange::Kind kind, std::int64_t offset = 0,
           const void* bytes = nullptr, int size = 0) {
  FileChange change{kind, *shim(file)->path, offset, {}};
  if (bytes != nullptr)
    change.bytes.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
  return shim(file)->layer->allow(change);
}

int shimClose(sqlite3_file* file) {
  const int rc = realMethods(file).xClose(real(file));
  // Freed even when the real close reports an error. The ShimFile itself is SQLite's memory and is
  // not freed here.
  delete shim(file)->path;
  return rc;
}
int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return realMethods(file).xRead(real(file), buffer, amount, offset);
}
int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (!allow(file, FileChange::Kind::kWrite, offset, buffer, amount))
    return SQLITE_IOERR_WRITE;
  return realMethods(file).xWrite(real(file), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (!allow(file, FileChange::Kind::kTruncate, size))
    return SQLITE_IOERR_TRUNCATE;
  return realMethods(file).xTruncate(real(file), size);
}
int shimSync(sqlite3_file* file, int flags) {
  // The layer is asked even when real syncs are off, so it still sees where each sync falls among
  // the writes. With them off, an allowed sync reports success without calling the real file.
  if (!allow(file, FileChange::Kind::kSync))
    return SQLITE_IOERR_FSYNC;
  return shim(file)->layer->realSyncs() ? realMethods(file).xSync(real(file), flags) : SQLITE_OK;
}
int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
  return realMethods(file).xFileSize(real(file), size);
}
int shimLock(sqlite3_file* file, int level) {
  return realMethods(file).xLock(real(file), level);
}
int shimUnlock(sqlite3_file* file, int level) {
  return realMethods(file).xUnlock(real(file), level);
}
int shimCheckReservedLock(sqlite3_file* file, int* out) {
  return realMethods(file).xCheckReservedLock(real(file), out);
}
int shimFileControl(sqlite3_file* file, int op, void* arg) {
  return realMethods(file).xFileControl(real(file), op, arg);
}
int shimSectorSize(sqlite3_file* file) {
  return realMethods(file).xSectorSize(real(file));
}
int shimDeviceCharacteristics(sqlite3_file* file) {
  return realMethods(file).xDeviceCharacteristics(real(file));
}
// The WAL index lives in shared memory, rebuilt from the WAL after a crash: passed straight on.
int shimShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  return realMethods(file).xShmMap(real(file), page, size, extend, out);
}
int shimShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return realMethods(file).xShmLock(real(file), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* file) {
  realMethods(file).xShmBarrier(real(file));
}
int shimShmUnmap(sqlite3_file* file, int deleteFlag) {
  return realMethods(file).xShmUnmap(real(file), deleteFlag);
}
// No memory-mapped reads: every page goes through xRead, and every change through xWrite.
int shimFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // A null pointer with SQLITE_OK means that no mapping is available, and SQLite then falls back
  // to xRead.
  return SQLITE_OK;
}
int shimUnfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// One constant table serves all open files. Entries are matched by position, so their order must
// follow sqlite3_io_methods; version 3 announces the shared-memory and fetch entries.
const sqlite3_io_methods kMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

FaultVfs* layerOf(sqlite3_vfs* vfs) {
  return static_cast<FaultVfs*>(vfs->pAppData);
}

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  FaultVfs* layer = layerOf(vfs);
  ShimFile* ours = shim(file);
  ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
  ours->layer = layer;
  ours->path = nullptr;
  // SQLite calls xClose whenever pMethods is set, even after a failed open. It stays null until
  // the path exists, so an early return leaves SQLite nothing to close.
  ours->base.pMethods = nullptr;
  const int rc = layer->real()->xOpen(layer->real(), name, ours->real, flags, outFlags);
  // The test is on pMethods rather than rc, since a failed open may still leave a file that needs
  // closing. Such a file is wrapped too, and its close arrives through shimClose.
  if (ours->real->pMethods == nullptr)
    return rc;  // Nothing to close.
  // SQLite passes a null name for temporary files, which are recorded with an empty path.
  ours->path = new (std::nothrow) std::string(name != nullptr ? name : "");
  if (ours->path == nullptr) {
    // The real file is open but SQLite sees a null pMethods and will not close it, so it has to be
    // closed here.
    ours->real->pMethods->xClose(ours->real);
    return SQLITE_NOMEM;
  }
  ours->base.pMethods = &kMethods;
  return rc;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  FaultVfs* layer = layerOf(vfs);
  if (!layer->allow({FileChange::Kind::kDelete, name, 0, {}}))
    return SQLITE_IOERR_DELETE;
  return layer->real()->xDelete(layer->real(), name, syncDir);
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  // The real VFS is passed as the first argument, not this one, because its methods read their own
  // data from it.
  return layerOf(vfs)->real()->xAccess(layerOf(vfs)->real(), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return layerOf(vfs)->real()->xFullPathname(layerOf(vfs)->real(), name, size, out);
}
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
  return layerOf(vfs)->real()->xRandomness(layerOf(vfs)->real(), size, out);
}
int vfsSleep(sqlite3_vfs* vfs, int micros) {
  return layerOf(vfs)->real()->xSleep(layerOf(vfs)->real(), micros);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) {
  return layerOf(vfs)->real()->xCurrentTime(layerOf(vfs)->real(), out);
}
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return layerOf(vfs)->real()->xGetLastError(layerOf(vfs)->real(), size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return layerOf(vfs)->real()->xCurrentTimeInt64(layerOf(vfs)->real(), out);
}

}  // namespace

FaultVfs::FaultVfs(Observer observer, bool realSyncs)
    : observer_(std::move(observer)), realSyncs_(realSyncs), real_(sqlite3_vfs_find(nullptr)) {
  // Version 2 is the first with xCurrentTimeInt64, which vfsCurrentTimeInt64 calls without a
  // check.
  if (real_ == nullptr || real_->iVersion < 2)
    throw std::runtime_error("no default SQLite file system to stand on");
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes per file: the ShimFile, then the real VFS's own state, which
  // would run past the end if its size were left out.
  vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = kName;
  vfs_.pAppData = this;
  vfs_.xOpen = vfsOpen;
  vfs_.xDelete = vfsDelete;
  vfs_.xAccess = vfsAccess;
  vfs_.xFullPathname = vfsFullPathname;
  vfs_.xDlOpen = nullptr;
  vfs_.xRandomness = vfsRandomness;
  vfs_.xSleep = vfsSleep;
  vfs_.xCurrentTime = vfsCurrentTime;
  vfs_.xGetLastError = vfsGetLastError;
  vfs_.xCurrentTimeInt64 = vfsCurrentTimeInt64;
  // The 1 makes this layer the default, so connections that name no VFS use it. real_ had to be
  // looked up before this point, or the lookup would return the layer itself and its calls would
  // recurse.
  if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK)
    throw std::runtime_error("cannot install the fault layer under SQLite");
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&vfs_);
}

}  // namespace storefault
