// The input script: the steps it reads (and the numbers in them), the
// lines it refuses and how it names them, the files it reads, and the
// events its wheel step feeds.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/scripted_input.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

struct scripted_input : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    set_input_script({});
    // Only what SetUp started: a whole SDL_Quit would also end the video
    // subsystem of the GL window other tests of this program share.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // The events the script pushed so far, taken off the queue.
  static std::vector<SDL_Event> queued() {
    std::vector<SDL_Event> out;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) out.push_back(e);
    return out;
  }
};

TEST_F(scripted_input, WheelStepsNeedAPointAndANotchCount) {
  const struct {
    const char* line;
    bool ok;
  } rows[] = {{"wheel 640 360 -40", true},
              {"wheel 10 20 3", true},
              {"wheel 640 360", false},
              {"wheel 640 360 -4 1", false},
              {"wheel a 360 -4", false}};
  for (const auto& r : rows) EXPECT_EQ(set_input_script({r.line}), r.ok) << r.line;
}

// The pointer goes to the point first, so that the wheel turns over what
// lies there, in the frame after the step is due.
TEST_F(scripted_input, AWheelStepMovesThePointerThereAndTurnsTheWheel) {
  ASSERT_TRUE(set_input_script({"frames 1", "wheel 640 360 -40", "frames 1", "wheel 5 6 2"}));
  run_input_script(1280, 720);  // frame 1 drawn
  EXPECT_TRUE(queued().empty());
  run_input_script(1280, 720);  // frame 2: the first wheel step is due
  std::vector<SDL_Event> got = queued();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, SDL_MOUSEMOTION);
  EXPECT_EQ(got[0].motion.x, 640);
  EXPECT_EQ(got[0].motion.y, 360);
  EXPECT_EQ(got[1].type, SDL_MOUSEWHEEL);
  EXPECT_EQ(got[1].wheel.x, 0);
  EXPECT_EQ(got[1].wheel.y, -40);
  run_input_script(1280, 720);
  got = queued();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].motion.x, 5);
  EXPECT_EQ(got[1].type, SDL_MOUSEWHEEL);
  EXPECT_EQ(got[1].wheel.y, 2);
  EXPECT_FALSE(input_script_running());
}

// --- The number readers the steps and the desktop's options share ---

TEST(script_numbers, AWholeDecimalNumberInItsRangeOrNothing) {
  const i64 lo = -9223372036854775807 - 1, hi = 9223372036854775807;
  const struct {
    const char* text;
    i64 min, max;
    bool ok;
    i64 value;
  } rows[] = {{"0", 0, 10, true, 0},
              {"10", 0, 10, true, 10},
              {"007", 0, 10, true, 7},
              {"-5", -5, 5, true, -5},
              {"11", 0, 10, false, 0},
              {"-1", 0, 10, false, 0},
              {"-18446744073709551615", 0, hi, false, 0},  // no sign wrap to 1
              {"18446744073709551617", 0, hi, false, 0},   // no wrap to 1
              {"4294967297", 0, 4294967295, false, 0},     // nor at 32 bits
              {"9223372036854775808", lo, hi, false, 0},
              {"-9223372036854775808", lo, hi, true, lo},
              {"", 0, 10, false, 0},
              {"+5", 0, 10, false, 0},
              {" 5", 0, 10, false, 0},
              {"5 ", 0, 10, false, 0},
              {"5x", 0, 10, false, 0},
              {"1e1", 0, 100, false, 0},
              {"0x5", 0, 10, false, 0},
              {"5.0", 0, 10, false, 0},
              {"-", -5, 5, false, 0},
              {"\xd9\xa3", 0, 10, false, 0}};  // an Arabic-Indic three
  for (const auto& r : rows) {
    i64 v = 99;
    EXPECT_EQ(parse_number(r.text, r.min, r.max, v), r.ok) << '"' << r.text << '"';
    EXPECT_EQ(v, r.ok ? r.value : 99) << '"' << r.text << '"';
  }
  // The bytes after a NUL are part of the text.
  i64 v = 0;
  EXPECT_FALSE(parse_number(std::string("5\0001", 3), 0, 100, v));
}

TEST(script_numbers, AHexadecimalNumberNeedsItsPrefixAndNoSign) {
  const struct {
    const char* text;
    bool ok;
    i64 value;
  } rows[] = {{"0x090FF200", true, 0x090FF200},
              {"0X0", true, 0},
              {"0xffffffff", true, 0xFFFFFFFF},
              {"0x100000000", false, 0},
              {"0x", false, 0},
              {"0x-1", false, 0},
              {"0x+1", false, 0},
              {"0x 1", false, 0},
              {"-0x1", false, 0},
              {"10", false, 0},
              {"x10", false, 0},
              {"0x1g", false, 0},
              {"0x10 ", false, 0},
              {"0xFFFFFFFFFFFFFFFFF", false, 0}};
  for (const auto& r : rows) {
    i64 v = 99;
    EXPECT_EQ(parse_hex_number(r.text, 0, 0xFFFFFFFF, v), r.ok) << '"' << r.text << '"';
    EXPECT_EQ(v, r.ok ? r.value : 99) << '"' << r.text << '"';
  }
}

TEST(script_numbers, PrintableTextShowsEachByteThatIsNotPrintableAsItsCode) {
  const struct {
    std::string text, shown;
  } rows[] = {{"tap 1 2", "tap 1 2"},
              {"a\\x01", "a\\\\x01"},  // a backslash that was read is not a code
              {std::string("\x01\x7f\x80\xff", 4), "\\x01\\x7F\\x80\\xFF"},
              {std::string("a\0b", 3), "a\\x00b"},
              {"\x1b[2J\r\n", "\\x1B[2J\\x0D\\x0A"},
              {"caf\xc3\xa9", "caf\\xC3\\xA9"}};
  for (const auto& r : rows) EXPECT_EQ(printable_text(r.text), r.shown) << r.shown;
}

// --- The steps: each takes its words and its numbers in their ranges ---

TEST_F(scripted_input, EachStepTakesItsWordsAndNumbersInTheirRanges) {
  const struct {
    const char* line;
    bool ok;
  } rows[] = {{"frames 0", true},
              {"frames 1000000", true},
              {"frames 1000001", false},
              {"frames -1", false},
              {"frames +3", false},
              {"frames 3x", false},
              {"frames 3 4", false},
              {"frames", false},
              {"\tframes\t3\r", true},  // tabs, and a line that ended in CR LF
              {"wait 60000", true},
              {"wait 60001", false},
              {"wait 2147483647", false},
              {"wait -18446744073709551615", false},
              {"tap 0 32767", true},
              {"tap 32768 0", false},
              {"tap -1 5", false},
              {"tap 1", false},
              {"tap 1 2 3", false},
              {"press 5 5", true},
              {"release 5 -5", false},
              {"pad 255 up", true},
              {"pad 0 down", true},
              {"pad 256 down", false},
              {"pad -1 down", false},
              {"pad 1 sideways", false},
              {"pad 1", false},
              {"key Escape", true},
              {"key W down", true},
              {"key Up up", true},
              {"key NoSuchKey", false},
              {"key Escape left", false},
              {"key Escape down now", false},
              {"key", false},
              {"peek 0x090FF200", true},
              {"peek 0xFFFFFFFF 64", true},
              {"peek 0x0 65", false},
              {"peek 0x0 0", false},
              {"peek 0x100000000", false},
              {"peek 151007744", false},  // an address is written in hexadecimal
              {"peek -0x1", false},
              {"peek", false},
              {"wheel 1 2 -10000", true},
              {"wheel 1 2 10001", false},
              {"shot a.png", true},
              {"shot", false},
              {"shot a b", false},
              {"quit", true},
              {"quit now", false},
              {"jump 3 4", false},
              {"Frames 3", false}};
  for (const auto& r : rows) EXPECT_EQ(set_input_script({r.line}), r.ok) << r.line;
}

// A refused step is named by its line, shown byte for byte as it was read,
// with what the step takes.
TEST_F(scripted_input, ARefusedLineIsNamedWithWhatItsStepTakes) {
  const struct {
    std::vector<std::string> lines;
    const char* error;
  } rows[] = {
      {{"frames 2", "# a comment", "", "jump 3 4"},
       "ERROR: input script line 4: cannot read \"jump 3 4\" (no such step)\n"},
      {{"wait 2147483647"},
       "ERROR: input script line 1: cannot read \"wait 2147483647\" (it takes wait MS, MS from 0 to "
       "60000)\n"},
      {{"frames 1", "frames -18446744073709551615"},
       "ERROR: input script line 2: cannot read \"frames -18446744073709551615\" (it takes frames N, N from "
       "0 "
       "to 1000000)\n"},
      {{"tap 1\x01\xff\x1b[2J 2"},
       "ERROR: input script line 1: cannot read \"tap 1\\x01\\xFF\\x1B[2J 2\" (it takes tap X Y, X and Y "
       "from 0 "
       "to 32767)\n"},
      {{std::string("shot a\0b.png", 12)},
       "ERROR: input script line 1: cannot read \"shot a\\x00b.png\" (it takes shot FILE)\n"},
      {{"peek 12"},
       "ERROR: input script line 1: cannot read \"peek 12\" (it takes peek ADDR [N], ADDR from 0x0 to "
       "0xFFFFFFFF, N from 1 to 64)\n"}};
  for (const auto& r : rows) {
    test_output::stdout_capture printed;
    const bool ok = set_input_script(r.lines);
    EXPECT_EQ(printed.take(), r.error);
    EXPECT_FALSE(ok) << r.error;
  }
}

// --- The script file: a regular file read whole, anything else refused ---

struct script_file : scripted_input {
  // load_input_script's result and what it printed.
  static std::pair<bool, std::string> load(const std::filesystem::path& p) {
    test_output::stdout_capture printed;
    const bool ok = load_input_script(p.string());
    return {ok, printed.take()};
  }
  const test_files::scratch_dir scratch{"script"};
  const std::filesystem::path root = scratch.dir();
};

TEST_F(script_file, OnlyARegularReadableFileIsAScript) {
  const std::filesystem::path folder = root / "folder", pipe = root / "pipe", none = root / "none.txt",
                              locked = root / "locked.txt";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // read, it would wait for a writer for ever
  std::ofstream(locked) << "frames 1\n";
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const bool root_user = geteuid() == 0;  // reads it all the same
  const struct {
    std::filesystem::path path;
    std::string error;
  } rows[] = {
      {folder, "ERROR: cannot read the input script \"" + folder.string() + "\": not a regular file\n"},
      {pipe, "ERROR: cannot read the input script \"" + pipe.string() + "\": not a regular file\n"},
      {none, "ERROR: cannot read the input script \"" + none.string() + "\": No such file or directory\n"},
      {locked, root_user
                   ? ""
                   : "ERROR: cannot read the input script \"" + locked.string() + "\": Permission denied\n"}};
  for (const auto& r : rows) {
    const auto [ok, out] = load(r.path);
    EXPECT_EQ(out, r.error);
    EXPECT_EQ(ok, r.error.empty()) << r.path;
  }
}

TEST_F(script_file, AScriptIsReadWholeToItsLastLine) {
  const std::filesystem::path p = root / "steps.txt";
  // CR LF line ends, and a last line without its newline.
  std::ofstream(p, std::ios::binary) << "# two steps\r\nframes 1\r\n\r\nquit";
  auto [ok, out] = load(p);
  EXPECT_TRUE(ok) << out;
  EXPECT_EQ(out, "");
  run_input_script(1280, 720);  // frame 1 drawn: the quit is due after it
  EXPECT_TRUE(queued().empty());
  run_input_script(1280, 720);
  const std::vector<SDL_Event> got = queued();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, SDL_QUIT);
  // A NUL byte does not end a line early: its line is refused whole.
  std::ofstream(p, std::ios::binary) << std::string("frames 1\nquit\0 now\n", 19);
  std::tie(ok, out) = load(p);
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "ERROR: input script line 2: cannot read \"quit\\x00 now\" (no such step)\n");
}

}  // namespace
