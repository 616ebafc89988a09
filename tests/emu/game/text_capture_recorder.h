#pragma once
// Records the renderer's corner-message calls in order ('c' capture, 'k'
// check), at most text_capture_log_max of them (when full, the older half
// is dropped), and passes each on to the text overlays' own table when the
// program links them; without them, the capture hides the corner box as
// theirs does.
#include <cstddef>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "emu/game/render_replace.h"
#include "emu/services/text_capture.h"

inline constexpr size_t text_capture_log_max = 4096;

namespace text_capture_recorder {

inline std::vector<char> log;
inline const text_capture_service* next = nullptr;

inline void note(char what) {
  if (log.size() >= text_capture_log_max) log.erase(log.begin(), log.begin() + text_capture_log_max / 2);
  log.push_back(what);
}

inline void hide_corner_box() {
  const u32 index = guest_read32(game_addr(game::corner_window_number));
  if (index >= sprite_entry_count) return;
  u8* e = guest_span(game_addr(game::sprite_entries) + sprite_entry_size * index, sprite_entry_size);
  using L = sprite_entry_layout;
  if (!e || e[L::kind] != sprite_entry_shaded_quad || klvr::load_le16(e + L::flags) != 17) return;
  auto s16 = [e](u32 o) { return static_cast<i16>(klvr::load_le16(e + o)); };
  if (s16(L::y_of(0)) == 208 && s16(L::y_of(1)) == 208 && s16(L::y_of(2)) == 223 && s16(L::y_of(3)) == 223 &&
      (s16(L::x_of(0)) == 7 || s16(L::x_of(1)) == 244))
    klvr::store_le16(e + L::flags, sprite_flag_hidden);
}

inline u32 capture(u32 value) {
  note('c');
  if (next) return next->corner_message_capture(value);
  hide_corner_box();
  return value;
}
inline u32 check(u32 value) {
  note('k');
  return next ? next->corner_message_check(value) : value;
}
inline const text_capture_service table = {.corner_message_capture = capture, .corner_message_check = check};

}  // namespace text_capture_recorder

// The record; the first call puts the recorder in front of the installed
// table.
inline std::vector<char>& text_capture_log() {
  static const bool installed = [] {
    text_capture_recorder::next = installed_text_capture_service();
    set_text_capture_service(&text_capture_recorder::table);
    return true;
  }();
  (void)installed;
  return text_capture_recorder::log;
}
