/*
 * Replaces the game's own save prompt with one drawn in the player's language. Hooks on four game
 * routines feed it: two suppress the game's text and window, and two record in g_prompt when a
 * prompt opens or closes. The draw pass turns the recorded kind and the game's result word into
 * texts and frames, and stores the button rectangles that the touch queries later convert to
 * pixels. An answer goes back through the game's cursor word, which the draw pass also reads for
 * its highlight. Touch positions are therefore those of the last prompt drawn.
 */
#include "overlays/save_prompt/save_prompt.h"

#include <algorithm>

#include "emu/cpu/mips_cpu.h"
#include "emu/hle/hooks.h"
#include "klvr/saturate.h"
#include "overlays/overlays.h"
#include "overlays/root/overlay_root.h"
#include "shell/controls/input.h"
#include "shell/hud/hud.h"
#include "shell/hud/hud_draw.h"
#include "shell/language_setting.h"
#include "shell/player.h"
#include "shell/viewport.h"
#include "text/text_layout.h"

namespace {

// The unit's state. save_prompt_reset clears `kind`; the buttons' rects
// of the last prompt drawn are kept.
struct save_prompt_state {
  i32 kind = save_prompt_none;
  i32 yes[4] = {0, 0, 0, 0};
  i32 no[4] = {0, 0, 0, 0};
};
save_prompt_state g_prompt;

enum { text_no, text_yes, text_full1, text_full2, text_saved, text_overwrite, text_save };

// Rows follow the language numbers and columns follow the text enum above. The assertion checks
// only the number of rows, so a change of order in either place must be made here too.
const char* const k_texts[][7] = {
    {"いいえ", "はい", "セーブ領域に", "空きが有りません", "セーブしました", "上書きしますか",
     "セーブしますか"},
    {"No", "Yes", "Not enough free", "space to save.", "Data saved.", "Overwrite data?", "Wish to save?"},
    {"Non", "Oui", "Espace insuffisant", "pour sauvegarder.", "Sauvegarde réussie", "Ecraser données ?",
     "Enregistrer ?"},
    {"No", "Sí", "Espacio libre", "insuficiente.", "Datos guardados.", "¿Sobrescribir datos?",
     "¿Quieres guardar?"},
    {"Nein", "Ja", "Nicht genug Platz", "zum Speichern.", "Daten gespeichert.", "Daten überschreiben?",
     "Möchtest Du speichern?"},
    {"No", "Sì", "Spazio libero", "insufficiente.", "Dati salvati.", "Sovrascrivo dati?", "Vuoi salvare?"},
};
static_assert(std::size(k_texts) == language_count);

i32 language() { return language_or_english(get_language()); }

u32 word(edition_addr a) { return guest_read32(game_addr(a)); }

// Jumps to the caller's return address, so the hooked routine's body does not run. Hooks that
// leave the routine to run return 0 and do not touch the program counter.
int return_at_once() {
  mips_set_reg(MIPS_PC, mips_get_reg(MIPS_RA));
  return 1;
}

i32 trunc_i(f32 v) { return klvr::saturate_cast<i32>(v); }

}  // namespace

i32 save_prompt_current() { return g_prompt.kind; }

const char* save_prompt_text(i32 lang, i32 index) {
  if (lang < 0 || lang >= language_count || index < 0 || index >= 7) return "";
  return k_texts[lang][index];
}

int save_prompt_blank_text() {
  blank_vram_rows(256, 303);
  return return_at_once();
}

int save_prompt_hide_window() {
  const guest_addr a1 = mips_get_reg(MIPS_A1);
  // The routine is skipped whether or not a window could be marked hidden.
  if (a1 != 0) hide_game_window(a1);
  return return_at_once();
}

int save_prompt_close() {
  // The prompt ends in any phase, but the touch layout is set only in phases 2 to 8.
  g_prompt.kind = save_prompt_none;
  const u32 phase = word(game::save_prompt::phase_word);
  if (phase >= 2 && phase <= 8) set_touch_layout(6);
  return 0;
}

int save_prompt_open() {
  set_touch_layout(6);
  // The value is stored unchecked; a kind with no case in the draw pass or the touch query shows
  // nothing and reports 0.
  g_prompt.kind = static_cast<i32>(mips_get_reg(MIPS_A0));
  return 0;
}

void save_prompt_install_hooks() {
  using namespace game::save_prompt;
  mips_add_hook(game_addr(blank_text), save_prompt_blank_text, 0);
  mips_add_hook(game_addr(hide_window), save_prompt_hide_window, 0);
  mips_add_hook(game_addr(close), save_prompt_close, 0);
  mips_add_hook(game_addr(open), save_prompt_open, 0);
}

void save_prompt_reset() { g_prompt.kind = save_prompt_none; }
void save_prompt_shutdown() {}

i32 save_prompt_kind() {
  switch (g_prompt.kind) {
    case save_prompt_overwrite: return 1;
    case save_prompt_save: return 2;
    // The draw pass makes the same test on the result word, so the reported kind and the text
    // shown agree.
    case save_prompt_message: return word(game::save_prompt::result_word) == 10 ? 5 : 3;
    default: return 0;
  }
}

void save_prompt_button_rect(i32 element, i32 out[4]) {
  const i32* r = element == hud_save_yes ? g_prompt.yes : element == hud_save_no ? g_prompt.no : nullptr;
  if (!r) return;
  const i32* g = get_game_rect();
  const i32* s = get_screen_rect();
  // Game units span 256 by 207, with the picture's top at y 20. In a game rectangle 1024 by 828 at
  // the origin both scales are 4, so a top edge of 87 lands at (87 - 20) * 4 = 268 before the
  // screen corner is subtracted.
  const f32 sx = static_cast<f32>(g[2] - g[0]) / 256.0f, sy = static_cast<f32>(g[3] - g[1]) / 207.0f;
  for (i32 c = 0; c < 2; ++c) {
    out[2 * c] = g[0] + trunc_i(sx * static_cast<f32>(r[2 * c])) - s[0];
    out[2 * c + 1] = g[1] + trunc_i(sy * static_cast<f32>(r[2 * c + 1] - 20)) - s[1];
  }
}

void save_prompt_choose(i32 element) {
  // Moves only the game's cursor, 0 for yes and 1 for no; the prompt stays open until the close
  // hook runs.
  if (element == hud_save_yes) guest_write32(game_addr(game::save_prompt::cursor_word), 0);
  if (element == hud_save_no) guest_write32(game_addr(game::save_prompt::cursor_word), 1);
}

const i32* save_prompt_yes_rect() { return g_prompt.yes; }
const i32* save_prompt_no_rect() { return g_prompt.no; }

void draw_save_prompt(ui_widget* target) {
  const i32 lang = language();
  const char* const* t = k_texts[lang];
  const char* line1 = "";
  const char* line2 = "";
  bool buttons = false;
  switch (g_prompt.kind) {
    case save_prompt_save: line1 = t[text_save], buttons = true; break;
    case save_prompt_overwrite: line1 = t[text_overwrite], buttons = true; break;
    case save_prompt_message:
      if (word(game::save_prompt::result_word) == 10)
        line1 = t[text_full1], line2 = t[text_full2];
      else
        line1 = t[text_saved];
      break;
    default: return;
  }
  if (!select_overlay_font(1.1f)) return;
  const f32 j = is_jp_edition ? 3.0f : 0.0f;
  const nk_color c = overlay_light_colour;

  // Both buttons take the wider label plus 8, and 0.55 is half of the 1.1 font scale. A width of
  // 20 gives 28 * 0.55 = 15.4, so yes runs from 64 to 95 and no, 96 further right, from 160 to
  // 191.
  const f32 t_half =
      static_cast<f32>(trunc_i(std::max(text_width_utf8(t[text_yes]), text_width_utf8(t[text_no]))) + 8) *
      0.55f;
  i32* const yes = g_prompt.yes;
  i32* const no = g_prompt.no;
  yes[0] = trunc_i(80.0f - t_half), yes[1] = 87, yes[2] = trunc_i(t_half + 80.0f), yes[3] = 111;
  no[0] = yes[0] + 96, no[1] = yes[1], no[2] = yes[2] + 96, no[3] = yes[3];

  if (*line1) {
    f32 o = 0;
    // Measuring all five messages keeps the frame equally wide whichever one is shown. A widest
    // text of 150 gives 45 to 210.
    for (i32 k : {text_full1, text_full2, text_saved, text_overwrite, text_save})
      o = std::max(o, text_width_utf8(t[k]));
    const i32 frame[4] = {trunc_i(128.0f - o * 0.55f), 49, trunc_i(o * 0.55f + 128.0f), *line2 ? 91 : 74};
    draw_dialog_frame(target, frame, 0);
    text_draw_utf8(target, line1, c, text_align_centre, nullptr, 128.0f, 49.0f + j);
    if (*line2) text_draw_utf8(target, line2, c, text_align_centre, nullptr, 128.0f, 66.0f + j);
  }
  if (buttons) {
    // The highlighted frame style appears only in joystick mode; otherwise both buttons look
    // alike.
    const bool pad = joystick_mode();
    const u32 cursor = word(game::save_prompt::cursor_word);
    draw_dialog_frame(target, g_prompt.yes, pad && cursor == 0 ? 2 : 1);
    text_draw_utf8(target, t[text_yes], c, text_align_centre, nullptr, 80.0f, 87.0f + j);
    draw_dialog_frame(target, g_prompt.no, pad && cursor == 1 ? 2 : 1);
    text_draw_utf8(target, t[text_no], c, text_align_centre, nullptr, 176.0f, 87.0f + j);
  }
}
