#include "klvr/safe_write.h"

#include "klvr/log.h"
#include "klvr/safe_read.h"
#include "klvr/safe_write_seam.h"
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// What a test does at the name before the rename (none in the program).
safe_write_act g_act_before_rename = nullptr;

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

// What is to be done to the file at the name.
enum class change { write, removal };

// Why what the look at path found may not be replaced by a write (or taken
// by a removal), or "" when it may: anything but a regular file, and a
// regular file the user has made read-only (its owner's write bit clear:
// root may write it all the same, where the user's own write would fail).
// A write also refuses a file the running user may not write, which a
// plain write could not have opened; a removal, as a plain one, needs only
// the folder.
std::string refusal(const std::string& path, const struct stat& st, change c) {
  if (!S_ISREG(st.st_mode)) return not_regular_reason(st.st_mode);
  const char* kind = nullptr;
  if ((st.st_mode & S_IWUSR) == 0)
    kind = "a read-only file";
  else if (c == change::write && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM))
    kind = "a file this user may not write";
  if (!kind) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%s, mode %04o", kind, static_cast<unsigned>(st.st_mode & 07777));
  return text;
}

// safe_write_file; a new file at path gets new_mode where it is given, else
// what a plain open gives it (0666 less the umask).
bool write_file(const std::string& path, const void* data, size_t size, std::string* reason, bool* refused,
                const mode_t* new_mode) {
  if (refused) *refused = false;
  const auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  const auto refuse = [&](const std::string& why) {
    if (refused) *refused = true;
    return fail(why);
  };
  if (path.empty()) return fail("no path");
  if (size > 0 && !data) return fail("no data");
  // What stands at the name: what a write may not replace is left at once
  // (nothing is written for it); a file it replaces gives the new one its
  // permission bits.
  struct stat st {};
  bool set_mode = new_mode != nullptr;
  mode_t mode = new_mode ? *new_mode & 0777 : 0666;
  if (::lstat(path.c_str(), &st) == 0) {
    const std::string why = refusal(path, st, change::write);
    if (!why.empty()) return refuse(why);
    set_mode = true;
    mode = st.st_mode & 0777;
  }
  const std::string tmp = safe_write_temp_path(path);
  // The temporary file is always made new: whatever stands at its name (a
  // file an unfinished write left, a link, a named pipe that would block
  // the open) is removed first, and the open neither follows a link nor
  // takes an existing file. A folder there is not ours to remove.
  if (::lstat(tmp.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR));
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail(std::strerror(errno));
  }
  // Made with no more permission than it ends with (the umask may take
  // some, which fchmod gives back), so that a private file's data is never
  // open to others while it is written.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return fail(std::strerror(errno));
  int error = 0;
  if (set_mode && ::fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && (!write_all(fd, static_cast<const unsigned char*>(data), size) || ::fsync(fd) != 0))
    error = errno;
  if (error == 0 && g_act_before_rename) g_act_before_rename(path);
  // The name must still hold what a write may replace, or nothing: a
  // link, a pipe, a folder or a read-only file put there since is not
  // replaced. Looked at last, right before the rename, so that what the
  // rename replaces is what was looked at unless it changes in between.
  if (error == 0 && ::lstat(path.c_str(), &st) == 0) {
    const std::string why = refusal(path, st, change::write);
    if (!why.empty()) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return refuse(why);
    }
    // A file there since the first look, or with other bits now: the new
    // file takes its bits.
    const mode_t now = st.st_mode & 0777;
    if ((!set_mode || now != mode) && (::fchmod(fd, now) != 0 || ::fsync(fd) != 0)) error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tmp.c_str());
    return fail(std::strerror(error));
  }
  sync_folder(path);
  return true;
}

}  // namespace

void set_safe_write_act_before_rename(safe_write_act act) { g_act_before_rename = act; }

std::string safe_write_temp_path(const std::string& path) { return path + ".tmp"; }

std::string safe_write_refusal(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return refusal(path, st, change::write);
}

bool safe_write_file(const std::string& path, const void* data, size_t size, std::string* reason,
                     bool* refused) {
  return write_file(path, data, size, reason, refused, nullptr);
}

bool safe_remove_file(const std::string& path, std::string* reason, bool* refused) {
  if (refused) *refused = false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  if (const std::string why = refusal(path, st, change::removal); !why.empty()) {
    if (refused) *refused = true;
    if (reason) *reason = why;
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

bool safe_move_aside(const std::string& path, const std::string& aside, std::string* reason) {
  const auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
  if (const std::string why = refusal(path, st, change::removal); !why.empty()) return fail(why);
  // A link, not a rename: a name that has come into being at aside since
  // it was found free is never replaced.
  if (::link(path.c_str(), aside.c_str()) != 0) {
    if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EOPNOTSUPP)
      return fail(std::strerror(errno));
    if (std::rename(path.c_str(), aside.c_str()) != 0) return fail(std::strerror(errno));
    sync_folder(path);
    return true;
  }
  if (::unlink(path.c_str()) != 0) {
    const int e = errno;
    ::unlink(aside.c_str());
    return fail(std::strerror(e));
  }
  sync_folder(path);
  return true;
}

namespace {
// The line of a user file whose name holds what a write may not replace.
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
  bool refused = false;
  if (safe_write_file(path, data, size, &why, &refused)) return true;
  if (reason) *reason = why;
  if (!refused || !held) {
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
  // The held file is not removed either, as it is not written: it was
  // said when it was held.
  if (holds(path)) {
    *held = true;
    return false;
  }
  std::string why;
  bool refused = false;
  if (safe_remove_file(path, &why, &refused)) return true;
  if (reason) *reason = why;
  if (!refused) return false;
  // Held as a write holds what it may not replace.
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
    // The copy is as private as the file.
    const mode_t mode = static_cast<mode_t>(f.mode);
    return write_file(copy_path, f.bytes.data(), f.bytes.size(), reason, nullptr, &mode);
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
