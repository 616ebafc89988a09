#pragma once
// Dialogue: the speaker's name and up to three lines that the game prints
// from a byte script into its dialogue window, followed as the game
// consumes the script and drawn in high resolution.
#include <string>

#include "klvr/types.h"
#include "overlays/root/overlay_root.h"

struct ui_widget;

// One row of the window table: the stage module, its suppress word and its
// state block (other edition, Japanese edition).
struct dialogue_window_row {
  i32 overlay;
  u32 suppress_other, suppress_jp;
  u32 block_other, block_jp;
};
inline constexpr u32 dialogue_window_rows = 17;
extern const dialogue_window_row dialogue_window_table[dialogue_window_rows];
extern const overlay_hook_site dialogue_hook_sites[dialogue_window_rows];
// The row of a stage module, or null.
const dialogue_window_row* dialogue_row_of(i32 overlay);

// The length of a script control byte 0 to 24 (0 for 14, 15, 22 to 24).
u32 dialogue_control_length(u8 byte);

struct dialogue_view {
  bool active, visible;
  const std::string* title;
  const std::string* lines;  // four
  i32 line_index;
};
dialogue_view dialogue_state();

int dialogue_on_message();
void post_k_moji();
void draw_dialogue(ui_widget* target);
