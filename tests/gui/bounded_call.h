// Runs test code in a child process under a time limit, so that a call that
// never returns fails its test instead of stalling the run, and a call that
// dies (a signal, a sanitizer report) fails it with what was running then.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace gui_test {

// Far beyond what any call of the library takes, even instrumented on a
// loaded machine; only a call that never ends reaches it.
constexpr unsigned kCallLimitSeconds = 10;

// The child's side: lines go to the parent as they are written, so they
// survive the child's death; rearm() starts the time limit afresh.
class ChildOut {
 public:
  explicit ChildOut(int fd, unsigned limit) : fd_(fd), limit_(limit) {}
  void line(const std::string& s) {
    std::string l = s + "\n";
    for (size_t at = 0; at < l.size();) {
      ssize_t n = write(fd_, l.data() + at, l.size() - at);
      if (n <= 0) return;
      at += (size_t)n;
    }
  }
  void rearm() { alarm(limit_); }

 private:
  int fd_;
  unsigned limit_;
};

struct ChildResult {
  std::vector<std::string> lines;
  bool finished = false;  // exited with status 0
  std::string fault;      // what ended it otherwise
};

namespace detail {
inline ChildResult finish_child(pid_t pid, const std::string& text, unsigned limit) {
  ChildResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    r.lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    r.finished = true;
  } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    r.fault = "did not return within " + std::to_string(limit) + " s";
  } else if (WIFSIGNALED(status)) {
    r.fault = std::string("killed by signal ") + strsignal(WTERMSIG(status));
  } else {
    r.fault = "exited with status " + std::to_string(WEXITSTATUS(status)) + " (a sanitizer report?)";
  }
  return r;
}
}  // namespace detail

inline ChildResult run_in_child(const std::function<void(ChildOut&)>& body,
                                unsigned limit = kCallLimitSeconds) {
  ChildResult r;
  int fds[2];
  if (pipe(fds) != 0) {
    r.fault = "no pipe";
    return r;
  }
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    r.fault = "no fork";
    return r;
  }
  if (pid == 0) {
    close(fds[0]);
    signal(SIGALRM, SIG_DFL);
    ChildOut out(fds[1], limit);
    out.rearm();
    body(out);
    alarm(0);
    fflush(nullptr);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, (size_t)n);
  }
  close(fds[0]);
  return detail::finish_child(pid, text, limit);
}

// Jobs 0..count-1, each in a child of its own as run_in_child runs one, at
// most `parallel` children at a time (each job's limit and its processor
// time are its own, so they do not meet). The results come in job order.
inline std::vector<ChildResult> run_in_children(size_t count, unsigned parallel,
                                                const std::function<void(size_t, ChildOut&)>& body,
                                                unsigned limit = kCallLimitSeconds) {
  struct Running {
    pid_t pid;
    int fd;
    size_t job;
    std::string text;
  };
  std::vector<ChildResult> results(count);
  std::vector<Running> running;
  size_t next = 0;
  if (parallel < 1) parallel = 1;
  while (next < count || !running.empty()) {
    while (next < count && running.size() < parallel) {
      int fds[2];
      if (pipe(fds) != 0) {
        results[next++].fault = "no pipe";
        continue;
      }
      fflush(nullptr);
      pid_t pid = fork();
      if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        results[next++].fault = "no fork";
        continue;
      }
      if (pid == 0) {
        close(fds[0]);
        for (const Running& r : running) close(r.fd);
        signal(SIGALRM, SIG_DFL);
        ChildOut out(fds[1], limit);
        out.rearm();
        body(next, out);
        alarm(0);
        fflush(nullptr);
        _exit(0);
      }
      close(fds[1]);
      running.push_back({pid, fds[0], next++, std::string()});
    }
    std::vector<pollfd> pfds;
    for (const Running& r : running) pfds.push_back({r.fd, POLLIN, 0});
    if (poll(pfds.data(), pfds.size(), -1) < 0) continue;
    for (size_t i = running.size(); i-- > 0;) {
      if (!(pfds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = read(running[i].fd, buf, sizeof buf);
      if (n > 0) {
        running[i].text.append(buf, (size_t)n);
        continue;
      }
      close(running[i].fd);
      results[running[i].job] = detail::finish_child(running[i].pid, running[i].text, limit);
      running.erase(running.begin() + (long)i);
    }
  }
  return results;
}

// Two at a time: the machines the tests run on have two cores at least.
constexpr unsigned kParallelChildren = 2;

// One call in a child: its result text, or what went wrong.
inline std::string bounded(const std::function<std::string()>& fn) {
  ChildResult r = run_in_child([&](ChildOut& out) { out.line(fn()); });
  if (!r.finished) return "FAULT: " + r.fault;
  return r.lines.empty() ? std::string() : r.lines[0];
}

}  // namespace gui_test
