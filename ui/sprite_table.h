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
