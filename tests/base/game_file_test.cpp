// The opener of the game data's files: a regular file opens, nothing there
// is silent, and anything else there gives one line and is never waited on.
#include "klvr/game_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "klvr/types.h"
#include "support/files.h"
#include "support/pipe_watchdog.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;

class GameFile : public testing::Test {
 protected:
  void SetUp() override { reset_game_file_reports(); }
  const test_files::scratch_dir scratch{"base"};
  const std::string root = scratch.dir();
};

const std::vector<u8> k_game_bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

std::vector<u8> read_game_file(std::FILE* f) {
  std::vector<u8> out;
  u8 buf[64];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
  return out;
}

TEST_F(GameFile, ARegularFileOpensAtItsStart) {
  const std::string path = root + "/f.bin", link = root + "/link.bin", empty = root + "/empty.bin";
  test_files::write_file(path, k_game_bytes);
  test_files::write_file(empty, {});
  fs::create_symlink(path, link);
  struct row {
    const char* name;
    std::string path;
    std::vector<u8> bytes;
  } rows[] = {
      {"a file", path, k_game_bytes},
      {"through a symbolic link", link, k_game_bytes},
      {"empty", empty, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test_output::stdout_capture printed;
    std::FILE* f = open_game_file(r.path);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_game_file(f), r.bytes);
    std::fclose(f);
    EXPECT_EQ(game_file_size(r.path), static_cast<i64>(r.bytes.size()));
    EXPECT_TRUE(game_file_exists(r.path));
    EXPECT_EQ(printed.take(), "");
  }
}

// Nothing there gives null and no line (each reader says what a missing
// file means to it); anything else there gives null and one line naming
// it, the first time the run asks for it, from the opener or from the
// size query; a later ask of either says nothing. A named pipe without a
// writer is not waited on.
TEST_F(GameFile, AnythingButARegularFileIsReportedOnceAndTakenAsMissing) {
  const std::string pipe = "a named pipe, not a regular file";
  const std::string device = "a character device, not a regular file";
  struct row {
    const char* name;
    std::string file;         // in the folder; "" for no path
    std::string open_reason;  // "" when nothing is printed
    std::string size_reason;
  } rows[] = {
      {"nothing there", "none", "", ""},
      {"a link to nothing", "dangling", "", ""},
      {"no path", "", "", ""},
      {"a named pipe", "pipe", pipe, pipe},
      {"a link to a named pipe", "to-pipe", pipe, pipe},
      {"a folder", "dir", "a folder, not a regular file", "a folder, not a regular file"},
      {"a link to a character device", "null", device, device},
      // The open of a socket fails; the size query sees what it is.
      {"a socket", "sock", std::strerror(ENXIO), "a socket, not a regular file"},
      {"a link to itself", "loop", std::strerror(ELOOP), std::strerror(ELOOP)},
  };
  auto line = [](const std::string& path, const std::string& reason) {
    return reason.empty() ? std::string()
                          : "WARNING: the game file \"" + path + "\" cannot be read (" + reason +
                                "); it is taken as missing\n";
  };
  // The same files in two folders: asked first by the opener in one and
  // by the size query in the other.
  for (const bool open_first : {true, false}) {
    SCOPED_TRACE(open_first ? "opened first" : "sized first");
    const std::string dir = root + (open_first ? "/opened" : "/sized");
    fs::create_directory(dir);
    const std::string fifo = dir + "/pipe", sock = dir + "/sock";
    ASSERT_TRUE(test_files::pipe_watchdog::make_pipe(fifo));
    fs::create_directory(dir + "/dir");
    fs::create_symlink(dir + "/loop", dir + "/loop");
    fs::create_symlink(dir + "/nothing", dir + "/dangling");
    fs::create_symlink(fifo, dir + "/to-pipe");
    fs::create_symlink("/dev/null", dir + "/null");
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    test_files::pipe_watchdog guard(fifo);
    for (const row& r : rows) {
      SCOPED_TRACE(r.name);
      const std::string path = r.file.empty() ? std::string() : dir + "/" + r.file;
      auto open = [&] {
        std::FILE* f = open_game_file(path);
        EXPECT_EQ(f, nullptr);
        if (f) std::fclose(f);
      };
      auto size = [&] { EXPECT_EQ(game_file_size(path), -1); };
      test_output::stdout_capture first;
      open_first ? open() : size();
      EXPECT_EQ(first.take(), line(path, open_first ? r.open_reason : r.size_reason));
      test_output::stdout_capture later;
      open();
      size();
      open();
      EXPECT_EQ(later.take(), "") << "said again";
      test_output::stdout_capture quiet;
      EXPECT_FALSE(game_file_exists(path));
      EXPECT_EQ(quiet.take(), "");
    }
    EXPECT_FALSE(guard.fired()) << "an open waited on the named pipe";
    close(s);
  }
}

}  // namespace
