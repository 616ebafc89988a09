/*
 * Rebuilds the game's dialogue as overlay text by following its script. The hook function
 * dialogue_on_message saves the command and the script position before the game's function does
 * its work; post_k_moji reads the position again afterwards and carries out the same command on
 * g_dialogue, decoding just the bytes the game has consumed in between. draw_dialogue draws the
 * result and hides the game's own windows. The stage module's table row tells where the game keeps
 * its data, and without a row nothing is done.
 */
#include "overlays/dialogue/dialogue.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_modules.h"
#include "emu/game/game_records.h"
#include "emu/game/game_rules.h"
#include "emu/gpu/vram.h"
#include "emu/hle/files.h"
#include "emu/hle/hooks.h"
#include "emu/hle/syscalls.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/le.h"
#include "klvr/log.h"
#include "overlays/overlays.h"
#include "shell/player.h"
#include "text/text_codes.h"
#include "text/text_layout.h"

// A binary search, so the table must stay sorted by overlay number. Returns null for a module
// without a row.
const dialogue_window_row* dialogue_row_of(i32 overlay) {
  const dialogue_window_row* end = game::dialogue_window_table + dialogue_window_rows;
  const dialogue_window_row* r =
      std::lower_bound(game::dialogue_window_table, end, overlay,
                       [](const dialogue_window_row& a, i32 v) { return a.overlay < v; });
  return r != end && r->overlay == overlay ? r : nullptr;
}

namespace {

// Bytes each control code takes up, the code byte included. A 0 makes interpret stop at that code.
constexpr u8 k_control_lengths[25] = {1, 1, 2, 2, 1, 3, 1, 3, 1, 3, 1, 1, 5,
                                      1, 0, 0, 2, 2, 1, 6, 3, 1, 0, 0, 0};

// The state block's fields; the second column is stage module 14's.
struct block_layout {
  u32 script, x, y, scroll, windows, name_window;
};
constexpr block_layout k_block = {0, 4, 8, 16, 24, 48};
constexpr block_layout k_block_14 = {0, 48, 52, 8, 12, 40};
constexpr u32 k_command = game::object_state, k_sub_state = 46;  // the state word is its command

// The cen stage's texture block for command 0: 72 rows of 64 bytes,
// copied to VRAM (32, 256).
constexpr i32 k_texture_rows = 72, k_texture_row_bytes = 64;

struct dialogue_state_t {
  bool active = false, visible = false;
  std::string title;
  std::string lines[4];
  i32 line_index = 0;
  // Null until the hook has run since the last reset; post_k_moji does nothing in that case.
  const dialogue_window_row* row = nullptr;
  guest_addr record = 0;
  // Both are values from the time of the hook; command_now holds the command read again after it.
  i16 command = 0, sub_state = 0;
  // Script position at the hook, where interpret begins.
  guest_addr start = 0;
  f32 x = 0, y = 0;
  i16 scroll = 0;
  guest_addr windows[4] = {0, 0, 0, 0};
  i32 name_window = -1;
  i16 command_now = 0;
};
dialogue_state_t g_dialogue;

guest_addr block_of(const dialogue_window_row& r) { return by_edition(r.block); }
guest_addr suppress_of(const dialogue_window_row& r) { return by_edition(r.suppress); }
const block_layout& layout_of(const dialogue_window_row& r) { return r.overlay == module_no4 ? k_block_14 : k_block; }

void clear_texts() {
  g_dialogue.title.clear();
  for (std::string& l : g_dialogue.lines) l.clear();
  g_dialogue.line_index = 0;
}

// Stage module 5's texture block is image data that comes with the game's
// program: the file "pspbin/eu/cen_dialogue.bin" ("jp/" in the Japanese
// edition) of exactly 72 x 64 bytes. A file that is missing or of another
// size is reported and the rows are cleared in its place.
void copy_texture_block() {
  constexpr size_t k_size = static_cast<size_t>(k_texture_rows) * k_texture_row_bytes;
  const std::string game_path = std::string("pspbin/") + edition_folder(is_jp_edition) + "/cen_dialogue.bin";
  // One byte more than the 4608 expected, so that a longer file reads as 4609 bytes and fails the
  // size test too.
  std::vector<u8> data(k_size + 1);
  size_t got = 0;
  const std::string path = map_asset_path(game_path);
  if (!path.empty()) {
    if (std::FILE* f = open_game_file(path)) {
      got = std::fread(data.data(), 1, data.size(), f);
      std::fclose(f);
    }
  }
  if (got != k_size) {
    log_warning_once("dialogue texture block %s is missing or not %zu bytes: cleared",
                     log_quoted(game_path).c_str(), k_size);
    for (i32 row = 0; row < k_texture_rows; ++row) vram_fill_row({32, 256 + row}, 0, k_texture_row_bytes / 2);
    return;
  }
  u16 row_pixels[k_texture_row_bytes / 2];
  for (i32 row = 0; row < k_texture_rows; ++row) {
    // The file holds 16-bit pixels with the low byte first, 32 to a row.
    for (i32 i = 0; i < k_texture_row_bytes / 2; ++i)
      row_pixels[i] = klvr::load_le16(data.data() + row * k_texture_row_bytes + 2 * i);
    vram_write_row({32, 256 + row}, row_pixels, k_texture_row_bytes / 2);
  }
}

// Follows the script from the start to the end position; it ends at the end
// position exactly, at an end byte, or where a code would step past the
// end or not move on.
void interpret(guest_addr start, guest_addr end) {
  // Without this test a position that moved backwards would wrap to a huge unsigned length.
  if (end < start) return;
  const u32 length = end - start;
  const u8* s = guest_span(start, length);
  if (!s) return;
  u32 p = 0;
  while (p < length) {
    const u8 b = s[p];
    if (b <= 24) {
      // The index stops at 3, so text after further breaks is added to the last line.
      if (b == 1 && g_dialogue.line_index < 3) ++g_dialogue.line_index;
      if (b == 5 || b == 6) clear_texts();
      if (b == 14 || b == 15 || b == 24) return;
      const u32 n = k_control_lengths[b];
      // Comparing with the bytes left avoids a sum that could overflow, and stops at a code cut
      // off by the end.
      if (n == 0 || n > length - p) return;
      p += n;
      continue;
    }
    u32 cp = 0;
    const size_t used = tessaly_code_to_unicode(s + p, length - p, &cp, true);
    if (used == 0 || used > length - p) return;
    // A code that decodes to 0 is passed over but adds no text.
    if (cp != 0) g_dialogue.lines[g_dialogue.line_index] += unicode_to_utf8(cp, false);
    p += static_cast<u32>(used);
  }
}

}  // namespace

// Gives 0 for text bytes above 24 as well as for the codes that end the script, so 0 alone does
// not tell them apart.
u32 dialogue_control_length(u8 byte) { return byte <= 24 ? k_control_lengths[byte] : 0; }

dialogue_view dialogue_state() {
  return {g_dialogue.active, g_dialogue.visible, &g_dialogue.title, g_dialogue.lines, g_dialogue.line_index};
}

void dialogue_install_hooks() { install_hook_sites(game::dialogue_hook_sites, dialogue_on_message); }

void dialogue_reset() { g_dialogue = dialogue_state_t{}; }

int dialogue_on_message() {
  const dialogue_window_row* row = dialogue_row_of(current_stage_module());
  if (!row) return 0;
  const guest_addr a0 = mips_get_reg(MIPS_A0);
  const guest_addr block = block_of(*row);
  const block_layout& l = layout_of(*row);
  u8* rec = guest_span(a0, k_sub_state + 2);
  u8* b = guest_span(block, l.name_window + 4);
  if (!rec || !b) return 0;
  g_dialogue.row = row;
  g_dialogue.record = a0;
  g_dialogue.command = static_cast<i16>(klvr::load_le16(rec + k_command));
  g_dialogue.sub_state = static_cast<i16>(klvr::load_le16(rec + k_sub_state));
  g_dialogue.start = klvr::load_le32(b + l.script);
  g_dialogue.x = static_cast<i16>(klvr::load_le16(b + l.x));
  g_dialogue.y = static_cast<i16>(klvr::load_le16(b + l.y));
  g_dialogue.scroll = static_cast<i16>(klvr::load_le16(b + l.scroll));
  for (u32 k = 0; k < 4; ++k) g_dialogue.windows[k] = klvr::load_le32(b + l.windows + 4 * k);
  g_dialogue.name_window = static_cast<i32>(klvr::load_le32(b + l.name_window));
  add_post_syscall(226);
  return 0;
}

void post_k_moji() {
  if (!g_dialogue.row) return;
  const guest_addr block = block_of(*g_dialogue.row);
  const block_layout& l = layout_of(*g_dialogue.row);
  u8* rec = guest_span(g_dialogue.record, k_sub_state + 2);
  u8* b = guest_span(block, l.name_window + 4);
  if (!rec || !b) return;
  g_dialogue.command_now = static_cast<i16>(klvr::load_le16(rec + k_command));
  // The same field the hook read as the start; the game has moved it on since.
  const guest_addr end = klvr::load_le32(b + l.script);
  const i16 phase = static_cast<i16>(klvr::load_le16(b + l.scroll));

  // While the game's suppress word is set the command is skipped altogether, not put off until
  // later.
  if (guest_read32(suppress_of(*g_dialogue.row)) != 0) {
    g_dialogue.visible = false;
  } else {
    switch (g_dialogue.command) {
      case 0:
        if (stage_copies_dialogue_texture()) copy_texture_block();
        break;
      case 1:
        if (end != g_dialogue.start) interpret(g_dialogue.start, end);
        break;
      case 2:
        // Uses the scroll value saved by the hook. At 7 the lines move up: A, B, C, D with index 3
        // become B, C, D and an empty line with index 2, so new text goes on in the right place.
        // At 0 only the top line is cleared.
        if (g_dialogue.scroll == 7) {
          g_dialogue.lines[0] = g_dialogue.lines[1];
          g_dialogue.lines[1] = g_dialogue.lines[2];
          g_dialogue.lines[2] = g_dialogue.lines[3];
          g_dialogue.lines[3].clear();
          if (g_dialogue.line_index > 0) --g_dialogue.line_index;
        } else if (g_dialogue.scroll == 0) {
          g_dialogue.lines[0].clear();
        }
        break;
      case 3:
        // The field that counts the scroll for command 2 is read here after the game's function,
        // and the title is taken only when it is 0.
        if (phase == 0) {
          const guest_addr w = game_window_record(g_dialogue.name_window);
          if (game_window_ok(w)) take_sprite_text(w, g_dialogue.title);
        }
        break;
      case 5:
        if (g_dialogue.sub_state == 0) {
          clear_texts();
          g_dialogue.active = g_dialogue.visible = true;
        }
        break;
      // Hides the text but leaves active set, unlike command 7; the layout choice below depends on
      // that difference.
      case 6: g_dialogue.visible = false; break;
      case 7: g_dialogue.active = g_dialogue.visible = false; break;
      default: break;
    }
  }
  // In this stage a hidden but active dialogue switches to layout 1; in the others the layout is
  // set only while the text is visible.
  if (g_dialogue.row->overlay == module_st0) {
    if (g_dialogue.active) set_touch_layout(g_dialogue.visible ? 5 : 1);
  } else if (g_dialogue.visible) {
    set_touch_layout(5);
  }
}

void draw_dialogue(ui_widget* target) {
  if (!g_dialogue.visible) return;
  if (!select_overlay_font(0.9f)) return;
  const f32 j = is_jp_edition ? 3.0f : 0.0f;
  const nk_color c = overlay_text_colour;
  if (!g_dialogue.title.empty())
    text_draw_utf8(target, g_dialogue.title.c_str(), c, text_align_left, nullptr, g_dialogue.x - 4,
                   g_dialogue.y + j);
  font_set_scale(0.8f);
  f32 y = g_dialogue.y + j + 18;
  // Slides the lines up during a scroll, 17 units over 8 steps: a scroll of 4 gives -8.5. Both
  // commands must be 2, so the shift is dropped once the game has left the scroll command.
  if (g_dialogue.command == 2 && g_dialogue.command_now == 2)
    y += -17.0f * static_cast<f32>(g_dialogue.scroll) / 8.0f;
  // Only three lines are drawn; the fourth comes into view when a scroll moves it up.
  for (i32 k = 0; k < 3; ++k)
    if (!g_dialogue.lines[k].empty())
      text_draw_utf8(target, g_dialogue.lines[k].c_str(), c, text_align_left, nullptr, g_dialogue.x + 3,
                     y + 17.0f * k);
  // Reached only after the overlay text is drawn, so the game's windows are left alone when the
  // font cannot be selected.
  for (guest_addr w : g_dialogue.windows) hide_game_window(w);
}
