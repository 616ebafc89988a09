#pragma once
// Dialogue: the speaker's name and up to three lines that the game prints
// from a byte script into its dialogue window, followed as the game
// consumes the script and drawn in high resolution.
#include <iterator>
#include <string>

#include "klvr/types.h"
#include "overlays/root/overlay_root.h"

struct ui_widget;

// The window table and the hook sites: game::dialogue_window_table and
// game::dialogue_hook_sites, one row per stage module each.
inline constexpr u32 dialogue_window_rows = std::size(game::dialogue_window_table);
static_assert(std::size(game::dialogue_hook_sites) == dialogue_window_rows);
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
