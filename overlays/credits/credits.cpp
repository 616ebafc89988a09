/*
 * Scrolls the application's opening text or credits roll up over the picture. The hook function
 * credits_on_frame sets up the scroll while the game object is in state 0 and moves it in every
 * other state; draw_credits then draws the lines that lie in the picture. Both share g_scroll and
 * choose their list by the stage's text and the current language.
 */
#include "overlays/credits/credits.h"

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_rules.h"
#include "overlays/overlays.h"
#include "shell/language_setting.h"
#include "shell/player.h"
#include "text/text_codes.h"
#include "text/text_layout.h"

namespace {

struct scroll_state {
  // The y of the first line's top, the line distance, and the units moved per hook call.
  f32 y = 0, pitch = 22, speed = 0;
};
scroll_state g_scroll;

i32 language_now() { return language_or_english(get_language()); }

// The list of the stage module: the opening text in the opening stage,
// else the credits roll.
const std::vector<std::string>& lines_now() {
  return stage_credits_text() == credits_text::opening ? opening_text_lines(language_now())
                                                       : credits_roll_lines(language_now());
}

}  // namespace

credits_view credits_state() { return {g_scroll.y, g_scroll.pitch, g_scroll.speed}; }

void credits_install_hooks() {
  init_credits_texts();
  install_hook_sites(game::credits_hook_sites, credits_on_frame);
}
void credits_reset() {}
void credits_shutdown() {}

int credits_on_frame() {
  set_touch_layout(7);
  bool ok = false;
  const i16 state = static_cast<i16>(guest_read16(mips_get_reg(MIPS_A0) + game::object_state, &ok));
  if (!ok) return 0;
  if (state != 0) {
    g_scroll.y -= g_scroll.speed;
    return 0;
  }
  const credits_text text = stage_credits_text();
  f32 divisor = 0;
  const std::vector<std::string>* list = nullptr;
  if (text == credits_text::roll) {
    list = &credits_roll_lines(language_now());
    divisor = 16200;
  } else if (text == credits_text::opening) {
    list = &opening_text_lines(language_now());
    divisor = 5280;
  } else {
    return 0;
  }
  g_scroll.y = 248;
  g_scroll.pitch = 22;
  // The divisor is the number of calls the whole list takes to pass. An opening list of 45 lines
  // moves 248 + 990 = 1238 units in 5280 calls, about 0.234 each.
  g_scroll.speed = (248.0f + 22.0f * static_cast<f32>(list->size())) / divisor;
  return 0;
}

void draw_credits(ui_widget* target) {
  // credits_on_frame sets layout 7, so another layout means that no credits are running.
  if (get_touch_layout(false) != 7) return;
  if (!font_select(overlay_font_name(), text_units_game)) return;
  font_set_scale(1.2f);
  const std::vector<std::string>& lines = lines_now();
  if (g_scroll.y >= 240 || lines.empty()) return;
  const nk_color c = overlay_light_colour;
  const f32 clip[4] = {0, 0, 512, 240};
  std::vector<u32> cps;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const f32 y = g_scroll.y + static_cast<f32>(i) * 22.0f;
    // Lines run downwards, so the first one below the picture ends the loop, while lines above it
    // are only skipped.
    if (y >= 240) break;
    if (y < -22) continue;
    utf8_to_codepoints(lines[i].c_str(), cps);
    const text_rect r = text_measure(cps);
    text_draw(target, cps, c, text_align_left, clip, 128.0f - (r.right - r.left) / 2.0f, y);
  }
}
