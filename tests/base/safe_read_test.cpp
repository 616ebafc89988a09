// The one reader of the user's files: what it tells apart and that it
// never waits on or reads something that is not a regular file.
#include "klvr/safe_read.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "klvr/types.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;

class SafeRead : public testing::Test {
 protected:
  const test_files::scratch_dir scratch{"base"};
  const std::string root = scratch.dir();
};

const std::vector<u8> k_bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST_F(SafeRead, RegularFilesAreReadUpToTheLimit) {
  const std::string path = root + "/f.bin";
  test_files::write_file(path, k_bytes);
  // A link among the folders on the way is followed (a save folder that
  // is itself a link works as any other).
  fs::create_directory_symlink(root, root + "/here");
  test_files::write_file(root + "/empty.bin", {});
  struct row {
    const char* name;
    std::string path;
    size_t limit;
    u64 size;
    std::vector<u8> bytes;
  } rows[] = {
      {"whole", path, 100, 10, k_bytes},
      {"exactly the limit", path, 10, 10, k_bytes},
      {"longer than the limit", path, 4, 10, {1, 2, 3, 4}},
      {"in a folder reached through a link", root + "/here/f.bin", 100, 10, k_bytes},
      {"empty", root + "/empty.bin", 100, 0, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const user_file f = read_user_file(r.path, r.limit);
    ASSERT_EQ(f.state, user_file_state::read) << f.reason;
    EXPECT_EQ(f.size, r.size);
    EXPECT_EQ(f.bytes, r.bytes);
    EXPECT_EQ(f.reason, "");
  }
}

// Nothing there is "missing"; anything there that is not a regular file
// it can read is "unreadable", with the reason, and is never read or
// waited on (a named pipe without a writer would block an ordinary open
// for ever). A symbolic link at the name is never followed, whatever it
// leads to: a write would rename a new file over the link.
TEST_F(SafeRead, MissingAndUnreadableAreToldApart) {
  const std::string fifo = root + "/pipe", dir = root + "/dir", loop = root + "/loop",
                    dangling = root + "/dangling", sock = root + "/sock", under_file = root + "/plain/inside";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(dir);
  fs::create_symlink(loop, loop);
  fs::create_symlink(root + "/nothing", dangling);
  test_files::write_file(root + "/plain", k_bytes);
  const std::string to_file = root + "/to-plain", to_pipe = root + "/to-pipe", to_dir = root + "/to-dir";
  fs::create_symlink(root + "/plain", to_file);
  fs::create_symlink(fifo, to_pipe);
  fs::create_symlink(dir, to_dir);
  const std::string link_reason = "a symbolic link, not a regular file";
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  struct row {
    const char* name;
    std::string path;
    user_file_state state;
    std::string reason;
  } rows[] = {
      {"nothing there", root + "/none", user_file_state::missing, ""},
      {"a link to a regular file", to_file, user_file_state::unreadable, link_reason},
      {"a link to nothing", dangling, user_file_state::unreadable, link_reason},
      {"a link to a named pipe", to_pipe, user_file_state::unreadable, link_reason},
      {"a link to a folder", to_dir, user_file_state::unreadable, link_reason},
      {"a named pipe", fifo, user_file_state::unreadable, "a named pipe, not a regular file"},
      {"a folder", dir, user_file_state::unreadable, "a folder, not a regular file"},
      {"a character device", "/dev/null", user_file_state::unreadable,
       "a character device, not a regular file"},
      {"a socket", sock, user_file_state::unreadable, std::strerror(ENXIO)},
      {"a link to itself", loop, user_file_state::unreadable, link_reason},
      {"a path through a link to itself", loop + "/inside", user_file_state::unreadable,
       std::strerror(ELOOP)},
      {"a path through a file", under_file, user_file_state::unreadable, std::strerror(ENOTDIR)},
      {"no path", "", user_file_state::unreadable, "no path"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const user_file f = read_user_file(r.path, 100);
    EXPECT_EQ(f.state, r.state);
    EXPECT_EQ(f.reason, r.reason);
    EXPECT_TRUE(f.bytes.empty());
  }
  close(s);
}

// The hold of a file that cannot be read: said once, only that path is
// refused, and only until a read finds something else there (a file of another save
// folder is written as usual meanwhile).
TEST_F(SafeRead, AHoldRefusesOnlyItsPathAndEndsWithTheNextRead) {
  const std::string held = root + "/held", other = root + "/other";
  fs::create_directory(held);
  user_file_hold hold("test file");
  test_output::stdout_capture printed;
  EXPECT_EQ(hold.read(held, 8, "using nothing").state, user_file_state::unreadable);
  // Found so again (at a later boot), it is held on without a second line.
  EXPECT_EQ(hold.read(held, 8, "using nothing").state, user_file_state::unreadable);
  EXPECT_FALSE(hold.allow_write(held));
  EXPECT_TRUE(hold.allow_write(other));
  EXPECT_EQ(
      printed.take(),
      "WARNING: the test file \"" + held +
          "\" cannot be read (a folder, not a regular file): using nothing; it is not written over in this "
          "run\n"
          "ERROR: the test file \"" +
          held + "\" is not written: it could not be read (a folder, not a regular file)\n");

  struct row {
    const char* name;
    void (*make)(const std::string& path);
  } rows[] = {
      {"a regular file", [](const std::string& p) { test_files::write_file(p, k_bytes); }},
      {"nothing", [](const std::string&) {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(hold.read(held, 8, "using nothing").state, user_file_state::unreadable);
    fs::remove_all(held);
    r.make(held);
    test_output::stdout_capture quiet;
    hold.read(held, 8, "using nothing");
    EXPECT_FALSE(hold.holds(held));
    EXPECT_TRUE(hold.allow_write(held));
    EXPECT_EQ(quiet.take(), "");
    fs::remove_all(held);
    fs::create_directory(held);
  }
}

// A file a write may not replace though it reads well (read-only): held
// by the write that meets it, with one line; the later reads of the run
// (every boot reads) hold on while it may still not be written, and the
// held file is neither written nor removed, even once its mode would let
// them, until a read finds it writable.
TEST_F(SafeRead, AReadOnlyFileIsHeldByTheWriteThatMeetsItUntilAReadFindsItWritable) {
  const std::string path = root + "/read-only";
  test_files::write_file(path, k_bytes);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  user_file_hold hold("test file");
  test_output::stdout_capture printed;
  EXPECT_EQ(hold.read(path, 100, "using nothing").state, user_file_state::read);
  EXPECT_FALSE(hold.holds(path));
  EXPECT_FALSE(hold.write(path, "new", 3));
  EXPECT_EQ(hold.read(path, 100, "using nothing").bytes, k_bytes);
  EXPECT_TRUE(hold.holds(path));
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  std::string reason;
  bool held = false;
  EXPECT_FALSE(hold.remove(path, &reason, &held));
  EXPECT_TRUE(held);
  EXPECT_FALSE(hold.write(path, "new", 3));
  EXPECT_EQ(test_files::read_file(path), k_bytes);
  EXPECT_EQ(
      printed.take(),
      "WARNING: the test file \"" + path +
          "\" cannot be written (a read-only file, mode 0444): the change is kept in memory only; it is "
          "not written over in this run\n"
          "ERROR: the test file \"" +
          path + "\" is not written: it could not be written (a read-only file, mode 0444)\n");

  test_output::stdout_capture quiet;
  EXPECT_EQ(hold.read(path, 100, "using nothing").state, user_file_state::read);
  EXPECT_FALSE(hold.holds(path));
  EXPECT_TRUE(hold.write(path, "new", 3));
  EXPECT_TRUE(hold.remove(path, &reason, &held));
  EXPECT_FALSE(held);
  EXPECT_EQ(quiet.take(), "");
}

// A file its user may not read (mode 000). The tests run as root, whom
// the mode does not stop: a child process that has given up root reads.
TEST_F(SafeRead, AFileWithoutReadPermissionIsUnreadable) {
  const std::string path = root + "/locked.bin";
  test_files::write_file(path, k_bytes);
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  ASSERT_EQ(chmod(root.c_str(), 0755), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const user_file f = read_user_file(path, 100);
    _exit(f.state == user_file_state::unreadable && f.reason == std::strerror(EACCES) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
