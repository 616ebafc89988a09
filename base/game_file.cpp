#include "klvr/game_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_set>

#include "klvr/log.h"
#include "regular_file.h"

namespace {

// A file is said once per run: the readers open the same file again (each
// sprite of an atlas picture, each boot's field map, each play of a menu
// sound), from the main thread and the sound and movie threads alike. What
// is kept of a file said is its name's hash, and at most k_said_kept of
// them (the guest names files): past that, the line's repeat count alone
// folds it.
constexpr size_t k_said_kept = 4096;
std::mutex g_refused_lock;
std::unordered_set<size_t> g_said_paths;

void refuse(const std::string& path, const std::string& reason) {
  {
    std::lock_guard<std::mutex> guard(g_refused_lock);
    const size_t key = std::hash<std::string>{}(path);
    if (g_said_paths.contains(key)) return;
    if (g_said_paths.size() < k_said_kept) g_said_paths.insert(key);
  }
  log_warning_once("the game file %s cannot be read (%s); it is taken as missing", log_quoted(path).c_str(),
                   reason.c_str());
}

}  // namespace

void reset_game_file_reports() {
  std::lock_guard<std::mutex> guard(g_refused_lock);
  g_said_paths.clear();
}

std::FILE* open_game_file(const std::string& path) {
  if (path.empty()) return nullptr;
  regular_open file = open_regular_file(path);
  if (file.state == regular_open_state::refused) refuse(path, file.reason);
  if (file.state != regular_open_state::opened) return nullptr;
  std::FILE* f = ::fdopen(file.fd, "rb");
  if (!f) {
    refuse(path, std::strerror(errno));
    ::close(file.fd);
  }
  return f;
}

i64 game_file_size(const std::string& path) {
  if (path.empty()) return -1;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) refuse(path, std::strerror(errno));
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    refuse(path, not_regular_reason(st.st_mode));
    return -1;
  }
  return static_cast<i64>(st.st_size);
}

bool game_file_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
