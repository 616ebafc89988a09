#pragma once
// Three small overlays of short game texts: the caption (a one- or
// two-line window text such as an area name), the corner message (the
// boxed text at the bottom of the picture) and the item popup (the text
// shown when the player picks an item up).
#include <iterator>
#include <string>

#include "emu/game/game_addresses.h"
#include "klvr/types.h"
#include "overlays/root/overlay_root.h"

struct ui_widget;

// The hook sites: game::caption_hook_sites and game::item_popup_hook_sites.
inline constexpr u32 caption_site_count = std::size(game::caption_hook_sites);
inline constexpr u32 item_popup_site_count = std::size(game::item_popup_hook_sites);

// Caption.
struct caption_view {
  bool captured, shown;
  f32 x, y;
  const std::string* lines;  // two
};
caption_view caption_state();
int caption_on_show();
void post_t_moji();
void draw_caption(ui_widget* target);

// Corner message.
struct corner_view {
  i32 side;  // 0 none, 3 left, 2 right
  const std::string* text;
  bool visible;
  f32 box_width, scroll_range, offset;
  i32 pause;
  bool forward;
};
corner_view corner_message_state();
void corner_message_check();
void corner_message_capture();
// The renderer's forms: each gives back the value it is passed.
u32 corner_message_check(u32 value);
u32 corner_message_capture(u32 value);
// The box {x0, y0, x1, y1} in game units for the current side and input.
void corner_message_box(i32 out[4]);
void draw_corner_message(ui_widget* target);

// Item popup.
struct item_popup_view {
  bool visible, shown;
  f32 x, y;
  const std::string* text;
};
item_popup_view item_popup_state();
// The message of a language with the item's name.
std::string item_popup_message(i32 language, const std::string& name);
int item_popup_on_show();
void post_item_m3();
void draw_item_popup(ui_widget* target);
