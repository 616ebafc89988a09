#pragma once
// The desktop executable run from the tests: klvr started with its
// arguments and environment, what it printed read back, an X server of
// its own for the runs on a real display, the fixture's assets linked into
// a run's data folder, and a temporary folder per test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "klvr/types.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace klvr_process {

namespace fs = std::filesystem;

struct run_result {
  int status = -1;  // exit status, -1 when it did not exit
  std::string out;  // stdout and stderr (stdout alone when they were apart)
  std::string err;  // stderr, when it was kept apart
};

// klvr started and not yet waited for: its process and its log file.
struct klvr_child {
  pid_t pid = 0;  // 0 when it could not be started
  std::string log;
  std::string err_log;  // stderr's file when it is kept apart
};

// Starts klvr with the arguments given on SDL's video driver `video` (and
// the dummy audio), HOME in dir, and more_env besides; stdout and stderr
// go to dir/klvr.log, or with stderr_apart stderr to dir/klvr.err.
inline klvr_child start_klvr(const std::vector<std::string>& args, const std::string& video,
                             const fs::path& dir, const std::vector<std::string>& more_env = {},
                             bool stderr_apart = false) {
  const std::string exe = std::string(KLVR_BINARY_DIR) + "/desktop/klvr";
  // Under the sanitizer build, leaks of the system libraries are not ours.
  std::vector<std::string> env_text = {
      "SDL_VIDEODRIVER=" + video, "SDL_AUDIODRIVER=dummy", "KLVR_LANGUAGE=en", "HOME=" + dir.string(),
      "LSAN_OPTIONS=suppressions=" KLVR_SOURCE_DIR "/tests/desktop/lsan.supp"};
  env_text.insert(env_text.end(), more_env.begin(), more_env.end());
  std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  klvr_child child;
  child.log = (dir / "klvr.log").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, child.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (stderr_apart) {
    child.err_log = (dir / "klvr.err").string();
    posix_spawn_file_actions_addopen(&fa, 2, child.err_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else {
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
  }
  if (posix_spawn(&child.pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) child.pid = 0;
  posix_spawn_file_actions_destroy(&fa);
  return child;
}

// Waits for a started klvr to end; its exit status and what it printed.
inline run_result wait_klvr(const klvr_child& child) {
  run_result r;
  if (child.pid > 0) {
    int st = 0;
    waitpid(child.pid, &st, 0);
    if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  }
  r.out = test_files::read_text(child.log);
  if (!child.err_log.empty()) r.err = test_files::read_text(child.err_log);
  return r;
}

// Runs klvr as start_klvr starts it, to its end.
inline run_result run_klvr(const std::vector<std::string>& args, const std::string& video,
                           const fs::path& dir, const std::vector<std::string>& more_env = {},
                           bool stderr_apart = false) {
  return wait_klvr(start_klvr(args, video, dir, more_env, stderr_apart));
}

// An X server of its own (Xvfb) with one screen of the given size, for as
// long as the object lives; display is empty when none could be started.
struct x_server {
  x_server(i32 w, i32 h) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (!started) {
      pid = 0;
      close(fds[0]);
      return;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~x_server() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  x_server(const x_server&) = delete;
  x_server& operator=(const x_server&) = delete;
  pid_t pid = 0;
  std::string display;
};

// The last line of what a run printed.
inline std::string last_line(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

// The picture at shot against tests/golden/NAME within the tolerance of a
// run's screenshot.
inline void expect_golden(const fs::path& shot, const std::string& name) {
  golden::expect_file_matches(shot.string(), name, golden::k_screenshot);
}

// The fixture's assets linked file by file into this run's data folder,
// without the file skip (relative to the assets) when one is given, and
// with the file that chooses the fixture game's scene when scene is not 0:
// "scene.bin" of scene bytes.
inline void link_assets(const fs::path& data, u32 scene, const fs::path& skip = {}) {
  fs::remove_all(data / "assets");
  const fs::path assets = fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets";
  fs::create_directories(data / "assets");
  for (const auto& e : fs::recursive_directory_iterator(assets)) {
    const fs::path rel = fs::relative(e.path(), assets);
    if (e.is_directory())
      fs::create_directories(data / "assets" / rel);
    else if (rel != skip)
      fs::create_symlink(e.path(), data / "assets" / rel);
  }
  if (scene) std::ofstream(data / "assets" / "scene.bin", std::ios::binary) << std::string(scene, '\0');
}

// A temporary folder per test, removed after it: root, and in it the data
// folder with an empty save folder.
class run_folder : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(data / "snapshots"); }
  const test_files::scratch_dir scratch{"run"};
  const fs::path root = scratch.dir(), data = root / "data";
};

}  // namespace klvr_process
