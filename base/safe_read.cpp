/*
 * Reads a user file into memory and keeps one held path that must not be written. A read that
 * finds a file unreadable holds its path, and allow_write refuses that path while it is held. The
 * hold has one slot, so holding another path replaces the first.
 */
#include "klvr/safe_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "klvr/log.h"
#include "klvr/safe_write.h"
#include "regular_file.h"

namespace {

user_file unreadable(std::string reason) {
  user_file f;
  f.state = user_file_state::unreadable;
  f.reason = std::move(reason);
  return f;
}

}  // namespace

user_file read_user_file(const std::string& path, size_t limit) {
  if (path.empty()) return unreadable("no path");
  regular_open file = open_regular_file(path, final_link::refuse);
  if (file.state == regular_open_state::missing) return user_file{};
  if (file.state == regular_open_state::refused) return unreadable(std::move(file.reason));
  const int fd = file.fd;

  user_file f;
  f.state = user_file_state::read;
  f.size = file.size;
  f.mode = file.mode;
  // The limit cuts the bytes but not f.size, so a caller can tell a cut read: a 10-byte file with
  // a limit of 4 gives 4 bytes and size 10.
  const size_t want = static_cast<size_t>(std::min<u64>(f.size, limit));
  f.bytes.resize(want);
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd, f.bytes.data() + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since close may change errno.
      const int e = errno;
      ::close(fd);
      return unreadable(std::strerror(e));
    }
    // want is at most the size taken at the open, so an early end means the file shrank meanwhile.
    if (n == 0) {
      ::close(fd);
      return unreadable("the file ended before its size while it was read");
    }
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return f;
}

// failed is kept as a pointer, so its text must outlive the hold; read also compares it with
// "written".
void user_file_hold::hold(const std::string& path, const std::string& reason, const char* failed) {
  held_ = true;
  path_ = path;
  reason_ = reason;
  failed_ = failed;
}

user_file user_file_hold::read(const std::string& path, size_t limit, const char* outcome) {
  user_file f = read_user_file(path, limit);
  if (f.state != user_file_state::unreadable) {
    // A file a write could not replace is read as it is, and held on
    // while a write still could not.
    if (f.state == user_file_state::read && holds(path) && std::strcmp(failed_, "written") == 0) {
      std::string why = safe_write_refusal(path);
      if (!why.empty()) {
        reason_ = std::move(why);
        return f;
      }
    }
    // Reached for a missing file too: nothing is left there to keep from being written over.
    held_ = false;
    path_.clear();
    reason_.clear();
    return f;
  }
  // Said once: the later boots of the run find it as the first one did.
  if (holds(path)) return f;
  hold(path, f.reason, "read");
  log_warning("the %s \"%s\" cannot be read (%s): %s; it is not written over in this run", what_,
              path.c_str(), f.reason.c_str(), outcome);
  return f;
}

bool user_file_hold::allow_write(const std::string& path) const {
  if (!holds(path)) return true;
  log_error_once_per(what_, "the %s \"%s\" is not written: it could not be %s (%s)", what_, path.c_str(),
                     failed_, reason_.c_str());
  return false;
}
