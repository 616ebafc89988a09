// How a run ends when the guest does not: a game that never gives its
// frame back (in a frame, in its boot, or from a damaged snapshot), a
// guest fault, execution in memory no module filled, and a quit request
// while the guest runs. The fixture game's scenes 13 to 16 are the faulty
// programs (fixtures/game/more_scenes.c).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/klvr_process.h"
#include "emu/cpu/assembler.h"
#include "emu/told_in_log.h"
#include "klvr/le.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using namespace klvr_process;

// Far above what a frame or the boot of the fixture game runs, far below
// what a test can wait for.
const std::string k_small_limit = "KLVR_GUEST_STEP_LIMIT=20000000";

constexpr const char* k_continue = "512 294";  // the main menu's Continue

class guest_end : public run_folder {
 protected:
  fs::path saves() const { return data / "snapshots"; }
  std::string main_program() const { return (data / "assets" / "pspbin" / "eu" / "qor.bin").string(); }
  fs::path script(const std::vector<std::string>& steps) const {
    const fs::path file = root / "steps.txt";
    std::ofstream f(file);
    for (const std::string& s : steps) f << s << "\n";
    return file;
  }
};

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Waits for a started run to end, and ends it when it does not within a
// bound no run of these tests comes near (a hang is a failure, not a wait
// for ever).
run_result wait_or_kill(const klvr_child& child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  int st = 0;
  while (waitpid(child.pid, &st, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, &st, 0);
      run_result r;
      r.out = "(did not end) " + test_files::read_text(child.log);
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run_result r;
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = test_files::read_text(child.log);
  return r;
}

// True once the process has a handler of its own for SIGTERM (SDL's, set
// up with its events): a SIGTERM from then on is a quit request.
bool catches_sigterm(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

// A snapshot of the English edition whose structure is whole but whose RAM
// holds, where the game's code was, only branches to themselves (every
// other word; a no-op between): wherever the game goes on, it loops.
std::vector<u8> looping_snapshot() {
  constexpr u32 header = 424, head = 12, scratch = 0x4000, ram = 0xA00000;
  std::vector<u8> f(header + head + scratch + head + ram + head, 0);
  klvr::store_le32(&f[0], 0x6175746Fu);
  klvr::store_le32(&f[4], 0x00010000u);
  klvr::store_le32(&f[8], 1);  // English
  for (u32 k = 0; k < 6; ++k) klvr::store_le32(&f[36 + 36 * k], 0xFFFFFFFFu);
  u32 at = header;
  const auto block = [&](u32 address, u32 length) {
    klvr::store_le32(&f[at], 0x626C6F63u);
    klvr::store_le32(&f[at + 4], address);
    klvr::store_le32(&f[at + 8], length);
    at += head;
    const u32 data = at;
    at += length;
    return data;
  };
  block(0x00010000u, scratch);
  const u32 r = block(0x08900000u, ram);
  for (u32 i = 0; i < ram; i += 8) klvr::store_le32(&f[r + i], 0x1000FFFFu);  // beq r0, r0, itself
  block(0, 0);
  return f;
}

// Each faulty program ends the run with its "ERROR: " line and code -1,
// after nothing or the frames it drew; the same limit leaves the game as it
// always is alone.
TEST_F(guest_end, AGuestThatNeverEndsItsFrameOrFaultsEndsTheRunWithMinusOne) {
  struct end_case {
    const char* name;
    u32 scene;
    std::string error;  // "" for a run that ends as usual
  };
  const std::string loop = "instructions without reaching its frame step";
  const end_case cases[] = {
      {"the game as it is", 0, ""},
      {"a frame that never ends", 13, loop},
      {"a boot that never reaches the title", 14, loop},
      {"a read of guest address 0", 15, "ERROR: guest data access outside memory at guest address 00000000"},
      {"a call into memory no module filled", 16,
       "ERROR: execution went to memory no module filled at guest address 092EC220"},
  };
  for (const end_case& c : cases) {
    SCOPED_TRACE(c.name);
    link_assets(data, c.scene);
    const run_result r = run_klvr({"--data", data.string(), "--screen", "10", "--frames", "20"}, "offscreen",
                                  root, {k_small_limit});
    if (c.error.empty()) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_FALSE(has(r.out, "ERROR: ")) << r.out;
      EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_EQ(last_line(r.out), "INFO: Program ended with code -1.") << r.out;
    const size_t e = r.out.find("ERROR: ");
    ASSERT_NE(e, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ERROR: ", e + 1), std::string::npos) << "one line\n" << r.out;
    EXPECT_TRUE(has(r.out, c.error)) << r.out;
    if (c.error == loop) {
      EXPECT_TRUE(has(r.out, "; it came from the program \"" + main_program() + "\"\n")) << r.out;
    }
  }
}

// A step limit that is not a number of instructions from 1 to 2^63 ends
// the start-up at once, with nothing run.
TEST_F(guest_end, AStepLimitThatIsNoNumberEndsTheStartUp) {
  link_assets(data, 0);
  for (const char* v : {"0", "ten", "-5", "12x", "9223372036854775809", "99999999999999999999999"}) {
    SCOPED_TRACE(v);
    const run_result r = run_klvr({"--data", data.string(), "--screen", "10", "--frames", "3"}, "offscreen",
                                  root, {std::string("KLVR_GUEST_STEP_LIMIT=") + v});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(has(r.out,
                    "ERROR: KLVR_GUEST_STEP_LIMIT must be a number of guest instructions from 1 to "
                    "9223372036854775808\n"))
        << r.out;
    EXPECT_EQ(last_line(r.out), "INFO: Program ended with code 2.") << r.out;
  }
  const run_result top = run_klvr({"--data", data.string(), "--screen", "10", "--frames", "3"}, "offscreen",
                                  root, {"KLVR_GUEST_STEP_LIMIT=9223372036854775808"});
  EXPECT_EQ(top.status, 0) << top.out;
}

// Continue from a snapshot that loops: the run ends with the line that
// names the snapshot, and the file is kept aside beside an earlier one, so
// that the next start offers no Continue and plays as usual.
TEST_F(guest_end, ASnapshotThatLoopsEndsItsContinueAndIsKeptAside) {
  link_assets(data, 0);
  const std::vector<u8> snapshot = looping_snapshot();
  std::ofstream(saves() / "auto.sav", std::ios::binary)
      .write(reinterpret_cast<const char*>(snapshot.data()), static_cast<std::streamsize>(snapshot.size()));
  std::ofstream(saves() / "auto.sav.damaged") << "an earlier one";
  const fs::path steps = script({"frames 10", std::string("tap ") + k_continue, "frames 30"});
  const std::vector<std::string> args = {"--data",   data.string(), "--screen", "4",
                                         "--frames", "60",          "--input",  steps.string()};

  const run_result first = run_klvr(args, "offscreen", root, {k_small_limit});
  EXPECT_EQ(first.status, 255) << first.out;
  EXPECT_TRUE(has(first.out, "instructions without reaching its frame step")) << first.out;
  EXPECT_TRUE(has(first.out, "; it came from the snapshot \"" + (saves() / "auto.sav").string() + "\"\n"))
      << first.out;
  EXPECT_EQ(last_line(first.out), "INFO: Program ended with code -1.") << first.out;
  EXPECT_FALSE(fs::exists(saves() / "auto.sav"));
  EXPECT_EQ(test_files::read_text(saves() / "auto.sav.damaged"), "an earlier one");
  // The file as Continue wrote it again (with the live card in its RAM).
  const std::string aside = test_files::read_text(saves() / "auto.sav.damaged.2");
  ASSERT_EQ(aside.size(), snapshot.size());
  EXPECT_EQ(std::memcmp(aside.data(), snapshot.data(), 424), 0) << "the same header";

  const run_result second = run_klvr(args, "offscreen", root, {k_small_limit});
  EXPECT_EQ(second.status, 0) << second.out;
  EXPECT_FALSE(has(second.out, "ERROR: ")) << second.out;
  EXPECT_EQ(last_line(second.out), "INFO: Program ended.") << second.out;
  EXPECT_FALSE(fs::exists(saves() / "auto.sav"));
  EXPECT_TRUE(fs::exists(saves() / "auto.sav.damaged.2"));
}

// A quit request while the guest loops (the window's close in a frame,
// SIGTERM in the boot) ends the run as any quit does, with nothing
// written; no step limit is near.
TEST_F(guest_end, AQuitWhileTheGuestLoopsEndsTheRun) {
  struct quit_case {
    const char* name;
    u32 scene;
    bool sigterm;  // else the window's close, from the input script
  };
  const quit_case cases[] = {
      {"the window's close during a frame", 13, false},
      {"SIGTERM during the boot", 14, true},
  };
  for (const quit_case& c : cases) {
    SCOPED_TRACE(c.name);
    link_assets(data, c.scene);
    // The quit event comes with the frame drawn after the game's frame 2:
    // the game's frame 3, which never ends, meets it.
    const fs::path steps = script({"frames 2", "quit"});
    std::vector<std::string> args = {"--data", data.string(), "--screen", "10"};
    if (!c.sigterm) args.insert(args.end(), {"--input", steps.string()});
    const klvr_child child = start_klvr(args, "offscreen", root);
    ASSERT_GT(child.pid, 0);
    if (c.sigterm) {
      // Once SDL catches it, the signal is a quit request: the boot, which
      // never reaches the title, meets it.
      while (!catches_sigterm(child.pid) && waitpid(child.pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      kill(child.pid, SIGTERM);
    }
    const run_result r = wait_or_kill(child);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "INFO: a quit request stopped the game while it ran.\n")) << r.out;
    EXPECT_FALSE(has(r.out, "ERROR: ")) << r.out;
    EXPECT_EQ(last_line(r.out), "INFO: Program ended.") << r.out;
    for (const char* n : {"auto.sav", "klvr.cfg", "klvr_achievements.data"})
      EXPECT_FALSE(fs::exists(saves() / n)) << n;
  }
}

// A main program whose title entry calls strlen with a bad pointer ten
// times and returns, into memory no module filled, before any frame step:
// every call's line is in klvr's log, written or counted as the run ends,
// before its end line. (A capture inside a test process writes the counts
// itself; only klvr's own output shows the run's.)
TEST_F(guest_end, EveryFailingCallIsToldWhenTheRunEndsBeforeAFrameStep) {
  // The other edition's title entry, where the program's code starts.
  constexpr guest_addr text = 0x090F5B58u, load = text - 64;
  const char* const lines[] = {
      "addu r17, r31, r0",  // the return
      "lui r4, $FFFF",      // no string there
      "addiu r16, r0, 10",
      "jal $090F5B80",  // loop: strlen, the word after the last line
      "noop",
      "addiu r16, r16, -1",
      "bne r16, r0, $090F5B64",
      "noop",
      "jr r17",
      "noop",
  };
  std::vector<u8> module(64 + 4 * (std::size(lines) + 1), 0);
  klvr::store_le32(module.data() + 8, load);
  klvr::store_le32(module.data() + 12, static_cast<u32>(module.size() - 64));
  for (size_t i = 0; i <= std::size(lines); ++i) {
    const guest_addr at = text + static_cast<u32>(4 * i);
    const char* line = i < std::size(lines) ? lines[i] : "syscall 9";  // at $090F5B80
    ASSERT_EQ(mips_assemble(mips_cpu, line, mips_code_ptr{at, module.data() + 64 + 4 * i}), 4) << line;
  }
  link_assets(data, 0, "pspbin/eu/qor.bin");
  {
    std::ofstream f(fs::path(main_program()), std::ios::binary);
    f.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
  }
  const run_result r = run_klvr({"--data", data.string(), "--screen", "10", "--frames", "20"}, "offscreen",
                                root, {k_small_limit});
  const std::string line =
      "WARNING: strlen (system call 9): no string inside guest memory at guest address FFFF0000 (pc "
      "090F5B80); call ignored";
  EXPECT_EQ(times_told(r.out, line), 10u) << r.out;
  // The count comes before the end line.
  EXPECT_LT(r.out.find(line + " ... said 9 more times\n"), r.out.rfind("INFO: Program ended")) << r.out;
}

}  // namespace
