#pragma once
// The id space of UI pictures: which ids are whole image files (with their
// texture parameters), which are named regions of the nine sprite atlases,
// and the empty sprite. Plain data with no GL or file access, so that the
// asset generator builds every picture from the very table the registry
// resolves ids with.
#include <string>
#include <vector>

#include "klvr/types.h"

using sprite_id = i32;

constexpr sprite_id sprite_empty_id = 439;

// The ids the code names, each under its table name; the `first` ids open
// a numbered run of the table (relic_00, weapon_000, ...).
enum : sprite_id {
  sprite_pause_screen_header = 0,
  sprite_splash = 1,
  sprite_equip_character = 2,
  sprite_status_portrait = 3,
  sprite_bg_start_screen = 4,
  sprite_bg_main_screen = 5,
  sprite_bg_game_screen = 6,
  sprite_bg_game_screen_bottom = 7,
  sprite_bg_black = 8,
  sprite_resume_btn_out = 13,
  sprite_resume_btn_over = 14,
  sprite_back_arrow_out = 15,
  sprite_back_arrow_over = 16,
  sprite_check_btn_checker = 23,
  sprite_slot_btn_glow = 26,
  sprite_main_btn_fill = 44,
  sprite_slider_transparent = 62,
  sprite_slider_red = 63,
  sprite_slider_green = 64,
  sprite_slider_blue = 65,
  sprite_cloak_inside_front = 67,
  sprite_cloak_outside_front = 68,
  sprite_cloak_sprite_front = 69,
  sprite_cloak_inside_back = 70,
  sprite_cloak_outside_back = 71,
  sprite_cloak_sprite_back = 72,
  sprite_candle_anim_00 = 73,
  sprite_candle_base = 78,
  sprite_cursor_anim_00 = 79,
  sprite_gargoyle_corner_left = 85,
  sprite_gargoyle_corner_right = 86,
  sprite_stat_down = 87,
  sprite_stat_same = 88,
  sprite_stat_up = 89,
  sprite_first_area = 90,
  sprite_first_relic = 138,
  sprite_first_familiar = 168,
  sprite_first_weapon = 175,
  sprite_first_armour = 349,
};
constexpr i32 sprite_atlas_count = 9;

// GL enum values, spelled out here so the table needs no GL header.
enum : i32 {
  sprite_gl_nearest = 0x2600,
  sprite_gl_linear = 0x2601,
  sprite_gl_repeat = 0x2901,
  sprite_gl_clamp = 0x812F,
};

struct sprite_image_row {
  sprite_id id;
  const char* file;  // relative to "assets/ui/"
  u8 has_params;     // 0: the defaults (nearest, clamped)
  i32 min_filter, mag_filter, wrap_s, wrap_t;
};

struct sprite_atlas_row {
  i32 index;
  const char* name;  // relative to "assets/ui/", without ".png" / ".txt"
};

struct sprite_name_row {
  sprite_id id;
  i32 atlas;
  std::string name;
};

// The 24 single images, in id order.
const std::vector<sprite_image_row>& sprite_image_table();
// The nine atlases, by index.
const std::vector<sprite_atlas_row>& atlas_dir_table();
// The 415 atlas sprites, in id order.
const std::vector<sprite_name_row>& sprite_name_table();

// The row of `id` in either table, or null.
const sprite_image_row* sprite_image_find(sprite_id id);
const sprite_name_row* sprite_name_find(sprite_id id);

// The area picture `area` (clamped to 0-15) of frame `frame` (clamped to
// 0-2) in the load atlas.
sprite_id sprite_area_picture(i32 area, i32 frame);
