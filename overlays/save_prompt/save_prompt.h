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

namespace save_prompt_addr {
// The card's result (10: no room), the cursor (0 yes, 1 no) and the phase
// read when the prompt closes.
inline constexpr edition_addr result_word{0x0915F550u, 0x091CD7D0u};
inline constexpr edition_addr cursor_word{0x0915F4F8u, 0x091CD778u};
inline constexpr edition_addr phase_word{0x0915F9C8u, 0x091CDC48u};
// The four hooked functions of the main program.
inline constexpr edition_addr blank_text{0x090DF4B8u, 0x090F0DD8u};
inline constexpr edition_addr hide_window{0x090CC8F8u, 0x090DCC60u};
inline constexpr edition_addr close{0x090CE760u, 0x090DDEE8u};
inline constexpr edition_addr open{0x090CC9C0u, 0x090DCD28u};
}  // namespace save_prompt_addr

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
