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
// it, from the opener and from the size query alike, and a named pipe
// without a writer is not waited on.
TEST_F(GameFile, AnythingButARegularFileIsReportedOnceAndTakenAsMissing) {
  const std::string fifo = root + "/pipe", dir = root + "/dir", loop = root + "/loop",
                    dangling = root + "/dangling", sock = root + "/sock";
  ASSERT_TRUE(test_files::pipe_watchdog::make_pipe(fifo));
  fs::create_directory(dir);
  fs::create_symlink(loop, loop);
  fs::create_symlink(root + "/nothing", dangling);
  fs::create_symlink(fifo, root + "/to-pipe");
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::string pipe = "a named pipe, not a regular file";
  struct row {
    const char* name;
    std::string path;
    std::string open_reason;  // "" when nothing is printed
    std::string size_reason;
  } rows[] = {
      {"nothing there", root + "/none", "", ""},
      {"a link to nothing", dangling, "", ""},
      {"no path", "", "", ""},
      {"a named pipe", fifo, pipe, pipe},
      {"a link to a named pipe", root + "/to-pipe", pipe, pipe},
      {"a folder", dir, "a folder, not a regular file", "a folder, not a regular file"},
      {"a character device", "/dev/null", "a character device, not a regular file",
       "a character device, not a regular file"},
      // The open of a socket fails; the size query sees what it is.
      {"a socket", sock, std::strerror(ENXIO), "a socket, not a regular file"},
      {"a link to itself", loop, std::strerror(ELOOP), std::strerror(ELOOP)},
  };
  auto line = [](const std::string& path, const std::string& reason) {
    return reason.empty() ? std::string()
                          : "WARNING: the game file \"" + path + "\" cannot be read (" + reason +
                                "); it is taken as missing\n";
  };
  test_files::pipe_watchdog guard(fifo);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test_output::stdout_capture printed;
    std::FILE* f = open_game_file(r.path);
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
    EXPECT_EQ(printed.take(), line(r.path, r.open_reason));
    test_output::stdout_capture sized;
    EXPECT_EQ(game_file_size(r.path), -1);
    EXPECT_EQ(sized.take(), line(r.path, r.size_reason));
    test_output::stdout_capture quiet;
    EXPECT_FALSE(game_file_exists(r.path));
    EXPECT_EQ(quiet.take(), "");
  }
  EXPECT_FALSE(guard.fired()) << "an open waited on the named pipe";
  close(s);
}

}  // namespace
