#include "klvr/safe_write.h"

#include "klvr/log.h"
#include "klvr/safe_read.h"
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool write_all(int fd, const unsigned char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced (some
// file systems refuse) does not undo the write.
void sync_folder(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string safe_write_temp_path(const std::string& path) { return path + ".tmp"; }

bool safe_write_file(const std::string& path, const void* data, size_t size, std::string* reason,
                     bool* not_regular) {
  if (not_regular) *not_regular = false;
  const auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  if (path.empty()) return fail("no path");
  if (size > 0 && !data) return fail("no data");
  const std::string tmp = safe_write_temp_path(path);
  // The temporary file is always made new: whatever stands at its name (a
  // file an unfinished write left, a link, a named pipe that would block
  // the open) is removed first, and the open neither follows a link nor
  // takes an existing file. A folder there is not ours to remove.
  struct stat st {};
  if (::lstat(tmp.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR));
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail(std::strerror(errno));
  }
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  int error = 0;
  if (!write_all(fd, static_cast<const unsigned char*>(data), size) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // The name must still hold what a read of it takes (a regular file) or
  // nothing: a link, a pipe or a folder put there since is not replaced.
  // Looked at last, right before the rename, so that what the rename
  // replaces is what was looked at unless it changes in between.
  if (error == 0 && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    ::unlink(tmp.c_str());
    if (not_regular) *not_regular = true;
    return fail(not_regular_reason(st.st_mode));
  }
  if (error == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tmp.c_str());
    return fail(std::strerror(error));
  }
  sync_folder(path);
  return true;
}

bool safe_remove_file(const std::string& path, std::string* reason, bool* not_regular) {
  if (not_regular) *not_regular = false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    if (not_regular) *not_regular = true;
    if (reason) *reason = not_regular_reason(st.st_mode);
    return false;
  }
  // unlink, never remove(): a folder put here since the look is not
  // removed either.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  sync_folder(path);
  return true;
}

namespace {
// The line of a user file whose name no longer holds a regular file.
void say_held(const char* what, const std::string& path, const std::string& reason) {
  log_warning(
      "the %s \"%s\" cannot be written (%s): the change is kept in memory only; it is not written over "
      "in this run",
      what, path.c_str(), reason.c_str());
}
}  // namespace

bool write_user_file(const char* what, const std::string& path, const void* data, size_t size, bool* held,
                     std::string* reason) {
  if (held) *held = false;
  std::string why;
  bool not_regular = false;
  if (safe_write_file(path, data, size, &why, &not_regular)) return true;
  if (reason) *reason = why;
  if (!not_regular || !held) {
    log_error_once_per(what, "the %s \"%s\" could not be written: %s", what, path.c_str(), why.c_str());
    return false;
  }
  *held = true;
  say_held(what, path, why);
  return false;
}

bool user_file_hold::write(const std::string& path, const void* data, size_t size) {
  if (!allow_write(path)) return false;
  bool held = false;
  std::string reason;
  if (write_user_file(what_, path, data, size, &held, &reason)) return true;
  // Held as the start-up holds a file it cannot read.
  if (held) hold(path, reason, "written");
  return false;
}

bool user_file_hold::remove(const std::string& path, std::string* reason, bool* held) {
  *held = false;
  std::string why;
  bool not_regular = false;
  if (safe_remove_file(path, &why, &not_regular)) return true;
  if (reason) *reason = why;
  if (!not_regular) return false;
  // Held as a write holds a name that no longer holds a regular file.
  *held = true;
  say_held(what_, path, why);
  hold(path, why, "written");
  return false;
}

bool safe_copy_file(const std::string& path, const std::string& copy_path, size_t limit,
                    std::string* reason) {
  const user_file f = read_user_file(path, limit);
  std::string why;
  if (f.state == user_file_state::missing) {
    why = std::strerror(ENOENT);
  } else if (f.state == user_file_state::unreadable) {
    why = f.reason;
  } else if (f.size > limit) {
    why = "too large to copy";
  } else {
    return safe_write_file(copy_path, f.bytes.data(), f.bytes.size(), reason);
  }
  if (reason) *reason = why;
  return false;
}

bool safe_keep_copy(const std::string& path, const std::string& copy_path, size_t limit,
                    std::string* reason) {
  if (::link(path.c_str(), copy_path.c_str()) == 0) {
    sync_folder(copy_path);
    return true;
  }
  if (errno == EEXIST) {
    if (reason) *reason = std::strerror(EEXIST);
    return false;
  }
  return safe_copy_file(path, copy_path, limit, reason);
}
