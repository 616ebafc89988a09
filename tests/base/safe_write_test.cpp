// The one writer of the user's files.
#include "klvr/safe_write.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "klvr/safe_write_seam.h"
#include "klvr/types.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

// A folder of its own for each test: <tmp>/data/snapshots.
class SafeWrite : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(data + "/snapshots"); }
  static void write_file(const std::string& path, const std::vector<u8>& bytes) {
    test_files::write_file(path, bytes);
  }
  static std::vector<u8> read_file(const std::string& path) { return test_files::read_file(path); }

  const test_files::scratch_dir scratch{"base"};
  const std::string root = scratch.dir();
  const std::string data = root + "/data";
};

TEST_F(SafeWrite, ReplacesTheFileWhole) {
  const std::string path = data + "/snapshots/f.bin";
  write_file(path, std::vector<u8>(1000, 0x11));
  const std::vector<u8> next = {1, 2, 3};
  ASSERT_TRUE(safe_write_file(path, next.data(), next.size()));
  EXPECT_EQ(read_file(path), next);
  ASSERT_TRUE(safe_write_file(path, nullptr, 0));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  test_output::stdout_capture printed;
  EXPECT_TRUE(write_user_file("test file", path, next.data(), next.size()));
  EXPECT_EQ(printed.take(), "");
}

TEST_F(SafeWrite, FailureKeepsTheOldFileAndReports) {
  const std::string path = data + "/snapshots/f.bin";
  const std::vector<u8> old = {9, 8, 7, 6};
  const std::vector<u8> next(64, 0x55);
  struct row {
    const char* name;
    std::string target;
    void (*arrange)(const std::string& target);
    std::string reason;
  } rows[] = {
      {"temporary file cannot be made", path,
       [](const std::string& t) { std::filesystem::create_directory(t + ".tmp"); }, std::strerror(EISDIR)},
      {"target is a folder", data + "/snapshots/dir",
       [](const std::string& t) { std::filesystem::create_directories(t + "/inside"); },
       "a folder, not a regular file"},
      {"missing folder", data + "/missing/f.bin", [](const std::string&) {}, std::strerror(ENOENT)},
      {"empty path", "", [](const std::string&) {}, "no path"},
  };
  write_file(path, old);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    r.arrange(r.target);
    std::string reason;
    EXPECT_FALSE(safe_write_file(r.target, next.data(), next.size(), &reason));
    EXPECT_EQ(reason, r.reason);
    // The reporting form names the file and the reason in one line.
    test_output::stdout_capture printed;
    EXPECT_FALSE(write_user_file("test file", r.target, next.data(), next.size()));
    EXPECT_EQ(printed.take(),
              "ERROR: the test file \"" + r.target + "\" could not be written: " + r.reason + "\n");
  }
  EXPECT_EQ(read_file(path), old);
  EXPECT_TRUE(std::filesystem::is_directory(data + "/snapshots/dir/inside"));
  // A failed rename leaves no temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(data + "/snapshots/dir.tmp"));
  EXPECT_FALSE(std::filesystem::exists(data + "/missing"));
}

// Whatever stands at the temporary file's name is replaced, never opened:
// a named pipe would block the write for ever, a link would carry it
// to the link's target.
TEST_F(SafeWrite, WhatStandsAtTheTemporaryNameIsReplaced) {
  const std::string path = data + "/snapshots/f.bin", tmp = path + ".tmp";
  const std::string target = data + "/snapshots/elsewhere";
  const std::vector<u8> next(64, 0x55);
  struct row {
    const char* name;
    void (*arrange)(const std::string& tmp, const std::string& target);
  } rows[] = {
      {"a file an unfinished write left",
       [](const std::string& t, const std::string&) {
         write_file(t, {1, 2});
       }},
      {"a named pipe",
       [](const std::string& t, const std::string&) { ASSERT_EQ(mkfifo(t.c_str(), 0600), 0); }},
      {"a link", [](const std::string& t, const std::string& to) { std::filesystem::create_symlink(to, t); }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    write_file(target, {7});
    r.arrange(tmp, target);
    std::string reason;
    EXPECT_TRUE(safe_write_file(path, next.data(), next.size(), &reason)) << reason;
    EXPECT_EQ(read_file(path), next);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp)));
    EXPECT_EQ(read_file(target), std::vector<u8>{7});
  }
}

// What can stand at a user file's name: a regular file or nothing, which
// a write replaces and a removal takes, or something else, which both
// leave as it is (reason: what they say of it).
struct at_the_name {
  const char* name;
  void (*arrange)(const std::string& path, const std::string& target);
  std::string reason;  // empty: replaced or removed
};
const std::vector<at_the_name>& things_at_the_name() {
  static const std::vector<at_the_name> rows = {
      {"a regular file", [](const std::string& p, const std::string&) { test_files::write_file(p, {1}); },
       ""},
      {"nothing", [](const std::string&, const std::string&) {}, ""},
      {"a link to a file",
       [](const std::string& p, const std::string& t) { std::filesystem::create_symlink(t, p); },
       "a symbolic link, not a regular file"},
      {"a link to nothing",
       [](const std::string& p, const std::string& t) { std::filesystem::create_symlink(t + ".none", p); },
       "a symbolic link, not a regular file"},
      {"an empty folder",
       [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); },
       "a folder, not a regular file"},
      {"a named pipe",
       [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "a named pipe, not a regular file"},
      // Refused by its mode, which root's writes ignore.
      {"a read-only file",
       [](const std::string& p, const std::string&) {
         test_files::write_file(p, {1});
         ASSERT_EQ(chmod(p.c_str(), 0444), 0);
       },
       "a read-only file, mode 0444"},
  };
  return rows;
}

// What stands at the name when the write would replace it: a regular file
// or nothing is replaced; anything else (put there after the file was
// read) is left as it is and told apart from a failed write. A link
// replaced by the rename would leave the file it leads to without the
// write.
TEST_F(SafeWrite, OnlyARegularFileOrNothingIsReplaced) {
  const std::string path = data + "/snapshots/f.bin", target = data + "/elsewhere";
  const std::vector<u8> next(64, 0x55), old = {7};
  for (const at_the_name& r : things_at_the_name()) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(path);
    write_file(target, old);
    r.arrange(path, target);
    const auto before = std::filesystem::symlink_status(path).type();
    std::string reason;
    bool not_regular = r.reason.empty();
    EXPECT_EQ(safe_write_file(path, next.data(), next.size(), &reason, &not_regular), r.reason.empty());
    EXPECT_EQ(reason, r.reason);
    EXPECT_EQ(not_regular, !r.reason.empty());
    if (r.reason.empty()) {
      EXPECT_EQ(read_file(path), next);
    } else {
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
    }
    EXPECT_EQ(read_file(target), old);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
  }
}

// A removal takes a regular file only: anything else at the name (a link,
// whose target would lose its name without its file, a folder, a pipe) is
// left as it is and told apart from a failed removal.
TEST_F(SafeWrite, OnlyARegularFileIsRemoved) {
  const std::string path = data + "/snapshots/f.bin", target = data + "/elsewhere";
  const std::vector<u8> old = {7};
  for (const at_the_name& r : things_at_the_name()) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(path);
    write_file(target, old);
    r.arrange(path, target);
    const auto before = std::filesystem::symlink_status(path).type();
    std::string reason;
    bool not_regular = r.reason.empty();
    EXPECT_EQ(safe_remove_file(path, &reason, &not_regular), r.reason.empty());
    EXPECT_EQ(reason, r.reason);
    EXPECT_EQ(not_regular, !r.reason.empty());
    EXPECT_EQ(std::filesystem::symlink_status(path).type(),
              r.reason.empty() ? std::filesystem::file_type::not_found : before);
    EXPECT_EQ(read_file(target), old);
  }
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~mode_t{0};
}

// A write gives its file the permission bits a plain write would have
// left: those of the file it replaces (a private file stays private), or
// for a new file 0666 less the umask. A file its owner may not write
// (owner's write bit clear; root could write it all the same) is left
// with its bytes, as a plain write could not have opened it.
TEST_F(SafeWrite, AReplacedFileKeepsItsModeAndAReadOnlyOneIsLeft) {
  const std::string path = data + "/snapshots/f.bin";
  const std::vector<u8> old = {7, 7}, next = {1, 2, 3};
  const mode_t umask_before = ::umask(002);
  const struct row {
    mode_t mode;  // 0: no file there
    mode_t after;
    std::string reason;  // empty: replaced
  } rows[] = {
      {0, 0664, ""},
      {0600, 0600, ""},
      {0640, 0640, ""},
      {0666, 0666, ""},
      {0604, 0604, ""},
      {0444, 0444, "a read-only file, mode 0444"},
      {0464, 0464, "a read-only file, mode 0464"},
      {0400, 0400, "a read-only file, mode 0400"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::oct << r.mode);
    std::filesystem::remove(path);
    if (r.mode != 0) {
      write_file(path, old);
      ASSERT_EQ(chmod(path.c_str(), r.mode), 0);
    }
    std::string reason;
    bool refused = r.reason.empty();
    EXPECT_EQ(safe_write_file(path, next.data(), next.size(), &reason, &refused), r.reason.empty());
    EXPECT_EQ(reason, r.reason);
    EXPECT_EQ(refused, !r.reason.empty());
    EXPECT_EQ(read_file(path), r.reason.empty() ? next : old);
    EXPECT_EQ(mode_of(path), r.after);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
  }
  ::umask(umask_before);
}

// The file at a name as a test compares it before and after a write: what
// it is, and its bytes, mode and owner (a link: where it leads; a folder:
// what it holds).
std::string state_of(const std::string& path) {
  namespace fs = std::filesystem;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  std::string out = testing::PrintToString(st.st_mode & 07777) + " uid " + std::to_string(st.st_uid) + " ";
  if (S_ISLNK(st.st_mode)) return out + "link to " + fs::read_symlink(path).string();
  if (S_ISDIR(st.st_mode)) {
    out += "folder of";
    for (const auto& e : fs::directory_iterator(path)) out += " " + e.path().filename().string();
    return out;
  }
  return out + "file " + testing::PrintToString(test_files::read_file(path));
}

// Where the running user cannot make a row's file (it gives the reason),
// the row is said and left out.
void row_not_made(const char* row, const std::string& why) {
  std::printf("[  NOT MADE ] %s: %s\n", row, why.c_str());
  testing::Test::RecordProperty(std::string("not made: ") + row, why);
}

// Runs body in a child that has given up root for uid and gid 65534 (a
// user other than the owner of what root made) and returns its exit
// status: 0 when body returned "", else 1 (with body's text on standard
// error), 2 when the child could not be run or did not end by itself; -1
// when root cannot be given up here.
int as_another_user(const std::function<std::string()>& body) {
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    const std::string failed = body();
    if (!failed.empty()) std::fprintf(stderr, "in the child: %s\n", failed.c_str());
    _exit(failed.empty() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
  return WEXITSTATUS(status) == 3 ? -1 : WEXITSTATUS(status);
}

// Sets the immutable flag of the file at path (on = false clears it):
// what root cannot write through. False where it cannot be set.
bool set_immutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

// A file that a plain write of the running user could not open for
// writing is left as it is, with its reason: its own file made read-only
// (the owner's write bit clear, which also stops root, whose writes the
// mode does not); as root, a file root cannot write through (immutable);
// and another user's 0644 file, met by a child that has given up root, as
// a plain user cannot make another user's file. A removal, which needs
// only the folder, takes another user's file; its own read-only file is
// left, and the immutable one cannot be removed.
TEST_F(SafeWrite, AFileThisUserMayNotWriteIsLeft) {
  const std::string dir = data + "/snapshots", path = dir + "/f.bin";
  const std::vector<u8> old = {7, 7};
  const bool as_root = geteuid() == 0;
  struct row {
    const char* name;
    mode_t mode;
    std::string reason;
    bool removed;
    std::string removal_reason;  // when it is not removed
    enum { own, immutable, another_user } kind;
  } rows[] = {
      {"its own file, read-only", 0444, "a read-only file, mode 0444", false, "a read-only file, mode 0444",
       row::own},
      {"an immutable file", 0644, "a file this user may not write, mode 0644", false, std::strerror(EPERM),
       row::immutable},
      {"another user's file", 0644, "a file this user may not write, mode 0644", true, "", row::another_user},
  };
  // The write and the removal, and what they leave: "" when all is as the
  // row says.
  const auto write_and_remove = [&](const row& r) -> std::string {
    std::string reason;
    bool refused = false;
    if (safe_write_file(path, "new", 3, &reason, &refused)) return "written";
    if (!refused || reason != r.reason) return "refused " + std::to_string(refused) + ", " + reason;
    if (read_file(path) != old || std::filesystem::exists(path + ".tmp")) return "not left as it was";
    reason.clear();
    refused = true;
    const bool removed = safe_remove_file(path, &reason, &refused);
    if (removed != r.removed || refused != (!r.removed && r.kind == row::own) || reason != r.removal_reason)
      return "removal " + std::to_string(removed) + ", refused " + std::to_string(refused) + ", " + reason;
    return "";
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(path);
    write_file(path, old);
    ASSERT_EQ(chmod(path.c_str(), r.mode), 0);
    if (r.kind == row::own) {
      EXPECT_EQ(write_and_remove(r), "");
    } else if (!as_root) {
      row_not_made(r.name,
                   r.kind == row::immutable
                       ? "setting the immutable flag needs root (a plain user meets its own read-only file, "
                         "the row above)"
                       : "a plain user can neither make a file another user's nor run as another user");
      continue;
    } else if (r.kind == row::immutable) {
      if (!set_immutable(path, true)) {
        row_not_made(r.name, "the immutable flag cannot be set here: " + std::string(std::strerror(errno)));
        continue;
      }
      const std::string result = write_and_remove(r);
      EXPECT_TRUE(set_immutable(path, false));
      EXPECT_EQ(result, "");
    } else {
      ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
      for (const std::string& d : {root, data}) ASSERT_EQ(chmod(d.c_str(), 0755), 0);
      const int status = as_another_user([&] { return write_and_remove(r); });
      if (status == -1) {
        row_not_made(r.name, "root cannot be given up here");
        continue;
      }
      EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(std::filesystem::exists(path), !r.removed);
  }
}

// What is put at the name while a write runs, after its first look and
// before the rename, is looked at again right before the rename: a link,
// a folder, a read-only file or another user's file put there then is
// left as it is and held, with its reason in the held line; the new data
// stays in memory.
class SafeWriteBeforeRename : public SafeWrite {
 protected:
  void SetUp() override {
    SafeWrite::SetUp();
    set_safe_write_act_before_rename(+[](const std::string& p) {
      if (put) put(p);
    });
  }
  void TearDown() override {
    set_safe_write_act_before_rename(nullptr);
    put = nullptr;
  }
  // What the write's act puts at the name.
  static inline std::function<void(const std::string&)> put;
};

TEST_F(SafeWriteBeforeRename, WhatIsPutAtTheNameIsLeftAndHeld) {
  namespace fs = std::filesystem;
  const std::string dir = data + "/snapshots", path = dir + "/f.bin", target = data + "/elsewhere";
  const std::string theirs = data + "/theirs";  // another user's file, moved to the name
  const std::vector<u8> old = {7, 7}, next = {1, 2, 3};
  const bool as_root = geteuid() == 0;
  struct row {
    const char* name;
    std::function<void(const std::string& path)> put;
    std::string reason;
    bool another_user = false;  // the write by a child that has given up root
  } rows[] = {
      {"a link",
       [&](const std::string& p) {
         fs::remove(p);
         fs::create_symlink(target, p);
       },
       "a symbolic link, not a regular file"},
      {"a folder",
       [](const std::string& p) {
         fs::remove(p);
         fs::create_directory(p);
         test_files::write_file(p + "/inside", {5});
       },
       "a folder, not a regular file"},
      {"a read-only file",
       [](const std::string& p) {
         fs::remove(p);
         test_files::write_file(p, {4, 4});
         chmod(p.c_str(), 0444);
       },
       "a read-only file, mode 0444"},
      {"another user's file", [&](const std::string& p) { fs::rename(theirs, p); },
       "a file this user may not write, mode 0644", true},
  };
  // The write as the running user, and whether what the act put at the
  // name and the linked file are left as they were: "" when all is as
  // the row says.
  const auto write_over = [&](const row& r) -> std::string {
    fs::remove(path);
    test_files::write_file(path, old);
    std::string at_the_name;
    put = [&](const std::string& p) {
      r.put(p);
      at_the_name = state_of(p);
    };
    test_output::stdout_capture printed;
    bool held = false;
    std::string reason;
    const bool written = write_user_file("test file", path, next.data(), next.size(), &held, &reason);
    const std::string out = printed.take();
    put = nullptr;
    if (written || !held || reason != r.reason) return "written " + std::to_string(written) + ", " + reason;
    const std::string line = "WARNING: the test file \"" + path + "\" cannot be written (" + r.reason +
                             "): the change is kept in memory only; it is not written over in this run\n";
    if (out != line) return "printed " + out;
    if (at_the_name.empty() || state_of(path) != at_the_name)
      return "now " + state_of(path) + ", was " + at_the_name;
    if (read_file(target) != old) return "the linked file changed";
    if (fs::exists(fs::symlink_status(path + ".tmp"))) return "a temporary file left";
    return "";
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test_files::write_file(target, old);
    if (!r.another_user) {
      EXPECT_EQ(write_over(r), "");
    } else if (!as_root) {
      row_not_made(r.name, "a plain user can neither make a file another user's nor run as another user");
      continue;
    } else {
      // Made here, and given to another user than the child's.
      test_files::write_file(theirs, {6, 6});
      ASSERT_EQ(chmod(theirs.c_str(), 0644), 0);
      ASSERT_EQ(chown(theirs.c_str(), 1, 1), 0);
      fs::remove_all(path);
      ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
      ASSERT_EQ(chmod(data.c_str(), 0777), 0);
      ASSERT_EQ(chmod(root.c_str(), 0755), 0);
      const int status = as_another_user([&] { return write_over(r); });
      if (status == -1) {
        row_not_made(r.name, "root cannot be given up here");
        continue;
      }
      EXPECT_EQ(status, 0);
    }
    fs::remove_all(path);
  }
}

// A file at the name then gives the new file its mode: one put there
// since the first look found nothing, and one whose mode has changed
// since (a private file stays private).
TEST_F(SafeWriteBeforeRename, TheNewFileTakesTheModeTheFileHasThen) {
  namespace fs = std::filesystem;
  const std::string path = data + "/snapshots/f.bin";
  const std::vector<u8> next = {1, 2, 3};
  const mode_t umask_before = ::umask(002);
  const struct row {
    const char* name;
    mode_t first;  // 0: nothing at the first look
    mode_t then;
  } rows[] = {
      {"nothing, then a private file", 0, 0600},
      {"made private", 0644, 0600},
      {"made readable by its group", 0600, 0640},
      {"made writable by all", 0644, 0666},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove(path);
    if (r.first != 0) {
      write_file(path, {7});
      ASSERT_EQ(chmod(path.c_str(), r.first), 0);
    }
    put = [&](const std::string& p) {
      if (r.first == 0) write_file(p, {8});
      chmod(p.c_str(), r.then);
    };
    std::string reason;
    bool refused = true;
    EXPECT_TRUE(safe_write_file(path, next.data(), next.size(), &reason, &refused)) << reason;
    EXPECT_FALSE(refused);
    EXPECT_EQ(read_file(path), next);
    EXPECT_EQ(mode_of(path), r.then);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
    put = nullptr;
  }
  ::umask(umask_before);
}

TEST_F(SafeWrite, NullDataWithASizeIsRefused) {
  const std::string path = data + "/snapshots/f.bin";
  write_file(path, {1});
  std::string reason;
  EXPECT_FALSE(safe_write_file(path, nullptr, 4, &reason));
  EXPECT_EQ(reason, "no data");
  EXPECT_EQ(read_file(path), std::vector<u8>{1});
}

// A second, whole copy of a file, as the damaged card is kept aside
// before the new card replaces it: a hard link, or a copy written as the
// safe-write helper writes; an existing copy is never replaced.
TEST_F(SafeWrite, KeepsAWholeCopyBesideTheFile) {
  const std::string path = data + "/snapshots/f.bin", copy = path + ".kept";
  const std::vector<u8> bytes(5000, 0x5A);
  write_file(path, bytes);
  std::string reason;
  ASSERT_TRUE(safe_keep_copy(path, copy, 100, &reason)) << reason;
  EXPECT_EQ(read_file(copy), bytes);
  // The file written over afterwards leaves the copy as it was.
  ASSERT_TRUE(safe_write_file(path, "new", 3));
  EXPECT_EQ(read_file(copy), bytes);
  EXPECT_FALSE(safe_keep_copy(path, copy, 100, &reason));
  EXPECT_EQ(reason, std::strerror(EEXIST));
  EXPECT_EQ(read_file(copy), bytes);
  // A copy is as private as its file.
  ASSERT_EQ(chmod(copy.c_str(), 0600), 0);

  struct row {
    const char* name;
    std::string from;
    size_t limit;
    bool copied;
    std::string reason;
  } rows[] = {
      {"within the limit", copy, 5000, true, ""},
      {"longer than the limit", copy, 4999, false, "too large to copy"},
      {"missing", data + "/none", 100, false, std::strerror(ENOENT)},
      {"a folder", data + "/snapshots", 100, false, "a folder, not a regular file"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string to = data + "/copy.bin";
    std::filesystem::remove(to);
    reason.clear();
    EXPECT_EQ(safe_copy_file(r.from, to, r.limit, &reason), r.copied);
    EXPECT_EQ(reason, r.reason);
    EXPECT_EQ(std::filesystem::exists(to), r.copied);
    if (r.copied) {
      EXPECT_EQ(read_file(to), bytes);
      EXPECT_EQ(mode_of(to), 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(to + ".tmp"));
  }
}

}  // namespace
