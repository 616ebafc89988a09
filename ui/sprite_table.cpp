/*
 * Holds the fixed tables that tie a sprite id to its source, either a whole image file or a named
 * atlas region, and the lookups over them. Each table is built on its first request and is
 * constant afterwards, so row pointers from the lookups stay valid until program exit. The image
 * rows and name rows together cover ids 0 to 438 without gap or overlap, so an id belongs in just
 * one of them. The name rows come from lists and numbered runs and are then sorted, because their
 * lookup is a binary search.
 */
#include "ui/sprite_table.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr i32 N = sprite_gl_nearest, L = sprite_gl_linear, R = sprite_gl_repeat, C = sprite_gl_clamp;

std::vector<sprite_name_row> build_names() {
  std::vector<sprite_name_row> rows;
  // Takes the name by value, so each row owns its text and the loops below can reuse one buffer.
  auto add = [&](sprite_id id, i32 atlas, std::string name) { rows.push_back({id, atlas, std::move(name)}); };
  const struct {
    const char* name;
    // Ids are written out here because the run has holes: 35, 40-44 and 49-53 are whole images in
    // the other table.
    sprite_id id;
  } buttons[] = {
      {"slot_btn_glow", 26},
      {"resume_btn_out", 13},
      {"resume_btn_over", 14},
      {"back_arrow_out", 15},
      {"back_arrow_over", 16},
      {"pad_btn_a", 17},
      {"pad_btn_b", 18},
      {"pad_btn_x", 19},
      {"pad_btn_y", 20},
      {"pad_btn_l", 21},
      {"pad_btn_r", 22},
      {"check_btn_checker", 23},
      {"check_btn_checked", 24},
      {"check_btn_unchecked", 25},
      {"box_corner_top_left", 27},
      {"box_corner_top_right", 28},
      {"box_corner_bottom_right", 29},
      {"box_corner_bottom_left", 30},
      {"box_over_corner_top_left", 31},
      {"box_over_corner_top_right", 32},
      {"box_over_corner_bottom_right", 33},
      {"box_over_corner_bottom_left", 34},
      {"main_btn_corner_top_left", 36},
      {"main_btn_corner_top_right", 37},
      {"main_btn_corner_bottom_right", 38},
      {"main_btn_corner_bottom_left", 39},
      {"valid_btn_corner_top_left", 45},
      {"valid_btn_corner_top_right", 46},
      {"valid_btn_corner_bottom_right", 47},
      {"valid_btn_corner_bottom_left", 48},
      {"selector_top_left_small", 54},
      {"selector_bottom_left_small", 55},
      {"selector_top_right_small", 56},
      {"selector_bottom_right_small", 57},
      {"selector_top_left_large", 58},
      {"selector_bottom_left_large", 59},
      {"selector_top_right_large", 60},
      {"selector_bottom_right_large", 61},
  };
  for (const auto& b : buttons) add(b.id, 0, b.name);
  const char* sliders[] = {"slider_transparent", "slider_red", "slider_green", "slider_blue", "slider_btn"};
  // The position in the list decides the id, so reordering the names would change which picture an
  // id shows; slider_btn, at position 4, gets 66.
  for (i32 i = 0; i < 5; ++i) add(62 + i, 1, sliders[i]);
  const char* cloak[] = {"cloak_inside_front", "cloak_outside_front", "cloak_sprite_front",
                         "cloak_inside_back",  "cloak_outside_back",  "cloak_sprite_back"};
  for (i32 i = 0; i < 6; ++i) add(67 + i, 2, cloak[i]);
  // The order must agree with the header's ids: candle_base at position 5 gives 73 + 5 = 78, and
  // cursor_anim_00 at position 6 gives 79.
  const char* misc[] = {
      "candle_anim_00", "candle_anim_01", "candle_anim_02",       "candle_anim_03",        "candle_anim_04",
      "candle_base",    "cursor_anim_00", "cursor_anim_01",       "cursor_anim_02",        "cursor_anim_03",
      "cursor_anim_04", "cursor_anim_05", "gargoyle_corner_left", "gargoyle_corner_right", "stat_down",
      "stat_same",      "stat_up"};
  for (i32 i = 0; i < 17; ++i) add(73 + i, 4, misc[i]);
  char buf[32];
  for (i32 yy = 0; yy < 3; ++yy)
    for (i32 xx = 0; xx < 16; ++xx) {
      std::snprintf(buf, sizeof buf, "load_%02d_%02d", xx, yy);
      // Frames are blocks of 16 ids, though the name puts the column first: xx = 3, yy = 1 is
      // "load_03_01" with id 90 + 16 + 3 = 109. sprite_area_picture repeats this formula, so the
      // two must change together.
      add(90 + 16 * yy + xx, 3, buf);
    }
  // Each run starts where the one before it ends: relics fill 138-167, familiars 168-174 and
  // weapons 175-348. Lengthening one means moving all ids after it.
  for (i32 n = 0; n < 30; ++n) {
    std::snprintf(buf, sizeof buf, "relic_%02d", n);
    add(138 + n, 5, buf);
  }
  for (i32 n = 0; n < 7; ++n) {
    std::snprintf(buf, sizeof buf, "familiar_%02d", n);
    add(168 + n, 6, buf);
  }
  for (i32 n = 0; n < 174; ++n) {
    std::snprintf(buf, sizeof buf, "weapon_%03d", n);
    add(175 + n, 7, buf);
  }
  for (i32 n = 0; n < 90; ++n) {
    std::snprintf(buf, sizeof buf, "armor_%02d", n);
    // The last row, armor_89, gets 349 + 89 = 438, one below sprite_empty_id.
    add(349 + n, 8, buf);
  }
  // The button list opens with id 26 ahead of 13, so the rows are not yet in order here. No id
  // occurs twice, so the sort has a single possible result.
  std::sort(rows.begin(), rows.end(),
            [](const sprite_name_row& a, const sprite_name_row& b) { return a.id < b.id; });
  return rows;
}

}  // namespace

const std::vector<sprite_image_row>& sprite_image_table() {
  // Strips repeat along one axis only: the top and bottom borders along s, the left and right ones
  // along t. Row position is not the id; id 35 directly follows 12.
  static const std::vector<sprite_image_row> rows = {
      {0, "images/pause_screen_header.png", 1, N, N, R, C},
      {1, "splashes/splash_tessaly.png", 1, L, L, C, C},
      {2, "images/tavrel_equip.png", 1, L, L, C, C},
      {3, "images/tavrel_portrait.png", 1, L, L, C, C},
      {4, "backgrounds/bg_start_screen.png", 1, L, L, C, C},
      {5, "backgrounds/bg_main_screen.png", 1, L, L, C, C},
      {6, "backgrounds/bg_game_screen.png", 1, L, L, C, C},
      {7, "backgrounds/bg_game_screen_bottom.png", 1, L, L, C, C},
      {8, "backgrounds/bg_black.png", 1, L, L, C, C},
      {9, "logos/logo_klvr_eu.png", 1, L, L, C, C},
      {10, "logos/logo_klvr_jp.png", 1, L, L, C, C},
      {11, "buttons/scroller_bar.png", 1, N, N, C, R},
      {12, "buttons/scroller_btn.png", 0, N, N, C, C},
      {35, "buttons/box_fill.png", 1, N, N, R, C},
      {40, "buttons/main_btn_border_top.png", 1, N, N, R, C},
      {41, "buttons/main_btn_border_right.png", 1, N, N, C, R},
      {42, "buttons/main_btn_border_bottom.png", 1, N, N, R, C},
      {43, "buttons/main_btn_border_left.png", 1, N, N, C, R},
      {44, "buttons/main_btn_fill.png", 1, N, N, R, C},
      {49, "buttons/valid_btn_border_top.png", 1, N, N, R, C},
      {50, "buttons/valid_btn_border_right.png", 1, N, N, C, R},
      {51, "buttons/valid_btn_border_bottom.png", 1, N, N, R, C},
      {52, "buttons/valid_btn_border_left.png", 1, N, N, C, R},
      {53, "buttons/valid_btn_fill.png", 1, N, N, R, C},
  };
  return rows;
}

const std::vector<sprite_atlas_row>& atlas_dir_table() {
  static const std::vector<sprite_atlas_row> rows = {
      {0, "atlas/buttons"},   {1, "atlas/sliders"}, {2, "atlas/cloak_color"},
      {3, "atlas/load"},      {4, "atlas/misc"},    {5, "atlas/relics"},
      {6, "atlas/familiars"}, {7, "game/weapons"},  {8, "atlas/armors"},
  };
  return rows;
}

const std::vector<sprite_name_row>& sprite_name_table() {
  static const std::vector<sprite_name_row> rows = build_names();
  return rows;
}

// A linear scan is enough for so short a table.
const sprite_image_row* sprite_image_find(sprite_id id) {
  for (const sprite_image_row& r : sprite_image_table())
    if (r.id == id) return &r;
  return nullptr;
}

const sprite_name_row* sprite_name_find(sprite_id id) {
  const auto& rows = sprite_name_table();
  // Finds the first row whose id is not below the wanted one, which may be a different id: 35
  // lands on the row of 36, and 439 lands on the end. Hence both checks before the row is
  // returned.
  auto it = std::lower_bound(rows.begin(), rows.end(), id,
                             [](const sprite_name_row& r, sprite_id v) { return r.id < v; });
  return it != rows.end() && it->id == id ? &*it : nullptr;
}

// Clamping keeps the result within 90-137 for any input: area 20 with frame -1 gives 90 + 0 + 15 =
// 105.
sprite_id sprite_area_picture(i32 area, i32 frame) {
  return 90 + 16 * std::clamp(frame, 0, 2) + std::clamp(area, 0, 15);
}
