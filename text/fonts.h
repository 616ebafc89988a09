#pragma once
// The bitmap fonts: six fonts in binary BMFont files (version 3), loaded
// after the guest boot with their page images in a texture set named like
// the font, and freed at the end of the run. Look-ups of glyphs and
// kerning pairs are binary searches over the sorted lists.
#include <string>
#include <vector>

#include "klvr/types.h"

struct font_list_entry {
  const char* name;  // also the base name of the file and of the texture set
  u8 px_per_unit;    // font pixels per text unit at scale 1.0
};
// The fonts load_fonts loads, in this order.
extern const font_list_entry font_list[6];

struct glyph {
  u32 code;
  i16 xadvance, xoffset, yoffset;
  u16 width, height;
  u32 left, top, right, bottom;  // source rectangle in the page image
  u8 page;                       // counted from 0
};

struct kerning_pair {
  u64 key;  // first << 32 | second
  i16 amount;
};

struct font {
  std::string name;
  u16 line_height = 0;
  u16 base = 0;
  u8 px_per_unit = 0;
  f32 scale = 1.0f;
  std::vector<std::string> page_names;
  std::vector<u32> page_textures;     // index in the font's texture set, per page
  std::vector<glyph> glyphs;          // ascending code points
  const glyph* fallback = nullptr;    // U+2666, else the first at or above '?'
  std::vector<kerning_pair> kerning;  // ascending keys
};

// Reads a BMFont v3 binary file held in memory into `out` (name and
// px_per_unit are left to the caller; no textures). A damaged file is
// refused with a "WARNING: " line naming `what`: a wrong header, an
// unknown block, a block header cut short, a block larger than the file,
// an info block under 14 bytes, a common block under 15, a chars or
// kerning block that is not a whole number of records. Glyphs whose page
// is 0 or above the page count are dropped with a warning; glyphs out of
// code-point order are sorted (with a warning).
bool font_parse(const u8* data, size_t size, font& out, const char* what);

// The glyph of a code point, nullptr when the font has none.
const glyph* font_find_glyph(const font& f, u32 code);
// The kerning amount of the pair (first, second), 0 when there is none.
i16 font_kerning(const font& f, u32 first, u32 second);

// Loads every entry of font_list from base_dir + "assets/ui/game/fonts/":
// fonts that fail are left out, each with a warning (a missing file, a
// damaged one).
void load_fonts();
// Frees every font's texture set and the fonts; clears the current font.
void free_fonts();
// Releases one font record's lists and name.
void font_free(font& f);
// The loaded fonts in font_list order, and the first of them with exactly
// this name (nullptr when none).
const std::vector<font>& loaded_fonts();
font* font_find(const std::string& name);
// Appends a font record to the loaded list (load_fonts does this for each
// font it loads; tests add fonts made in memory). Any current font must be
// selected again afterwards.
void font_adopt(font f);
