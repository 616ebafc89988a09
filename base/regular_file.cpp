#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "a file of an unknown kind";
}

regular_open refused(std::string reason) {
  regular_open r;
  r.state = regular_open_state::refused;
  r.reason = std::move(reason);
  return r;
}

}  // namespace

std::string not_regular_reason(unsigned mode) {
  return std::string(kind_of(static_cast<mode_t>(mode))) + ", not a regular file";
}

regular_open open_regular_file(const std::string& path, final_link link) {
  const int no_follow = link == final_link::refuse ? O_NOFOLLOW : 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | no_follow);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) return regular_open{};
    // O_NOFOLLOW gives ELOOP for a link at the name itself (whatever it
    // points to, or nothing); a loop among the folders on the way keeps
    // the system's text.
    struct stat st;
    if (e == ELOOP && no_follow && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return refused(not_regular_reason(st.st_mode));
    return refused(std::strerror(e));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return refused(std::strerror(e));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refused(not_regular_reason(st.st_mode));
  }
  // Reads of a regular file block as they always do.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  regular_open r;
  r.state = regular_open_state::opened;
  r.fd = fd;
  r.size = static_cast<u64>(st.st_size);
  r.mode = static_cast<unsigned>(st.st_mode & 0777);
  return r;
}
