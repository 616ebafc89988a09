#pragma once
// The opening text and the credits roll: the application's own texts
// scrolled up over the game picture while the game's stage modules 2 and 1
// scroll theirs.
#include <string>
#include <vector>

#include "klvr/types.h"
#include "overlays/root/overlay_root.h"

struct ui_widget;

// The hook sites: game::credits_hook_sites.

// The opening text of a language (0 to 5) and the credits roll of a
// language (0 its own, 1 to 5 one list).
const std::vector<std::string>& opening_text_lines(i32 language);
const std::vector<std::string>& credits_roll_lines(i32 language);
void init_credits_texts();

struct credits_view {
  f32 y, pitch, speed;
};
credits_view credits_state();

int credits_on_frame();
void draw_credits(ui_widget* target);
