// Stand-in for the text overlays until they land: the post calls do
// nothing, nothing is drawn, and the corner-message calls are recorded and
// hide the corner box as the capture does.
#include "standins/text_overlays.h"

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "emu/game/render_replace.h"
#include "emu/services/text_calls.h"
#include "emu/services/text_capture.h"
#include "overlays/overlays.h"

void corner_message_reset() {}
void save_prompt_reset() {}
void credits_reset() {}
void dialogue_reset() {}
void caption_reset() {}
void item_popup_reset() {}
void corner_message_init() {}
void save_prompt_install_hooks() {}
void credits_install_hooks() {}
void dialogue_install_hooks() {}
void caption_install_hooks() {}
void item_popup_install_hooks() {}
void save_prompt_shutdown() {}
void credits_shutdown() {}
void item_popup_shutdown() {}
void draw_game_overlays(ui_widget*, const i32*) {}

std::vector<char>& text_capture_log() {
  static std::vector<char> log;
  return log;
}

namespace {

// The game calls both once a frame for as long as it runs: the log keeps
// only the newest calls.
void note_call(char what) {
  std::vector<char>& log = text_capture_log();
  if (log.size() >= text_capture_log_max) log.erase(log.begin(), log.begin() + text_capture_log_max / 2);
  log.push_back(what);
}

u32 corner_message_capture(u32 value) {
  note_call('c');
  const u32 index = guest_read32(game_addr(game::corner_window_number));
  if (index >= sprite_entry_count) return value;
  u8* e = guest_span(render_data().sprite_entries + sprite_entry_size * index, sprite_entry_size);
  using L = sprite_entry_layout;
  if (!e || e[L::kind] != sprite_entry_shaded_quad) return value;
  auto s16 = [e](u32 o) { return static_cast<i16>(klvr::load_le16(e + o)); };
  // The corner box: a shaded quad on the bottom line (corners 0 and 1 at y
  // 208, 2 and 3 at 223), starting at x 7 or ending at 244.
  if (klvr::load_le16(e + L::flags) == (sprite_flag_semi_trans | 0x10) && s16(L::y_of(0)) == 208 &&
      s16(L::y_of(1)) == 208 && s16(L::y_of(2)) == 223 && s16(L::y_of(3)) == 223 &&
      (s16(L::x_of(0)) == 7 || s16(L::x_of(1)) == 244))
    klvr::store_le16(e + L::flags, sprite_flag_hidden);
  return value;
}

u32 corner_message_check(u32 value) {
  note_call('k');
  return value;
}

void post_nothing() {}

const text_overlay_service k_text_overlays = {
    .post_k_moji = post_nothing,
    .post_t_moji = post_nothing,
    .post_item_m3 = post_nothing,
};
const text_capture_service k_text_capture = {
    .corner_message_capture = corner_message_capture,
    .corner_message_check = corner_message_check,
};
[[maybe_unused]] const bool k_installed =
    (set_text_overlay_service(&k_text_overlays), set_text_capture_service(&k_text_capture), true);

}  // namespace
