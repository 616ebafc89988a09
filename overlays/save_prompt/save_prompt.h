#pragma once
// The save prompt: the game's save question, overwrite question and save
// result, drawn in the player's language with two touch buttons that
// answer the question.
#include "emu/game/game_addresses.h"
#include "klvr/types.h"

struct ui_widget;

// Prompt kinds as the game passes them.
enum : i32 {
  save_prompt_none = -1,
  save_prompt_message = 0,
  save_prompt_overwrite = 3,
  save_prompt_save = 4
};

// The prompt kind now (-1 none).
i32 save_prompt_current();
// The seven texts of a language: no, yes, the two no-space lines, saved,
// overwrite, save.
const char* save_prompt_text(i32 language, i32 index);

// Hooks (callbacks of the four functions).
int save_prompt_blank_text();
int save_prompt_hide_window();
int save_prompt_close();
int save_prompt_open();

// Touch queries: 1 overwrite, 2 save, 3 saved, 5 no space, 0 none.
i32 save_prompt_kind();
// Element 14 yes, 15 no: the button in pixels relative to the screen
// rectangle's corner; other elements leave out unchanged.
void save_prompt_button_rect(i32 element, i32 out[4]);
void save_prompt_choose(i32 element);
// The yes and no rectangles {x0, y0, x1, y1} in game units, as the last
// draw computed them.
const i32* save_prompt_yes_rect();
const i32* save_prompt_no_rect();

void draw_save_prompt(ui_widget* target);
