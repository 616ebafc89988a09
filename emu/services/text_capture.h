#pragma once
// What the sprite-list renderer asks of the text overlays: a look at the
// game's corner-message box before the sprite entries are converted, and
// the close check after them. Both give back the value they are passed.
#include <vector>

#include "klvr/types.h"

// Reads the game's corner window number; when it names the corner box (a
// shaded quad on the bottom line), takes its text and marks the entry
// hidden (flags 8). Called at the start of every render_sprite_entries.
u32 corner_message_capture(u32 value);
// When the game's corner close word is 1, forgets the captured box.
// Called at the end of render_sprite_entries (not in a fill frame).
u32 corner_message_check(u32 value);

// Calls seen so far, in order: 'c' capture, 'k' check (kept until the text
// overlays exist; tests read it). It holds at most text_capture_log_max
// calls: when full, the older half is dropped.
inline constexpr size_t text_capture_log_max = 4096;
std::vector<char>& text_capture_log();
