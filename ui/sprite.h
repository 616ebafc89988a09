#pragma once
// Sprite atlases and the sprite registry: widgets ask for a picture by its
// `sprite_id` and get a texture record naming the GL texture and the region
// of it to draw. An id is resolved once, on its first request, to a whole
// image file or to a named rectangle of one of the nine atlases; later
// requests return the same record until the id is unloaded.
#include <string>
#include <unordered_map>

#include "ui/sprite_table.h"
#include "ui/texture.h"

struct sprite_region {
  f32 x, y, w, h;  // texels from the top-left corner of the atlas picture
};

// The index of one atlas: lower-case sprite name -> rectangle.
struct sprite_atlas {
  std::unordered_map<std::string, sprite_region> regions;
  std::string name;  // as given, e.g. "atlas/buttons"
};

// An atlas named `name` with its index read from asset_path("ui/" + name
// + ".txt"); a missing index gives an atlas without regions.
sprite_atlas* sprite_atlas_create(const char* name);
// Fills the atlas's regions from its index file.
void sprite_atlas_parse(sprite_atlas* atlas);
// Adds the rectangles of index text `text` (one "key = x y w h" a line).
// A line shorter than two characters before trimming (empty, a carriage
// return alone, one character) ends the index: the lines after it are not
// read. Each number converts as atoi does (text that is not a number gives
// 0). A line without " = ", without a key or with fewer than four numbers
// is skipped with a warning; a line of blanks is skipped without one; a
// later line of the same key wins. Returns the lines stored.
i32 sprite_atlas_parse_text(sprite_atlas* atlas, const std::string& text);
// The rectangle stored under `key` (already lower case), or null.
const sprite_region* sprite_atlas_find(const sprite_atlas* atlas, const std::string& key);

// The record of `id`. Id 439, an atlas sprite missing from its index and a
// picture that cannot be loaded give the empty sprite (the last two with a
// warning): it shows nothing. An id outside 0-439 names no sprite and gives
// null, with a warning; every caller handles null (an image widget shows
// nothing for it). A failure is resolved once and kept until
// `ui_unload_sprite` of the id. `params` is not used: each id has its
// parameters in the table.
ui_texture* ui_get_sprite(sprite_id id, const texture_params* params = nullptr);
// Forgets the record of `id`; the next request makes a new one.
void ui_unload_sprite(sprite_id id);
// The static empty sprite: id 0xFFFFFFFF, no size, no region.
ui_texture* ui_empty_sprite();
// Frees every record and the atlases; the next request reads the indexes
// again (program end, and tests).
void ui_sprites_reset();
// The atlas of index 0-8 once created, else null.
const sprite_atlas* ui_sprite_atlas(i32 index);
