#pragma once
// A named pipe put where the code under test opens a file, and a guard
// against an open that waits for the pipe's writer (as a plain fopen does):
// such an open would hang the test for ever. While the guard lives, an
// alarm after `seconds` (and every second after it) opens the pipe for
// writing and closes it at once, which ends a waiting open (its reads see
// the end of the file), and marks the guard fired, so that the test fails
// rather than hangs. The alarm's signal interrupts a blocked call of the
// thread it lands on as well. One guard at a time.
//
//   test_files::pipe_watchdog guard(pipe_path);
//   load_something();
//   EXPECT_FALSE(guard.fired()) << "the open waited on the pipe";
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace test_files {

class pipe_watchdog {
 public:
  explicit pipe_watchdog(const std::string& fifo, unsigned seconds = 10) {
    if (fifo.size() >= sizeof path_) throw std::runtime_error("pipe path too long: " + fifo);
    std::memcpy(path_, fifo.c_str(), fifo.size() + 1);
    fired_ = 0;
    struct sigaction sa {};
    sa.sa_handler = on_alarm;  // no SA_RESTART: a waiting open is not restarted
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &saved_);
    alarm(seconds);
  }
  ~pipe_watchdog() {
    alarm(0);
    sigaction(SIGALRM, &saved_, nullptr);
  }
  pipe_watchdog(const pipe_watchdog&) = delete;
  pipe_watchdog& operator=(const pipe_watchdog&) = delete;

  bool fired() const { return fired_ != 0; }

  // Makes a named pipe at path, with the folders on the way; false when it
  // cannot be made.
  static bool make_pipe(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i)
      if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
    return ::mkfifo(path.c_str(), 0644) == 0;
  }

 private:
  static void on_alarm(int) {
    fired_ = 1;
    const int fd = ::open(path_, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    alarm(1);
  }

  static inline char path_[4096];
  static inline volatile sig_atomic_t fired_ = 0;
  struct sigaction saved_ {};
};

}  // namespace test_files
