/*
 * Checks whether a settings store file can be an SQLite database and moves an unreadable one out
 * of the way under a numbered name. The checks come in two strengths: one looks only at the kind
 * of file, the other also opens it and reads its first bytes. Problems with the content come back
 * as text, empty when there is none, while failures to reach or read the file are thrown. The move
 * takes the SQLite sidecar files along and syncs the directory last.
 */
#include "store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::store_file {

namespace fs = std::filesystem;

namespace {

const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode))
    return "a folder";
  if (S_ISFIFO(mode))
    return "a named pipe";
  if (S_ISSOCK(mode))
    return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "a device";
  return "not a regular file";
}

// Closes a file descriptor when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// rename() that fails with EEXIST instead of replacing an existing target.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  // EINVAL and ENOSYS mean that the filesystem or kernel lacks this flag, so the plain rename
  // below takes over. With other errors errno is left for the caller to read.
  if (errno != EINVAL && errno != ENOSYS)
    return -1;
#endif
  if (pathExists(to)) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
}

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// += appends without a separator, where /= would start a new path component.
fs::path withSuffix(fs::path path, const std::string& suffix) {
  path += suffix;
  return path;
}

}  // namespace

std::string quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

// Expects a name already known to exist: stat() follows links, so ENOENT is then taken to mean a
// link whose target is missing.
void requireRegularFile(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    // Kept at once, since building the message may change errno.
    const int error = errno;
    if (error == ENOENT)
      throw std::runtime_error(quoted(file) + " is a link to a file that is not there");
    throw std::runtime_error("cannot look at " + quoted(file) + ": " + std::strerror(error));
  }
  if (!S_ISREG(info.st_mode))
    throw std::runtime_error(quoted(file) + " is " + kindOfFile(info.st_mode) + ", not a file");
}

std::string headerProblem(const fs::path& file) {
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a named pipe.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    throw std::runtime_error(quoted(file) + " cannot be read: " + std::strerror(errno));
  }
  // Asks the open descriptor, not the path, so the answer is about the very file that is read
  // below.
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
    throw std::runtime_error(quoted(file) + " is " + kindOfFile(info.st_mode) + ", not a file");
  char header[16] = {};
  const ssize_t got = ::pread(fd.get(), header, sizeof header, 0);
  if (got < 0)
    throw std::runtime_error(quoted(file) + " cannot be read: " + std::strerror(errno));
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size == 0) {
    std::error_code error;
    const std::uintmax_t walSize = fs::file_size(fs::path(file.string() + "-wal"), error);
    // An error, such as no log being there, counts as no log.
    if (!error && walSize > 0)
      return "an empty file beside a non-empty write-ahead log";
    return {};  // A new, empty database.
  }
  // Every SQLite database is at least one page, of 512 bytes or more.
  if (size < 512)
    return "too short to be a database: " + std::to_string(size) + " bytes";
  // The comparison covers 16 bytes: the 15 characters and the literal's closing zero, which is
  // part of the SQLite header.
  if (got != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
    return "not an SQLite database";
  }
  return {};
}

void syncDirectory(const fs::path& directory) {
  // A bare file name has an empty parent path, which stands for the current directory. Failures
  // are ignored here.
  const FileDescriptor fd(
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY));
  if (fd.get() >= 0)
    ::fsync(fd.get());
}

// Does not follow links, so a dangling link still counts as an existing name.
bool pathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// If "a.db.unreadable-1" is taken, "a.db" becomes "a.db.unreadable-2" and "a.db-wal" becomes
// "a.db.unreadable-2-wal". If a sidecar cannot be moved this throws with the main file already
// moved.
fs::path moveAside(const fs::path& file) {
  for (int n = 1; n < 100000; ++n) {
    fs::path target = withSuffix(file, ".unreadable-" + std::to_string(n));
    bool taken = pathExists(target);
    // One taken sidecar name rules out the number, so the moved files keep matching names.
    for (const char* sidecar : kSidecars)
      taken = taken || pathExists(withSuffix(target, sidecar));
    if (taken)
      continue;
    if (renameNoReplace(file, target) != 0) {
      // The name was taken after the check above; try the next number.
      if (errno == EEXIST)
        continue;
      throw std::runtime_error("settings store: " + quoted(file) +
                               " is not a readable store and could not be moved aside to " +
                               quoted(target) + ": " + std::strerror(errno));
    }
    // A stale WAL left beside the fresh store would be replayed into it: it goes too.
    for (const char* sidecar : kSidecars) {
      const fs::path from = withSuffix(file, sidecar);
      if (!pathExists(from))
        continue;
      const fs::path to = withSuffix(target, sidecar);
      if (renameNoReplace(from, to) != 0) {
        throw std::runtime_error("settings store: moved the unreadable " + quoted(file) + " to " +
                                 quoted(target) + " but could not move " + quoted(from) + " to " +
                                 quoted(to) + ": " + std::strerror(errno));
      }
    }
    syncDirectory(file.parent_path());
    return target;
  }
  throw std::runtime_error("settings store: " + quoted(file) +
                           " is not a readable store and no free name was found to move it to");
}

}  // namespace engine::store_file
