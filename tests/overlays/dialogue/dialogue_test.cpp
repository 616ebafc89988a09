// Dialogue: the scripts the post call follows (line breaks, clears, ends,
// control lengths), the scroll of command 2 (never below line 0), the
// speaker's name, the suppress word, a stage module without a window row,
// the checked window records, where the lines are drawn, and stage module
// 5's texture block.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emu/gpu/vram.h"
#include "emu/hle/overlay.h"
#include "emu/hle/syscalls.h"
#include "klvr/base_dir.h"
#include "overlays/dialogue/dialogue.h"
#include "overlays/overlay_kit.h"
#include "overlays/overlays.h"
#include "shell/player.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

constexpr guest_addr k_record = 0x08A00000u, k_script = 0x08A01000u;

class dialogue : public overlay_test {
 protected:
  void SetUp() override {
    overlay_test::SetUp();
    dialogue_reset();
    set_slot_overlay(2, 2);
    win = dialogue_row_of(2);
    block = win->block.other;
    guest_write32(block, k_script);
    guest_write16(block + 4, 40);   // x
    guest_write16(block + 8, 150);  // y
    guest_write32(block + 48, 0xFFFFFFFFu);
    guest_write32(win->suppress.other, 0);
    guest_write32(win->suppress.jp, 0);
    for (u32 k = 0; k < 4; ++k)
      guest_write32(block + 24 + 4 * k, game_window_record(20 + static_cast<i32>(k)));
  }
  void TearDown() override {
    dialogue_reset();
    overlay_test::TearDown();
  }
  // One pass of the hooked function: command and sub-state at the hook,
  // the script position and scroll moved to `end` and `scroll_now` by the
  // game, then the post call.
  void pass(i16 command, i16 sub, u32 end, i16 scroll = 0, i16 scroll_now = -1, i16 command_now = -1) {
    guest_write16(k_record + 44, static_cast<u16>(command));
    guest_write16(k_record + 46, static_cast<u16>(sub));
    guest_write16(block_now() + 16, static_cast<u16>(scroll));
    mips_set_reg(MIPS_A0, k_record);
    mips_set_reg(MIPS_SP, 0x09200000u);
    ASSERT_EQ(dialogue_on_message(), 0);
    guest_write32(block_now(), k_script + end);
    if (scroll_now >= 0) guest_write16(block_now() + 16, static_cast<u16>(scroll_now));
    if (command_now >= 0) guest_write16(k_record + 44, static_cast<u16>(command_now));
    post_k_moji();
  }
  void script(const std::vector<u8>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) guest_write8(k_script + static_cast<u32>(i), bytes[i]);
    guest_write32(block, k_script);
  }
  std::vector<std::string> lines() const {
    const dialogue_view v = dialogue_state();
    return {v.lines[0], v.lines[1], v.lines[2], v.lines[3]};
  }
  guest_addr block_now() const { return is_jp_edition ? win->block.jp : block; }
  const dialogue_window_row* win = nullptr;
  guest_addr block = 0;
};

std::vector<u8> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(dialogue, Scripts) {
  struct row {
    const char* name;
    std::vector<u8> script;
    std::vector<std::string> lines;
    i32 line_index;
  };
  const row rows[] = {
      {"one line", bytes("hello"), {"hello", "", "", ""}, 0},
      {"two breaks fill three lines",
       bytes("ab\x01"
             "cd\x01"
             "ef"),
       {"ab", "cd", "ef", ""},
       2},
      {"a third break goes to line 3",
       bytes("a\x01"
             "b\x01"
             "c\x01"
             "d\x01"
             "e"),
       {"a", "b", "c", "de"},
       3},
      {"bytes 5 and 6 clear (5 is three bytes long)",
       bytes("ab\x01"
             "cd\x05xyzq"),
       {"zq", "", "", ""},
       0},
      {"byte 14 ends the script",
       bytes("ab\x0E"
             "cd"),
       {"ab", "", "", ""},
       0},
      {"byte 24 ends the script",
       bytes("ab\x18"
             "cd"),
       {"ab", "", "", ""},
       0},
      {"control 12 skips five bytes",
       bytes("a\x0C"
             "bcdexf"),
       {"axf", "", "", ""},
       0},
      {"byte 22 has no length: the script ends",
       bytes("a\x16"
             "b"),
       {"a", "", "", ""},
       0},
      {"a control past the end ends it", bytes("ab\x13"), {"ab", "", "", ""}, 0},
  };
  for (const row& r : rows) {
    dialogue_reset();
    script(r.script);
    pass(5, 0, 0);  // a new window
    pass(1, 0, static_cast<u32>(r.script.size()));
    EXPECT_EQ(lines(), r.lines) << r.name;
    EXPECT_EQ(dialogue_state().line_index, r.line_index) << r.name;
    EXPECT_TRUE(dialogue_state().visible) << r.name;
  }
  // Every control length of the table.
  const u32 lengths[25] = {1, 1, 2, 2, 1, 3, 1, 3, 1, 3, 1, 1, 5, 1, 0, 0, 2, 2, 1, 6, 3, 1, 0, 0, 0};
  for (u8 b = 0; b < 25; ++b) EXPECT_EQ(dialogue_control_length(b), lengths[b]) << int{b};
}

TEST_F(dialogue, AnEndBelowTheStartEndsTheScript) {
  script(bytes("abc"));
  pass(5, 0, 0);
  guest_write32(block, k_script + 2);
  mips_set_reg(MIPS_A0, k_record);
  guest_write16(k_record + 44, 1);
  dialogue_on_message();
  guest_write32(block, k_script);  // the game moved back
  post_k_moji();
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(dialogue, ScrollNeverGoesBelowLineZero) {
  struct row {
    std::vector<u8> script;
    i16 scroll;
    i32 scrolls;
    std::vector<std::string> lines;
    i32 line_index;
  };
  const row rows[] = {
      {bytes("a\x01"
             "b\x01"
             "c\x01"
             "d"),
       7,
       1,
       {"b", "c", "d", ""},
       2},
      {bytes("a"), 7, 3, {"", "", "", ""}, 0},  // more scrolls than lines
      {bytes("a\x01"
             "b"),
       0,
       1,
       {"", "b", "", ""},
       1},  // scroll value 0 empties line 0
      {bytes("a\x01"
             "b"),
       3,
       1,
       {"a", "b", "", ""},
       1},  // mid-scroll: nothing moves
  };
  for (const row& r : rows) {
    dialogue_reset();
    script(r.script);
    pass(5, 0, 0);
    pass(1, 0, static_cast<u32>(r.script.size()));
    for (i32 k = 0; k < r.scrolls; ++k) pass(2, 0, static_cast<u32>(r.script.size()), r.scroll);
    EXPECT_EQ(lines(), r.lines) << r.scroll;
    EXPECT_EQ(dialogue_state().line_index, r.line_index) << r.scroll;
  }
  // After the scrolls a break and text still land on a line 0 to 3.
  script(
      bytes("x\x01"
            "y"));
  pass(1, 0, 3);
  EXPECT_GE(dialogue_state().line_index, 0);
}

TEST_F(dialogue, CommandsHideEndAndSuppress) {
  set_touch_layout(0);
  pass(5, 0, 0);
  EXPECT_TRUE(dialogue_state().active && dialogue_state().visible);
  EXPECT_EQ(get_touch_layout(false), 5);
  pass(6, 0, 0);
  EXPECT_TRUE(dialogue_state().active);
  EXPECT_FALSE(dialogue_state().visible);
  EXPECT_EQ(get_touch_layout(false), 1);  // stage module 2: active but hidden
  pass(5, 1, 0);                          // sub-state not 0: nothing
  EXPECT_FALSE(dialogue_state().visible);
  pass(5, 0, 0);
  guest_write32(win->suppress.other, 1);
  pass(4, 0, 0);
  EXPECT_FALSE(dialogue_state().visible);
  guest_write32(win->suppress.other, 0);
  pass(7, 0, 0);
  EXPECT_FALSE(dialogue_state().active || dialogue_state().visible);
}

// Command 0 of stage module 5 copies the texture block of its edition's
// file into video memory at (32, 256), 72 rows of 32 pixels; a missing file
// or one of another size is reported once and the rows are cleared. Other
// stage modules leave video memory alone.
TEST_F(dialogue, StageFiveCopiesItsTextureBlockFromItsFile) {
  namespace fs = std::filesystem;
  const test_files::scratch_dir scratch("dialogue");
  const std::string base = scratch.path("data/");
  const std::string saved_base = base_dir();
  set_base_dir(base);
  struct row {
    const char* what;
    i32 module;
    bool jp;
    const char* folder;  // where the file is written
    size_t size;         // 0: no file
    bool copied;
  };
  const row rows[] = {
      {"the block", 5, false, "eu", 4608, true},
      {"the Japanese edition's block", 5, true, "jp", 4608, true},
      {"the other edition's file only", 5, true, "eu", 4608, false},
      {"a byte short", 5, false, "eu", 4607, false},
      {"a byte long", 5, false, "eu", 4609, false},
      {"no file", 5, false, "eu", 0, false},
      {"another stage module", 2, false, "eu", 4608, false},
  };
  constexpr u16 k_mark = 0x1234;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(base);
    fs::create_directories(base + "assets/pspbin/" + r.folder);
    std::vector<u8> bytes(r.size);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 7 + i / 64);
    if (r.size)
      std::ofstream(base + "assets/pspbin/" + r.folder + "/cen_dialogue.bin", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    is_jp_edition = r.jp ? 1 : 0;
    set_slot_overlay(2, r.module);
    win = dialogue_row_of(r.module);
    block = win->block.other;
    guest_write32(win->suppress.other, 0);
    guest_write32(win->suppress.jp, 0);
    for (i32 y = 255; y <= 328; ++y)
      for (i32 x = 31; x <= 64; ++x) *vram_pixel_ptr(x, y) = k_mark;

    test_output::stdout_capture printed;
    pass(0, 0, 0);
    const std::string log = printed.take();
    const std::string folder = r.jp ? "jp" : "eu";
    if (r.copied || r.module != 5)
      EXPECT_EQ(log, "");
    else
      EXPECT_EQ(log, "WARNING: dialogue texture block \"pspbin/" + folder +
                         "/cen_dialogue.bin\" is missing or not 4608 bytes: cleared\n");
    u32 wrong = 0;
    for (i32 y = 255; y <= 328; ++y)
      for (i32 x = 31; x <= 64; ++x) {
        const bool inside = x >= 32 && x < 64 && y >= 256 && y < 328;
        u16 want = k_mark;
        if (inside && r.module == 5) {
          const size_t at = static_cast<size_t>(y - 256) * 64 + static_cast<size_t>(x - 32) * 2;
          want = r.copied ? static_cast<u16>(bytes[at] | bytes[at + 1] << 8) : 0;
        }
        if (*vram_pixel_ptr(x, y) != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0u);
  }
  is_jp_edition = 0;
  set_base_dir(saved_base);
  fs::remove_all(base);
}

TEST_F(dialogue, StageWithoutWindowRowGetsNothing) {
  set_slot_overlay(2, 3);
  mips_set_reg(MIPS_A0, k_record);
  guest_write16(k_record + 44, 5);
  EXPECT_EQ(dialogue_on_message(), 0);
  post_k_moji();
  EXPECT_FALSE(dialogue_state().visible);
}

TEST_F(dialogue, SpeakerNameFromTheNameWindow) {
  // The name window's glyphs: "AB" (menu codes 0x10, 0x11).
  const guest_addr w = game_window_record(30), g2 = 0x08A02000u;
  guest_write32(w, g2);
  guest_write16(w + 12, 0);
  guest_write8(w + 16, 0), guest_write8(w + 17, 8);  // 0x10
  guest_write32(g2, 0);
  guest_write16(g2 + 12, 8);
  guest_write8(g2 + 16, 8), guest_write8(g2 + 17, 8);  // 0x11
  guest_write32(block + 48, 30);
  pass(5, 0, 0);
  pass(3, 0, 0, 1);  // a phase other than 0: nothing yet
  EXPECT_EQ(*dialogue_state().title, "");
  pass(3, 0, 0, 0);
  EXPECT_EQ(*dialogue_state().title, "AB");
  EXPECT_EQ(guest_read8(g2 + 17), 0);  // the game's drawing blanked
  // A name window number outside the table reads nothing.
  guest_write32(block + 48, 5000);
  pass(5, 0, 0);
  pass(3, 0, 0, 0);
  EXPECT_EQ(*dialogue_state().title, "");
}

TEST_F(dialogue, DrawPlacesLinesAndHidesTheWindows) {
  script(
      bytes("ab\x01"
            "c"));
  pass(5, 0, 0);
  pass(1, 0, 4);
  // One remembered window lies outside guest memory: it is not written.
  guest_write32(block + 24 + 12, 0x09300000u - 8);
  pass(4, 0, 4);
  struct row {
    u8 jp;
    i16 command, command_now, scroll;
    f32 first_y;
  };
  // Line 0 at y + J + 18, lines 17 apart, x + 3; during a scroll 17 / 8 a
  // step higher.
  for (const row& r : {row{0, 4, 4, 0, 168}, row{1, 4, 4, 0, 171}, row{0, 2, 2, 4, 168 - 8.5f}}) {
    is_jp_edition = r.jp;
    if (r.jp) std::memcpy(guest_ptr(win->block.jp), guest_ptr(block), 64);
    pass(r.command, 0, 4, r.scroll, r.scroll, r.command_now);
    overlay_kit::quads.clear();
    ui_widget t;
    draw_dialogue(&t);
    ASSERT_EQ(overlay_kit::quads.size(), 3u);
    EXPECT_FLOAT_EQ(qx(0), 43);
    EXPECT_FLOAT_EQ(qy(0), r.first_y);
    EXPECT_FLOAT_EQ(qx(1), 43 + 8);  // scale 0.8: 8 units a glyph
    EXPECT_FLOAT_EQ(qy(2), r.first_y + 17);
    is_jp_edition = 0;
  }
  for (i32 k = 0; k < 3; ++k)
    EXPECT_EQ(game_window_s16(game_window_record(20 + k), game_window_layout::mark), 8);
  EXPECT_EQ(game_window_s16(game_window_record(23), game_window_layout::mark), 0);
}

}  // namespace
