// Font atlas: TrueType fonts read through FreeType (outlines unhinted, as
// lines and quadratic curves), rasterized here with exact area coverage,
// packed on a skyline into one alpha texture, and measured through each
// font's nk_user_font. The only unit of the library that uses FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <math.h>
#include <stdio.h>

#include "gui/nk_internal.h"

// Turns font data into one texture and a glyph table, then answers width and glyph queries from
// that table. The add calls store configurations; a merged one joins the chain of the last font
// added. A bake opens the faces, measures the outlines, packs their boxes, rasterizes them and
// returns pixels that the caller must upload before nk_font_atlas_end frees them. The table stores
// no index: measuring, baking and nk_font_find_glyph must walk configurations and ranges in the
// same order. Kept data comes from the permanent allocator, work space from the temporary one.
extern const char nk_default_font_base85[];

enum {
  NK_CURSOR_DATA_W = 90,
  NK_CURSOR_DATA_H = 27,
  NK_FONT_MAX_BYTES = 64 << 20,  // a font file or blob larger than this is refused
  NK_FONT_MAX_GLYPHS = 1 << 17,
  // Pixels: a glyph box reaching further from its origin fits no texture
  // (and is far inside the int range, so boxes and their sizes are ints).
  NK_FONT_MAX_MEASURE = 1 << 24,
};

// Declared early because the height check on adding a font has to use the very scale the bake uses
// later.
static float nk_face_scale(FT_Face face, float pixel_height);

// Whether a scaled font unit lies within the measure bound (NaN does not).
static int nk_measure_fits(float v) {
  // The bound is a power of two, so its conversion to float is exact. A NaN fails both comparisons
  // and so counts as not fitting.
  return v >= -(float)NK_FONT_MAX_MEASURE && v <= (float)NK_FONT_MAX_MEASURE;
}

// Whether the glyph boxes of a font at its pixel height and oversampling,
// as far as its declared bounding box tells, fit the measure bound. Data
// that does not open as a font is left to the bake, which refuses it.
static int nk_font_height_fits(const struct nk_font_config* c) {
  FT_Library library;
  if (FT_Init_FreeType(&library)) return 1;
  FT_Face face;
  int fits = 1;
  if (!FT_New_Memory_Face(library, (const FT_Byte*)c->ttf_blob, (FT_Long)c->ttf_size, 0, &face)) {
    const float scale = nk_face_scale(face, c->size);
    // An oversampling of 0 counts as 1 here because this check runs on the caller's configuration,
    // before nk_font_atlas_add replaces the zeros in its own copy.
    const float sx = scale * (float)(c->oversample_h ? c->oversample_h : 1);
    const float sy = scale * (float)(c->oversample_v ? c->oversample_v : 1);
    const FT_BBox box = face->bbox;
    fits = nk_measure_fits((float)box.xMin * sx) && nk_measure_fits((float)box.xMax * sx) &&
           nk_measure_fits((float)box.yMin * sy) && nk_measure_fits((float)box.yMax * sy);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return fits;
}

// Our drawing of the seven cursors: "X" outline, "." fill. The texel at the
// top-left is the atlas's white texel.
static const char nk_cursor_data[NK_CURSOR_DATA_H][NK_CURSOR_DATA_W + 1] = {
    ". X            XXXXXXX           XXX               X         XX           XX              ",
    "  XX           X.....X           X.X              X.X       X.X           X.X             ",
    "  X.X          XXX.XXX          XX.XX            X...X     X..X           X..X            ",
    "  X..X           X.X           XXX.XXX          X.....X   X...XXXXXXXXXXXXX...X           ",
    "  X...X          X.X          XXXX.XXXX        X.......X X.....................X          ",
    "  X....X         X.X             X.X           XXXX.XXXX  X...XXXXXXXXXXXXX...X           ",
    "  X.....X        X.X             X.X              X.X      X..X           X..X            ",
    "  X......X       X.X       X     X.X     X        X.X       X.X           X.X             ",
    "  X.......X      X.X      XX     X.X     XX       X.X        XX           XX              ",
    "  X........X     X.X     XXX     X.X     XXX      X.X                                     ",
    "  X.........X    X.X   XXXXXXXXXXX.XXXXXXXXXXX    X.X    .XXXX                     XXXX.  ",
    "  X......XXXXX   X.X   X.....................X    X.X    X.XX                       XX.X  ",
    "  X...X..X       X.X   XXXXXXXXXXX.XXXXXXXXXXX    X.X    XX.X                       X.XX  ",
    "  X..XX..X     XXX.XXX   XXX     X.X     XXX      X.X    XXX.X                     X.XXX  ",
    "  X.X  X..X    X.....X    XX     X.X     XX       X.X    X  X.X                   X.X  X  ",
    "  XX   X..X    XXXXXXX     X     X.X     X        X.X        X.X                 X.X      ",
    "  X     X..X                     X.X              X.X         X.X               X.X       ",
    "        X..X                     X.X           XXXX.XXXX       X.X             X.X        ",
    "         XX                   XXXX.XXXX        X.......X        X.X           X.X         ",
    "                               XXX.XXX          X.....X          X.X         X.X          ",
    "                                XX.XX            X...X            X.X  X X  X.X           ",
    "                                 X.X              X.X              X.XXX XXX.X            ",
    "                                 XXX               X                X.XX XX.X             ",
    "                                                                    XX.X X.XX             ",
    "                                                                   XXXX. .XXXX            ",
    "                                                                                          ",
    "                                                                                          ",
};

// Region (x, y, w, h in the picture) and hot spot of each cursor.
static const struct {
  float x, y, w, h, hx, hy;
} nk_cursor_regions[NK_CURSOR_COUNT] = {
    {2, 0, 12, 19, 0, 0},  {15, 0, 7, 16, 3, 8},   {23, 0, 23, 23, 11, 11}, {47, 0, 9, 23, 4, 11},
    {57, 0, 23, 9, 11, 4}, {57, 10, 15, 15, 7, 7}, {73, 10, 15, 15, 7, 7},
};

/* --------------------------------------------------------------------------
 *  Ranges and configuration
 * -------------------------------------------------------------------------- */

const nk_rune* nk_font_default_glyph_ranges(void) {
  static const nk_rune ranges[] = {0x0020, 0x00FF, 0};
  return ranges;
}
const nk_rune* nk_font_chinese_glyph_ranges(void) {
  static const nk_rune ranges[] = {0x0020, 0x00FF, 0x3000, 0x30FF, 0x31F0, 0x31FF,
                                   0xFF00, 0xFFEF, 0x4E00, 0x9FAF, 0};
  return ranges;
}
const nk_rune* nk_font_cyrillic_glyph_ranges(void) {
  static const nk_rune ranges[] = {0x0020, 0x00FF, 0x0400, 0x052F, 0x2DE0, 0x2DFF, 0xA640, 0xA69F, 0};
  return ranges;
}
const nk_rune* nk_font_korean_glyph_ranges(void) {
  static const nk_rune ranges[] = {0x0020, 0x00FF, 0x3131, 0x3163, 0xAC00, 0xD79D, 0};
  return ranges;
}

// Glyphs in a range list, counted in 64 bits; -1 for a list the atlas
// cannot take (a range whose end lies below its start, or more glyphs than
// NK_FONT_MAX_GLYPHS).
static long long nk_range_count(const nk_rune* range) {
  // A start of 0 ends the list, so no range can begin at codepoint 0. A null list counts as 0
  // glyphs. Example: 0x20 to 0xFF gives 255 - 32 + 1 = 224.
  long long total = 0;
  for (const nk_rune* r = range; r && r[0] && r[1]; r += 2) {
    if (r[1] < r[0]) return -1;
    total += (long long)r[1] - (long long)r[0] + 1;
    // Tested after each range, so the sum stops growing soon after the limit however long the list
    // is.
    if (total > NK_FONT_MAX_GLYPHS) return -1;
  }
  return total;
}

// Default settings for a height: three samples across and one down, normalized texture coordinates
// and '?' for codepoints without a glyph. The data fields stay zero, so the caller or one of the
// add helpers has to supply the font.
struct nk_font_config nk_font_config(float pixel_height) {
  struct nk_font_config cfg;
  nk_zero(&cfg, sizeof cfg);
  cfg.size = pixel_height;
  cfg.oversample_h = 3;
  cfg.oversample_v = 1;
  cfg.coord_type = NK_COORD_UV;
  cfg.range = nk_font_default_glyph_ranges();
  cfg.fallback_glyph = '?';
  return cfg;
}

/* --------------------------------------------------------------------------
 *  Atlas set-up and fonts
 * -------------------------------------------------------------------------- */

static int nk_atlas_ready(const struct nk_font_atlas* a) {
  // Both allocators need both functions. The public calls test this first, since the four wrappers
  // below call through the pointers unchecked.
  return a && a->permanent.alloc && a->permanent.free && a->temporary.alloc && a->temporary.free;
}
static void* nk_perm_alloc(struct nk_font_atlas* a, nk_size n) {
  return a->permanent.alloc(a->permanent.userdata, 0, n);
}
static void nk_perm_free(struct nk_font_atlas* a, void* p) {
  // Null is filtered out here, so the failure paths can hand over blocks that were never
  // allocated.
  if (p) a->permanent.free(a->permanent.userdata, p);
}
static void* nk_temp_alloc(struct nk_font_atlas* a, nk_size n) {
  return a->temporary.alloc(a->temporary.userdata, 0, n);
}
static void nk_temp_free(struct nk_font_atlas* a, void* p) {
  if (p) a->temporary.free(a->temporary.userdata, p);
}

void nk_font_atlas_init_default(struct nk_font_atlas* atlas) {
  if (!atlas) return;
  // Zeroing forgets whatever the atlas held without freeing it, so an atlas already in use has to
  // go through nk_font_atlas_clear first.
  nk_zero(atlas, sizeof(*atlas));
  atlas->permanent.alloc = nk_malloc;
  atlas->permanent.free = nk_mfree;
  atlas->temporary = atlas->permanent;
}
void nk_font_atlas_init(struct nk_font_atlas* atlas, const struct nk_allocator* alloc) {
  if (!atlas || !alloc) return;
  nk_zero(atlas, sizeof(*atlas));
  atlas->permanent = *alloc;
  atlas->temporary = *alloc;
}
void nk_font_atlas_init_custom(struct nk_font_atlas* atlas, const struct nk_allocator* permanent,
                               const struct nk_allocator* temporary) {
  if (!atlas || !permanent || !temporary) return;
  nk_zero(atlas, sizeof(*atlas));
  atlas->permanent = *permanent;
  atlas->temporary = *temporary;
}

// Frees the glyph table and the pixels; no font keeps pointing into the
// table (its glyphs come back with the next bake that works).
static void nk_font_atlas_drop_bake(struct nk_font_atlas* atlas) {
  // The fonts are detached before the table is freed. With glyphs at 0, nk_font_find_glyph returns
  // null, so a query made between two bakes measures 0 instead of reading freed memory.
  for (struct nk_font* f = atlas->fonts; f; f = f->next) {
    f->glyphs = 0;
    f->fallback = 0;
    f->info.glyph_count = 0;
  }
  nk_perm_free(atlas, atlas->glyphs);
  atlas->glyphs = 0;
  atlas->glyph_count = 0;
  nk_perm_free(atlas, atlas->pixel);
  atlas->pixel = 0;
}

void nk_font_atlas_begin(struct nk_font_atlas* atlas) {
  // The fonts and their configurations stay; only the results of an earlier bake go.
  if (!nk_atlas_ready(atlas)) return;
  nk_font_atlas_drop_bake(atlas);
}

struct nk_font* nk_font_atlas_add(struct nk_font_atlas* atlas, const struct nk_font_config* config) {
  // Written as a negated comparison so that a NaN height is refused together with zero and
  // negative ones.
  if (!nk_atlas_ready(atlas) || !config || !config->ttf_blob || !config->ttf_size || !(config->size > 0.0f))
    return 0;
  if (config->ttf_size > (nk_size)NK_FONT_MAX_BYTES) return 0;
  // A height too large for its glyph boxes is refused as a height of 0 is.
  if (!nk_font_height_fits(config)) return 0;
  if (config->merge_mode && !atlas->fonts) return 0;  // nothing to merge into
  struct nk_font_config* cfg = (struct nk_font_config*)nk_perm_alloc(atlas, sizeof(*cfg));
  if (!cfg) return 0;
  // The atlas works on its own copy of the settings, so the caller's struct may go away after the
  // call. The range list is kept by pointer only and must live as long as the atlas uses the font.
  memcpy(cfg, config, sizeof(*cfg));
  // A configuration starts as a ring of one: n and p point at itself. Merging extends the ring,
  // and walkers stop when they come back to the head.
  cfg->n = cfg;
  cfg->p = cfg;
  cfg->next = 0;
  if (!cfg->oversample_h) cfg->oversample_h = 1;
  if (!cfg->oversample_v) cfg->oversample_v = 1;
  if (!cfg->range) cfg->range = nk_font_default_glyph_ranges();

  // Data not marked as owned is copied and the copy is marked as owned, so cleanup and clear free
  // it while the caller keeps its own buffer.
  if (!config->ttf_data_owned_by_atlas) {
    void* copy = nk_perm_alloc(atlas, cfg->ttf_size);
    if (!copy) {
      nk_perm_free(atlas, cfg);
      return 0;
    }
    memcpy(copy, config->ttf_blob, (size_t)cfg->ttf_size);
    cfg->ttf_blob = copy;
    cfg->ttf_data_owned_by_atlas = 1;
  }

  struct nk_font* font = 0;
  if (!cfg->merge_mode) {
    font = (struct nk_font*)nk_perm_alloc(atlas, sizeof(*font));
    if (!font) {
      // Only the copy made here is ours to free; data handed over as owned
      // stays with the caller when the add fails.
      if (!config->ttf_data_owned_by_atlas) nk_perm_free(atlas, cfg->ttf_blob);
      nk_perm_free(atlas, cfg);
      return 0;
    }
    nk_zero(font, sizeof(*font));
    font->config = cfg;
    // The user font's handle leads back to this font; nk_font_text_width and
    // nk_font_query_font_glyph get the font through it. The block therefore must not move once it
    // is handed out.
    font->handle.userdata.ptr = font;
    font->handle.height = cfg->size;
    font->handle.width = nk_font_text_width;
    font->handle.query = nk_font_query_font_glyph;
    font->info.height = cfg->size;
    font->fallback_codepoint = cfg->fallback_glyph;
    // The configuration points at the metrics embedded in the font. The bake recovers the font
    // itself from this address.
    cfg->font = &font->info;
    if (!atlas->fonts) {
      atlas->fonts = font;
    } else {
      struct nk_font* last = atlas->fonts;
      while (last->next) last = last->next;
      last->next = font;
    }
    atlas->font_num++;
  } else {
    // A merge goes to the font added last, so it has to follow the font it extends. It creates no
    // new font, and the function then returns null even though the add worked.
    struct nk_font* last = atlas->fonts;
    while (last->next) last = last->next;
    // Appended to the font's own chain (n forward, p back to the tail).
    struct nk_font_config* head = last->config;
    // The ring's head keeps its tail in p, so appending needs no walk. With head A and tail B,
    // adding C gives B.n = C, C.n = A and A.p = C.
    struct nk_font_config* tail = head->p;
    tail->n = cfg;
    cfg->p = tail;
    cfg->n = head;
    head->p = cfg;
    cfg->font = &last->info;
  }
  // The atlas's list of every configuration, in order of adding.
  if (!atlas->config) {
    atlas->config = cfg;
  } else {
    struct nk_font_config* it = atlas->config;
    while (it->next) it = it->next;
    it->next = cfg;
  }
  return font;
}

struct nk_font* nk_font_atlas_add_from_memory(struct nk_font_atlas* atlas, void* memory, nk_size size,
                                              float height, const struct nk_font_config* config) {
  // The height argument wins over the size in a given configuration, and the ownership flag is
  // forced to 0, so nk_font_atlas_add copies the memory and the caller stays its owner.
  if (!memory || !size) return 0;
  struct nk_font_config cfg = config ? *config : nk_font_config(height);
  cfg.ttf_blob = memory;
  cfg.ttf_size = size;
  cfg.size = height;
  cfg.ttf_data_owned_by_atlas = 0;
  return nk_font_atlas_add(atlas, &cfg);
}

// Adds data the atlas owns from now on; frees it when the add fails.
static struct nk_font* nk_font_atlas_add_owned(struct nk_font_atlas* atlas, void* memory, nk_size size,
                                               float height, const struct nk_font_config* config) {
  struct nk_font_config cfg = config ? *config : nk_font_config(height);
  cfg.ttf_blob = memory;
  cfg.ttf_size = size;
  cfg.size = height;
  cfg.ttf_data_owned_by_atlas = 1;
  // A null result alone does not mean failure, because a successful merge returns null too. The
  // font count and the tail of the configuration list are noted here and compared after the call.
  int had = atlas->font_num;
  struct nk_font_config* before = atlas->config;
  while (before && before->next) before = before->next;
  struct nk_font* font = nk_font_atlas_add(atlas, &cfg);
  struct nk_font_config* after = atlas->config;
  while (after && after->next) after = after->next;
  // The buffer is freed only if no font came back, the count is the same and the list has no new
  // tail. After a successful merge the tail differs and the stored configuration owns the buffer.
  if (!font && had == atlas->font_num && after == before) nk_perm_free(atlas, memory);
  return font;
}

struct nk_font* nk_font_atlas_add_from_file(struct nk_font_atlas* atlas, const char* path, float height,
                                            const struct nk_font_config* config) {
  if (!nk_atlas_ready(atlas) || !path) return 0;
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  // The size is checked before any memory is requested, so an empty, unseekable or oversized file
  // costs no allocation.
  if (size <= 0 || size > NK_FONT_MAX_BYTES || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    return 0;
  }
  void* memory = nk_perm_alloc(atlas, (nk_size)size);
  if (!memory) {
    fclose(f);
    return 0;
  }
  size_t got = fread(memory, 1, (size_t)size, f);
  fclose(f);
  // A short read is a failure: the rest of the buffer would hold undefined bytes that the font
  // parser would go on to read.
  if (got != (size_t)size) {
    nk_perm_free(atlas, memory);
    return 0;
  }
  return nk_font_atlas_add_owned(atlas, memory, (nk_size)size, height, config);
}

struct nk_font* nk_font_atlas_add_compressed(struct nk_font_atlas* atlas, void* data, nk_size size,
                                             float height, const struct nk_font_config* config) {
  if (!nk_atlas_ready(atlas) || !data || !size) return 0;
  // The length announced by the compressed data is bounded before it is allocated, and the
  // decompressor has to produce exactly that many bytes for the result to be used.
  nk_size n = nk_decompress_length((const unsigned char*)data, size);
  if (!n || n > (nk_size)NK_FONT_MAX_BYTES) return 0;
  unsigned char* out = (unsigned char*)nk_perm_alloc(atlas, n);
  if (!out) return 0;
  if (nk_decompress(out, n, (const unsigned char*)data, size) != n) {
    nk_perm_free(atlas, out);
    return 0;
  }
  return nk_font_atlas_add_owned(atlas, out, n, height, config);
}

struct nk_font* nk_font_atlas_add_compressed_base85(struct nk_font_atlas* atlas, const char* text,
                                                    float height, const struct nk_font_config* config) {
  if (!nk_atlas_ready(atlas) || !text) return 0;
  nk_size chars = (nk_size)strlen(text);
  // Five characters carry four bytes, and a partial group counts as a whole one. Twelve characters
  // give (12 + 4) / 5 = 3 groups, so 12 bytes of room.
  nk_size size = ((chars + 4) / 5) * 4;
  if (!size || size > (nk_size)NK_FONT_MAX_BYTES) return 0;
  // The decoded bytes are still compressed and are needed only during this call, hence the
  // temporary allocator. The expanded font gets a permanent block of its own in
  // nk_font_atlas_add_compressed.
  unsigned char* blob = (unsigned char*)nk_temp_alloc(atlas, size);
  if (!blob) return 0;
  nk_size got = nk_decode_85(blob, size, text);
  struct nk_font* font = got ? nk_font_atlas_add_compressed(atlas, blob, got, height, config) : 0;
  nk_temp_free(atlas, blob);
  return font;
}

struct nk_font* nk_font_atlas_add_default(struct nk_font_atlas* atlas, float height,
                                          const struct nk_font_config* config) {
  return nk_font_atlas_add_compressed_base85(atlas, nk_default_font_base85, height, config);
}

/* --------------------------------------------------------------------------
 *  Outlines and rasterizing
 * -------------------------------------------------------------------------- */

struct nk_tt_point {
  float x, y;
};
// An edge is stored with its upper end first, so y0 < y1 in pixels with y downward. The invert
// flag remembers that the contour ran the other way and gives the edge a negative sign when it is
// accumulated.
struct nk_tt_edge {
  float x0, y0, x1, y1;
  int invert;
};

// A growable array through the temporary allocator.
struct nk_tt_points {
  struct nk_font_atlas* atlas;
  struct nk_tt_point* p;
  int count, capacity;
  int* contour_ends;  // index one past each contour's last point
  int contours, contour_capacity;
  int failed;
  float flatness_squared;
  float ox, oy;  // current point
};

// Makes room for need elements by doubling from 64, so needing 65 with 64 in place gives 128. The
// old elements are copied and the old block is freed only once the new one exists; on failure
// block and capacity are unchanged.
static int nk_tt_grow(struct nk_font_atlas* a, void** block, int* capacity, int need, nk_size elem) {
  if (need <= *capacity) return 1;
  int cap = *capacity ? *capacity * 2 : 64;
  while (cap < need) cap *= 2;
  void* nb = nk_temp_alloc(a, (nk_size)cap * elem);
  if (!nb) return 0;
  if (*block) {
    memcpy(nb, *block, (size_t)*capacity * (size_t)elem);
    nk_temp_free(a, *block);
  }
  *block = nb;
  *capacity = cap;
  return 1;
}

static void nk_tt_add_point(struct nk_tt_points* s, float x, float y) {
  // The failed flag is sticky. After one failed allocation further points are ignored, and the
  // FreeType callbacks return the flag so that the decomposition stops.
  if (s->failed) return;
  if (!nk_tt_grow(s->atlas, (void**)&s->p, &s->capacity, s->count + 1, sizeof(struct nk_tt_point))) {
    s->failed = 1;
    return;
  }
  s->p[s->count].x = x;
  s->p[s->count].y = y;
  s->count++;
  s->ox = x;
  s->oy = y;
}

// Records where the current contour ends. Contours of 4 and 3 points leave the ends 4 and 7, and
// each one starts where the one before it stopped.
static void nk_tt_close_contour(struct nk_tt_points* s) {
  if (s->failed) return;
  int start = s->contours ? s->contour_ends[s->contours - 1] : 0;
  // No point since the last end means there is nothing to close. This happens at the first move of
  // a glyph, which closes before any contour has begun.
  if (s->count == start) return;
  if (!nk_tt_grow(s->atlas, (void**)&s->contour_ends, &s->contour_capacity, s->contours + 1, sizeof(int))) {
    s->failed = 1;
    return;
  }
  s->contour_ends[s->contours++] = s->count;
}

// Splits a quadratic curve in halves until it is flat (16 levels at most).
static void nk_tessellate_curve(struct nk_tt_points* s, float x0, float y0, float x1, float y1, float x2,
                                float y2, int level) {
  // The curve's point at its middle parameter. Its distance from the middle of the chord, dx and
  // dy below, measures how far the curve bulges.
  float mx = (x0 + 2 * x1 + x2) / 4;
  float my = (y0 + 2 * y1 + y2) / 4;
  float dx = (x0 + x2) / 2 - mx;
  float dy = (y0 + y2) / 2 - my;
  // Example with a tolerance of 35 units, squared 1225: for (0,0), (50,100), (100,0) the distance
  // is 50, squared 2500, so it splits. For the left half (0,0), (25,50), (50,50) it is 12.5,
  // squared 156.25, so that half becomes one line.
  if (level < 16 && dx * dx + dy * dy > s->flatness_squared) {
    nk_tessellate_curve(s, x0, y0, (x0 + x1) / 2.0f, (y0 + y1) / 2.0f, mx, my, level + 1);
    nk_tessellate_curve(s, mx, my, (x1 + x2) / 2.0f, (y1 + y2) / 2.0f, x2, y2, level + 1);
  } else {
    // Only the end point is added, since the start is already the last point of the contour. The
    // halves are visited left then right, which keeps the points in drawing order.
    nk_tt_add_point(s, x2, y2);
  }
}

// FreeType announces the start of a contour but not its end, so each move closes the contour
// before it. The last one is closed by nk_ft_outline.
static int nk_ft_move(const FT_Vector* to, void* user) {
  struct nk_tt_points* s = (struct nk_tt_points*)user;
  nk_tt_close_contour(s);
  nk_tt_add_point(s, (float)to->x, (float)to->y);
  return s->failed;
}
static int nk_ft_line(const FT_Vector* to, void* user) {
  struct nk_tt_points* s = (struct nk_tt_points*)user;
  nk_tt_add_point(s, (float)to->x, (float)to->y);
  return s->failed;
}
static int nk_ft_conic(const FT_Vector* c, const FT_Vector* to, void* user) {
  struct nk_tt_points* s = (struct nk_tt_points*)user;
  // The curve starts at the current point, which nk_tt_add_point keeps up to date.
  nk_tessellate_curve(s, s->ox, s->oy, (float)c->x, (float)c->y, (float)to->x, (float)to->y, 0);
  return s->failed;
}
// Cubic curves (not in TrueType outlines, but FreeType may hand them over
// for other formats) become two quadratic halves each.
static int nk_ft_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  struct nk_tt_points* s = (struct nk_tt_points*)user;
  float x0 = s->ox, y0 = s->oy;
  float mx = (x0 + 3 * ((float)c1->x + (float)c2->x) + (float)to->x) / 8;
  float my = (y0 + 3 * ((float)c1->y + (float)c2->y) + (float)to->y) / 8;
  // Each control lies three quarters of the way from an end point to its neighbouring control,
  // which keeps the direction at both ends. The middle of q0 and q1 is exactly (mx, my), so the
  // two halves meet without a corner.
  float q0x = (x0 + 3 * (float)c1->x) / 4, q0y = (y0 + 3 * (float)c1->y) / 4;
  float q1x = (3 * (float)c2->x + (float)to->x) / 4, q1y = (3 * (float)c2->y + (float)to->y) / 4;
  nk_tessellate_curve(s, x0, y0, q0x, q0y, mx, my, 0);
  nk_tessellate_curve(s, mx, my, q1x, q1y, (float)to->x, (float)to->y, 0);
  return s->failed;
}

static void nk_sort_edges_ins(struct nk_tt_edge* p, int n) {
  // Insertion sort on the top y. The strict comparison keeps edges with equal tops in the order
  // they had.
  for (int i = 1; i < n; ++i) {
    struct nk_tt_edge t = p[i];
    int j = i;
    while (j > 0 && t.y0 < p[j - 1].y0) {
      p[j] = p[j - 1];
      --j;
    }
    p[j] = t;
  }
}

// Quicksort by top y, runs of 12 or fewer left to the insertion sort.
static void nk_sort_edges_quick(struct nk_tt_edge* p, int n) {
  while (n > 12) {
    int m = n >> 1;
    // Median of three into p[0].
    int c01 = p[0].y0 < p[m].y0, c12 = p[m].y0 < p[n - 1].y0;
    // When the comparisons differ, the middle element is not the median and the right one is
    // swapped into p[m]. Tops of 5, 9, 7 give c01 = 1, c12 = 0 and c = 1, so z is n - 1 and the 7
    // moves to the middle.
    if (c01 != c12) {
      int c = p[0].y0 < p[n - 1].y0;
      int z = (c == c12) ? 0 : n - 1;
      struct nk_tt_edge t = p[z];
      p[z] = p[m];
      p[m] = t;
    }
    struct nk_tt_edge t = p[0];
    p[0] = p[m];
    p[m] = t;
    int i = 1, j = n - 1;
    // Both scans stop on equal keys. The pivot at p[0] ends the first downward scan, and a sampled
    // edge not below the pivot ends the first upward one, so neither needs an index test.
    for (;;) {
      while (p[i].y0 < p[0].y0) ++i;
      while (p[0].y0 < p[j].y0) --j;
      if (i >= j) break;
      t = p[i];
      p[i] = p[j];
      p[j] = t;
      ++i;
      --j;
    }
    // Recursion takes the smaller part and the loop carries on with the larger, which keeps the
    // recursion depth logarithmic in the number of edges.
    if (j < n - i) {
      nk_sort_edges_quick(p, j);
      p += i;
      n -= i;
    } else {
      nk_sort_edges_quick(p + i, n - i);
      n = j;
    }
  }
}

static void nk_sort_edges(struct nk_tt_edge* p, int n) {
  // The first pass leaves the edges only roughly in order. The insertion pass over the whole array
  // completes the sort and is cheap because little is left to move.
  nk_sort_edges_quick(p, n);
  nk_sort_edges_ins(p, n);
}

// Signed area of one edge accumulated into the rows it crosses: the sum of
// a row's cells up to a pixel is the part of that pixel right of the edge,
// exactly (the edge is straight inside a row).
static float nk_edge_area_left(float x, float lo, float len) {
  // Area to the right of the edge and left of x in a row of height 1, for an edge spread evenly
  // over lo to lo + len: zero before it, a growing triangle inside it, half of len plus a full
  // strip after it.
  if (x <= lo) return 0.0f;
  // A nearly vertical edge is treated as vertical, which avoids dividing by a tiny len below.
  if (len < 1e-6f) return x - lo;
  if (x >= lo + len) return len * 0.5f + (x - (lo + len));
  float t = x - lo;
  return t * t / (2.0f * len);
}

// Adds the signed coverage of one edge to the accumulation buffer. A row has w + 1 cells holding
// differences, not coverage; nk_rasterize turns them into coverage with a running sum.
static void nk_accumulate_edge(float* acc, int w, int h, const struct nk_tt_edge* e) {
  float dir = e->invert ? -1.0f : 1.0f;
  float x0 = e->x0, y0 = e->y0, x1 = e->x1, y1 = e->y1;
  if (!(y1 > y0) || w <= 0) return;
  float dxdy = (x1 - x0) / (y1 - y0);
  int ystart = (int)floorf(y0 < 0 ? 0 : y0);
  int yend = (int)ceilf(y1 > (float)h ? (float)h : y1);
  for (int y = ystart; y < yend; ++y) {
    // The edge is cut to the part inside this pixel row. An edge from y 1.5 to 3 covers half of
    // row 1 and the whole of row 2.
    float top = NK_MAX((float)y, y0), bottom = NK_MIN((float)(y + 1), y1);
    float dy = bottom - top;
    if (dy <= 0) continue;
    float xa = x0 + (top - y0) * dxdy, xb = x0 + (bottom - y0) * dxdy;
    // Keeps the cell indexes inside the row. A part right of the area becomes an edge at x = w and
    // lands only in the spare last cell, which the running sum never reads.
    xa = NK_CLAMP(0.0f, xa, (float)w);
    xb = NK_CLAMP(0.0f, xb, (float)w);
    float d = dy * dir;
    float* row = acc + (size_t)y * (size_t)(w + 1);
    float lo = NK_MIN(xa, xb), len = NK_MAX(xa, xb) - lo;
    int i0 = (int)floorf(lo), i1 = (int)floorf(lo + len);
    if (i0 > w - 1) i0 = w - 1;
    if (i1 > w - 1) i1 = w - 1;
    float prev = 0.0f;
    // Each cell gets the change in coverage from its left neighbour; the step at i1 + 1 raises it
    // to 1 for the rest of the row. A vertical edge at 2.25 over a full row adds 0.75 to cell 2
    // and 0.25 to cell 3, so pixel 2 sums to 0.75 and pixel 3 to 1.
    for (int p = i0; p <= i1 + 1; ++p) {
      float g =
          p <= i1 ? nk_edge_area_left((float)(p + 1), lo, len) - nk_edge_area_left((float)p, lo, len) : 1.0f;
      row[p] += d * (g - prev);
      prev = g;
    }
  }
}

// Rasterizes the points (font units) into a w x h alpha area of stride
// bytes, scaled by (sx, sy) and moved by (-ox, -oy) pixels, y downward.
static int nk_rasterize(struct nk_font_atlas* atlas, unsigned char* out, int stride, int w, int h,
                        const struct nk_tt_points* s, float sx, float sy, float ox, float oy) {
  if (w <= 0 || h <= 0 || !s->count) return 1;
  // The last entry in contour_ends bounds the points used, and a closed contour has as many edges
  // as points, so this sum is an upper limit for the edge array.
  int edge_count = 0;
  int start = 0;
  for (int c = 0; c < s->contours; ++c) {
    edge_count += s->contour_ends[c] - start;
    start = s->contour_ends[c];
  }
  struct nk_tt_edge* edges =
      (struct nk_tt_edge*)nk_temp_alloc(atlas, (nk_size)(edge_count + 1) * sizeof(struct nk_tt_edge));
  // One spare cell per row takes the step written just past the last pixel.
  float* acc = (float*)nk_temp_alloc(atlas, (nk_size)(w + 1) * (nk_size)h * sizeof(float) + sizeof(float));
  if (!edges || !acc) {
    nk_temp_free(atlas, edges);
    nk_temp_free(atlas, acc);
    return 0;
  }
  int n = 0;
  start = 0;
  for (int c = 0; c < s->contours; ++c) {
    int end = s->contour_ends[c];
    // Starting j at the last point makes the first edge the one that closes the contour.
    for (int i = start, j = end - 1; i < end; j = i++) {
      // Font units have y upward and the texture has it downward, hence the minus sign on y. The
      // offsets are the box corner from nk_bake_measure, which moves the glyph to the top-left of
      // its area.
      float ax = s->p[j].x * sx - ox, ay = -s->p[j].y * sy - oy;
      float bx = s->p[i].x * sx - ox, by = -s->p[i].y * sy - oy;
      // A horizontal edge spans no row height and adds no coverage. Dropping it also keeps the
      // slope's division away from zero.
      if (ay == by) continue;
      struct nk_tt_edge* e = &edges[n++];
      e->invert = ay > by;
      if (e->invert) {
        e->x0 = bx, e->y0 = by, e->x1 = ax, e->y1 = ay;
      } else {
        e->x0 = ax, e->y0 = ay, e->x1 = bx, e->y1 = by;
      }
    }
    start = end;
  }
  nk_sort_edges(edges, n);
  memset(acc, 0, (size_t)(w + 1) * (size_t)h * sizeof(float));
  for (int i = 0; i < n; ++i) nk_accumulate_edge(acc, w, h, &edges[i]);
  for (int y = 0; y < h; ++y) {
    float sum = 0;
    const float* row = acc + (size_t)y * (size_t)(w + 1);
    for (int x = 0; x < w; ++x) {
      sum += row[x];
      // Contours may run in either direction depending on the font, so only the size of the sum
      // counts. Overlapping contours can push it above 1, which the clamp to 255 catches. A
      // coverage of 0.75 gives 191.75, stored as 191.
      float v = fabsf(sum) * 255.0f + 0.5f;
      out[(size_t)y * (size_t)stride + (size_t)x] = (unsigned char)(v > 255.0f ? 255 : (int)v);
    }
  }
  nk_temp_free(atlas, edges);
  nk_temp_free(atlas, acc);
  return 1;
}

// Box filters of the oversampling width over an area of the pixel buffer.
// The window holds the last k samples; an oversampling is a byte, so it
// fits every width a config can ask for.
enum { NK_BOX_FILTER_MAX = 256 };
// Replaces each sample by the mean of itself and the k - 1 before it, in place. The samples 255,
// 255, 0, 0 with k = 3 become 85, 170, 170, 85: the glyph spreads k - 1 samples to the right, for
// which the caller widens the area.
static void nk_box_filter_h(unsigned char* pixels, int w, int h, int stride, int k) {
  if (k < 1 || k > NK_BOX_FILTER_MAX) return;
  unsigned char buffer[NK_BOX_FILTER_MAX];
  for (int y = 0; y < h; ++y) {
    unsigned char* row = pixels + (size_t)y * (size_t)stride;
    memset(buffer, 0, (size_t)k);
    unsigned total = 0;
    for (int x = 0; x < w; ++x) {
      // Adds the new sample and removes the one that leaves the window. Samples before the row's
      // start count as 0. The unfiltered value has to be saved in the buffer before row[x] is
      // overwritten, because it is subtracted k steps later.
      total += row[x] - buffer[x % k];
      buffer[x % k] = row[x];
      row[x] = (unsigned char)(total / (unsigned)k);
    }
  }
}
// The same running mean down each column; the glyph spreads k - 1 rows downward.
static void nk_box_filter_v(unsigned char* pixels, int w, int h, int stride, int k) {
  if (k < 1 || k > NK_BOX_FILTER_MAX) return;
  unsigned char buffer[NK_BOX_FILTER_MAX];
  for (int x = 0; x < w; ++x) {
    memset(buffer, 0, (size_t)k);
    unsigned total = 0;
    for (int y = 0; y < h; ++y) {
      unsigned char* p = pixels + (size_t)y * (size_t)stride + (size_t)x;
      total += *p - buffer[y % k];
      buffer[y % k] = *p;
      *p = (unsigned char)(total / (unsigned)k);
    }
  }
}

/* --------------------------------------------------------------------------
 *  Packing
 * -------------------------------------------------------------------------- */

struct nk_rp_rect {
  int w, h;    // in
  int x, y;    // out
  int placed;  // 0 when it did not fit
};
// One skyline segment (16 bytes): from x, width w, at height y.
struct nk_rp_node {
  int x, y, w, unused;
};

// Bottom-left on a skyline as wide as the texture (width - 1 nodes at most
// beside the first). Rectangles wider than the texture are left out.
static int nk_pack_rects(struct nk_font_atlas* atlas, struct nk_rp_rect* rects, int count, int width) {
  struct nk_rp_node* nodes =
      (struct nk_rp_node*)nk_temp_alloc(atlas, (nk_size)width * sizeof(struct nk_rp_node));
  if (!nodes) return 0;
  // The nodes are sorted by x and together cover the full width without gaps. The search and the
  // update below rely on this.
  int node_count = 1;
  nodes[0].x = 0;
  nodes[0].y = 0;
  nodes[0].w = width;
  for (int r = 0; r < count; ++r) {
    struct nk_rp_rect* rc = &rects[r];
    rc->placed = 0;
    // Empty rectangles, such as that of a space, count as placed at (0, 0) and leave the skyline
    // alone, so the caller does not take them for a failure.
    if (rc->w <= 0 || rc->h <= 0) {
      rc->x = rc->y = 0;
      rc->placed = 1;
      continue;
    }
    if (rc->w > width) continue;
    int best = -1, best_y = 0x7FFFFFFF;
    for (int i = 0; i < node_count; ++i) {
      // Nodes further right start at a larger x, so they would overrun the texture as well.
      if (nodes[i].x + rc->w > width) break;
      int y = 0, span = 0;
      for (int j = i; j < node_count && span < rc->w; ++j) {
        // The rectangle rests on the highest node beneath its width, so the largest y under it is
        // where its top goes.
        y = NK_MAX(y, nodes[j].y);
        span += nodes[j].w - (j == i ? 0 : 0);
      }
      if (span < rc->w) continue;
      // Strictly less, so on equal heights the leftmost position wins. After a first 182 x 28
      // rectangle in a 512 texture the skyline is 28 up to x = 182 and 0 beyond, and a 13 x 20 one
      // goes to (182, 0).
      if (y < best_y) {
        best_y = y;
        best = i;
      }
    }
    if (best < 0) continue;
    rc->x = nodes[best].x;
    rc->y = best_y;
    rc->placed = 1;
    // The skyline over [x, x + w) becomes y + h.
    int x0 = rc->x, x1 = rc->x + rc->w;
    struct nk_rp_node next[3];
    int nn = 0;
    next[nn].x = x0;
    next[nn].w = rc->w;
    next[nn].y = best_y + rc->h;
    nn++;
    int j = best;
    while (j < node_count && nodes[j].x + nodes[j].w <= x1) ++j;
    // A node that is only partly covered keeps its uncovered right end at its old height.
    if (j < node_count && nodes[j].x < x1) {
      next[nn].x = x1;
      next[nn].w = nodes[j].x + nodes[j].w - x1;
      next[nn].y = nodes[j].y;
      nn++;
      ++j;
    }
    int removed = j - best;
    int new_count = node_count - removed + nn;
    if (new_count > width) {
      nk_temp_free(atlas, nodes);
      return 0;
    }
    // The tail has to move before the new nodes are written: when one node is replaced by two, the
    // copy would otherwise overwrite the first node of the tail.
    memmove(nodes + best + nn, nodes + j, (size_t)(node_count - j) * sizeof(struct nk_rp_node));
    memcpy(nodes + best, next, (size_t)nn * sizeof(struct nk_rp_node));
    node_count = new_count;
    // Neighbours at the same height merge.
    for (int i = 0; i + 1 < node_count;) {
      // The index stays put after a merge, so a run of several equal heights collapses into one
      // node.
      if (nodes[i].y == nodes[i + 1].y) {
        nodes[i].w += nodes[i + 1].w;
        memmove(nodes + i + 1, nodes + i + 2, (size_t)(node_count - i - 2) * sizeof(struct nk_rp_node));
        --node_count;
      } else {
        ++i;
      }
    }
  }
  // Success means only that the run completed. A rectangle that found no room has placed at 0,
  // which the caller has to check.
  nk_temp_free(atlas, nodes);
  return 1;
}

/* --------------------------------------------------------------------------
 *  Baking
 * -------------------------------------------------------------------------- */

struct nk_bake_glyph {
  unsigned glyph_index;
  float advance;           // font units
  int ix0, iy0, ix1, iy1;  // oversampled pixel box
  int config;
};

static int nk_pow2_at_least(int v) {
  // Rounds up, so 300 gives 512 and 512 stays 512.
  int p = 1;
  while (p < v && p < (1 << 24)) p <<= 1;
  return p;
}

static void nk_ft_points_free(struct nk_tt_points* s) {
  nk_temp_free(s->atlas, s->p);
  nk_temp_free(s->atlas, s->contour_ends);
  s->p = 0;
  s->contour_ends = 0;
  s->count = s->capacity = s->contours = s->contour_capacity = 0;
}

// Loads one glyph into s as flattened contours in font units and reports its advance. The point
// arrays are reused from glyph to glyph. The advance is untouched when the glyph does not load, so
// a caller that needs it sets it beforehand.
static int nk_ft_outline(struct nk_font_atlas* atlas, FT_Face face, unsigned glyph_index, float scale,
                         struct nk_tt_points* s, float* advance) {
  s->count = 0;
  s->contours = 0;
  s->failed = 0;
  s->atlas = atlas;
  // Half a pixel's flatness at the final scale, in font units.
  float flat = 0.35f / (scale > 0 ? scale : 1.0f);
  // The tolerance is 0.35 of a pixel and is kept squared, so the flatness test needs no root. At a
  // scale of 0.01 it is 35 font units, squared 1225.
  s->flatness_squared = flat * flat;
  if (FT_Load_Glyph(face, glyph_index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return 0;
  *advance = (float)face->glyph->metrics.horiAdvance;
  // A glyph that is not an outline succeeds with no points, so it keeps its advance and draws
  // nothing.
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return 1;
  FT_Outline_Funcs funcs;
  funcs.move_to = nk_ft_move;
  funcs.line_to = nk_ft_line;
  funcs.conic_to = nk_ft_conic;
  funcs.cubic_to = nk_ft_cubic;
  funcs.shift = 0;
  funcs.delta = 0;
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, s)) return 0;
  // Closes the last contour, for which no further move arrives.
  nk_tt_close_contour(s);
  return !s->failed;
}

// With no points the box stays inverted, minimum above maximum, so the caller tests the count
// first. Curves are already lines here, so the box encloses exactly what is drawn.
static void nk_points_box(const struct nk_tt_points* s, float* x0, float* y0, float* x1, float* y1) {
  *x0 = *y0 = 1e30f;
  *x1 = *y1 = -1e30f;
  for (int i = 0; i < s->count; ++i) {
    *x0 = NK_MIN(*x0, s->p[i].x);
    *y0 = NK_MIN(*y0, s->p[i].y);
    *x1 = NK_MAX(*x1, s->p[i].x);
    *y1 = NK_MAX(*y1, s->p[i].y);
  }
}

struct nk_bake_state {
  FT_Library library;
  FT_Face* faces;
  int config_count;
  struct nk_font_config** configs;
  struct nk_bake_glyph* glyphs;
  struct nk_rp_rect* rects;  // [0] the white texel and cursors, [1 + g] glyph g
  struct nk_tt_points points;
  int total;         // glyphs of every configuration
  int tex_w, tex_h;  // texture size in pixels
};

static void nk_bake_state_free(struct nk_font_atlas* atlas, struct nk_bake_state* b) {
  // Faces go before the library, because closing the library destroys the faces still open in it
  // and a later FT_Done_Face would touch freed memory.
  if (b->faces)
    for (int i = 0; i < b->config_count; ++i)
      if (b->faces[i]) FT_Done_Face(b->faces[i]);
  if (b->library) FT_Done_FreeType(b->library);
  nk_temp_free(atlas, b->faces);
  nk_temp_free(atlas, b->configs);
  nk_temp_free(atlas, b->glyphs);
  nk_temp_free(atlas, b->rects);
  nk_ft_points_free(&b->points);
}

// Configurations in glyph-table order: font by font, each font's own first.
static int nk_collect_configs(struct nk_font_atlas* atlas, struct nk_font_config** out) {
  // Called once with a null array to count and once more to fill an array of that size. The font
  // list must not change between the two calls.
  int n = 0;
  for (struct nk_font* f = atlas->fonts; f; f = f->next) {
    struct nk_font_config* c = f->config;
    do {
      if (out) out[n] = c;
      ++n;
      c = c->n;
    } while (c && c != f->config && n < 4096);
  }
  return n;
}

static float nk_face_scale(FT_Face face, float pixel_height) {
  // The descender is normally negative, so this is the full line height in font units. An ascender
  // of 1900 and a descender of -500 at 24 pixels give 24 / 2400 = 0.01.
  float units = (float)(face->ascender - face->descender);
  // Falls back to the em size when the font declares no usable line height. With neither, the
  // scale is 0 rather than a division by zero.
  if (!(units > 0)) units = (float)face->units_per_EM;
  return units > 0 ? pixel_height / units : 0.0f;
}

// Opens every configuration's face, counts the glyphs of their ranges and
// allocates the per-glyph work arrays. 0 when a font is damaged or unreadable,
// or the glyph count is out of bounds.
static int nk_bake_open_faces(struct nk_font_atlas* atlas, struct nk_bake_state* b) {
  b->points.atlas = atlas;
  b->config_count = nk_collect_configs(atlas, 0);
  b->configs = (struct nk_font_config**)nk_temp_alloc(atlas, (nk_size)b->config_count * sizeof(*b->configs));
  b->faces = (FT_Face*)nk_temp_alloc(atlas, (nk_size)b->config_count * sizeof(FT_Face));
  if (!b->configs || !b->faces || FT_Init_FreeType(&b->library)) return 0;
  nk_zero(b->faces, (nk_size)b->config_count * sizeof(FT_Face));
  nk_collect_configs(atlas, b->configs);

  long long counted = 0;
  for (int i = 0; i < b->config_count; ++i) {
    struct nk_font_config* c = b->configs[i];
    // FreeType reads the font from this memory without copying it, so the blob has to stay until
    // the faces are closed. A face without scalable outlines is refused as well.
    if (!c->ttf_blob || c->ttf_size > (nk_size)NK_FONT_MAX_BYTES ||
        FT_New_Memory_Face(b->library, (const FT_Byte*)c->ttf_blob, (FT_Long)c->ttf_size, 0, &b->faces[i]) ||
        !(b->faces[i]->face_flags & FT_FACE_FLAG_SCALABLE))
      return 0;
    long long glyphs = nk_range_count(c->range);
    if (glyphs < 0) return 0;
    counted += glyphs;
  }
  // The limit applies again to the sum over all configurations, and a bake without a single glyph
  // is refused.
  if (counted <= 0 || counted > NK_FONT_MAX_GLYPHS) return 0;
  b->total = (int)counted;
  // The width is fixed from the glyph count alone: 224 glyphs get 512, more than 1000 get 1024.
  // Only the height adapts to what is packed.
  b->tex_w = b->total > 1000 ? 1024 : 512;
  b->glyphs = (struct nk_bake_glyph*)nk_temp_alloc(atlas, (nk_size)b->total * sizeof(struct nk_bake_glyph));
  b->rects = (struct nk_rp_rect*)nk_temp_alloc(atlas, (nk_size)(b->total + 1) * sizeof(struct nk_rp_rect));
  return b->glyphs && b->rects;
}

// Boxes of every glyph at its oversampled scale, plus one pixel of padding.
// 0 when a box reaches past the measure bound (an outline beyond the
// font's declared box): nothing of such a font can be baked.
static int nk_bake_measure(struct nk_font_atlas* atlas, struct nk_bake_state* b) {
  // Counts glyphs across all configurations and links the glyph array, the rectangle at g + 1 and
  // the final table entry. It must advance for glyphs without an outline too.
  int g = 0;
  for (int i = 0; i < b->config_count; ++i) {
    struct nk_font_config* c = b->configs[i];
    FT_Face face = b->faces[i];
    float scale = nk_face_scale(face, c->size);
    for (const nk_rune* r = c->range; r[0] && r[1]; r += 2) {
      if (r[1] < r[0]) continue;
      for (nk_rune cp = r[0]; cp <= r[1]; ++cp) {
        struct nk_bake_glyph* bg = &b->glyphs[g];
        struct nk_rp_rect* rc = &b->rects[g + 1];
        bg->config = i;
        bg->glyph_index = FT_Get_Char_Index(face, cp);
        bg->advance = 0;
        bg->ix0 = bg->iy0 = bg->ix1 = bg->iy1 = 0;
        rc->w = rc->h = 0;
        // A glyph that fails to load or has no points keeps an empty rectangle but still has its
        // table entry, so a space can advance the text without taking texture room.
        if (nk_ft_outline(atlas, face, bg->glyph_index, scale, &b->points, &bg->advance) && b->points.count) {
          float x0, y0, x1, y1;
          nk_points_box(&b->points, &x0, &y0, &x1, &y1);
          float sx = scale * (float)c->oversample_h, sy = scale * (float)c->oversample_v;
          // Flipping y swaps the roles: the highest point y1 gives the top row. At scale 0.01 with
          // 3 samples across and 1 down, x from 110 to 1110 gives 3 to 34, and y from 0 to 1450
          // gives -15 to 0.
          const float fx0 = floorf(x0 * sx), fy0 = floorf(-y1 * sy);
          const float fx1 = ceilf(x1 * sx), fy1 = ceilf(-y0 * sy);
          if (!nk_measure_fits(fx0) || !nk_measure_fits(fy0) || !nk_measure_fits(fx1) ||
              !nk_measure_fits(fy1))
            return 0;
          bg->ix0 = (int)fx0;
          bg->iy0 = (int)fy0;
          bg->ix1 = (int)fx1;
          bg->iy1 = (int)fy1;
          if (bg->ix1 > bg->ix0 && bg->iy1 > bg->iy0) {
            // Room for the box, the oversample_h - 1 samples by which the filter spreads it, and
            // one blank column against its neighbour. A box of 31 samples at oversampling 3
            // reserves 31 + 2 + 1 = 34.
            rc->w = bg->ix1 - bg->ix0 + 1 + c->oversample_h - 1;
            rc->h = bg->iy1 - bg->iy0 + 1 + c->oversample_v - 1;
          }
        }
        ++g;
        // Incrementing a 32-bit rune past this value would wrap to 0, and the loop condition would
        // never fail.
        if (cp == 0xFFFFFFFFu) break;
      }
    }
  }
  return 1;
}

// Packs the glyph boxes and the white texel with the cursor picture (twice
// side by side) into the texture width; sets the height to the next power of
// two. 0 when a box does not fit.
static int nk_bake_pack(struct nk_font_atlas* atlas, struct nk_bake_state* b) {
  // Two pictures of 90 columns, one column between them and one of padding make 182. This
  // rectangle is first in the list, so it lands at (0, 0) of the empty skyline.
  b->rects[0].w = NK_CURSOR_DATA_W * 2 + 1 + 1;
  b->rects[0].h = NK_CURSOR_DATA_H + 1;
  if (!nk_pack_rects(atlas, b->rects, b->total + 1, b->tex_w)) return 0;
  int packed_h = 0;
  for (int i = 0; i <= b->total; ++i) {
    // One rectangle without a place fails the whole bake, because its glyph would have no texture
    // area.
    if (!b->rects[i].placed) return 0;
    packed_h = NK_MAX(packed_h, b->rects[i].y + b->rects[i].h);
  }
  b->tex_h = nk_pow2_at_least(packed_h);
  return 1;
}

// Rasterizes every glyph into the alpha texture and fills the atlas's glyph
// table and each font's metrics, then finds each font's fallback glyph.
static void nk_bake_glyphs(struct nk_font_atlas* atlas, struct nk_bake_state* b, unsigned char* pixels) {
  const int tex_w = b->tex_w, tex_h = b->tex_h;
  int g = 0;
  struct nk_font* font = 0;
  for (int i = 0; i < b->config_count; ++i) {
    struct nk_font_config* c = b->configs[i];
    FT_Face face = b->faces[i];
    const float scale = nk_face_scale(face, c->size);
    const int oh = c->oversample_h, ov = c->oversample_v;
    struct nk_baked_font* info = c->font;
    // A merged configuration keeps the metrics of the font it extends and goes on filling the same
    // glyph run, so its glyphs share that font's ascent as their baseline.
    if (!c->merge_mode) {
      // Steps back from the embedded metrics to the font that contains them; this works only
      // because nk_font_atlas_add points c->font at the info member of a font.
      font = (struct nk_font*)((char*)info - offsetof(struct nk_font, info));
      info->height = c->size;
      info->ascent = (float)face->ascender * scale;
      info->descent = (float)face->descender * scale;
      info->glyph_offset = (nk_rune)g;
      info->glyph_count = 0;
      info->ranges = c->range;
      font->scale = 1.0f;
      font->glyphs = &atlas->glyphs[g];
    }
    // The filter's mean trails its input and shifts the glyph right by (oh - 1) / 2 samples. This
    // moves the quad back by the same amount in pixels: for 3 samples, one sample or a third of a
    // pixel.
    const float sub_x = -(float)(oh - 1) / (2.0f * (float)oh);
    const float sub_y = -(float)(ov - 1) / (2.0f * (float)ov);
    for (const nk_rune* r = c->range; r[0] && r[1]; r += 2) {
      if (r[1] < r[0]) continue;
      // These loops have to visit the same codepoints in the same order as nk_bake_measure, since
      // g is the only link to the box measured there.
      for (nk_rune cp = r[0]; cp <= r[1]; ++cp) {
        struct nk_bake_glyph* bg = &b->glyphs[g];
        struct nk_rp_rect* rc = &b->rects[g + 1];
        int gw = 0, gh = 0;
        if (rc->w > 0 && rc->h > 0) {
          gw = bg->ix1 - bg->ix0;
          gh = bg->iy1 - bg->iy0;
          float advance;
          unsigned char* dst = pixels + (size_t)rc->y * (size_t)tex_w + (size_t)rc->x;
          if (nk_ft_outline(atlas, face, bg->glyph_index, scale, &b->points, &advance))
            nk_rasterize(atlas, dst, tex_w, gw, gh, &b->points, scale * (float)oh, scale * (float)ov,
                         (float)bg->ix0, (float)bg->iy0);
          // The filters run over the area widened by their spread. The added columns and rows are
          // still zero from the cleared texture and receive the blurred edge.
          gw += oh - 1;
          gh += ov - 1;
          if (oh > 1) nk_box_filter_h(dst, gw, gh, tex_w, oh);
          if (ov > 1) nk_box_filter_v(dst, gw, gh, tex_w, ov);
        }
        struct nk_font_glyph* fg = &atlas->glyphs[g];
        fg->codepoint = cp;
        // Back from samples to pixels, with y counted from the top of the line through the ascent.
        // With the box 3 to 34 by -15 to 0, three samples across and an ascent of 19, x0 = 1 - 1/3
        // = 0.667, x1 = 11.667, y0 = 4 and y1 = 19.
        fg->x0 = (float)bg->ix0 / (float)oh + sub_x;
        fg->y0 = (float)bg->iy0 / (float)ov + sub_y + info->ascent;
        fg->x1 = fg->x0 + (float)gw / (float)oh;
        fg->y1 = fg->y0 + (float)gh / (float)ov;
        fg->xadvance = bg->advance * scale + c->spacing.x;
        // Rounds the quad and the advance to whole pixels. The texture area is unchanged, so a
        // quad's size may then differ slightly from the area it samples.
        if (c->pixel_snap) {
          fg->x0 = floorf(fg->x0 + 0.5f);
          fg->y0 = floorf(fg->y0 + 0.5f);
          fg->x1 = floorf(fg->x1 + 0.5f);
          fg->y1 = floorf(fg->y1 + 0.5f);
          fg->xadvance = floorf(fg->xadvance + 0.5f);
        }
        fg->w = fg->x1 - fg->x0;
        fg->h = fg->y1 - fg->y0;
        // The area includes the filter's spread but not the padding, so a quad does not cover the
        // blank column or row at its border.
        float u0 = (float)rc->x, v0 = (float)rc->y, u1 = (float)(rc->x + gw), v1 = (float)(rc->y + gh);
        if (c->coord_type == NK_COORD_PIXEL) {
          fg->u0 = u0, fg->v0 = v0, fg->u1 = u1, fg->v1 = v1;
        } else {
          fg->u0 = u0 / (float)tex_w, fg->v0 = v0 / (float)tex_h;
          fg->u1 = u1 / (float)tex_w, fg->v1 = v1 / (float)tex_h;
        }
        ++g;
        if (font) font->info.glyph_count++;
        if (cp == 0xFFFFFFFFu) break;
      }
    }
  }
  for (struct nk_font* f = atlas->fonts; f; f = f->next) {
    // Cleared before the lookup, because the lookup returns the current fallback when it finds
    // nothing. It runs after the whole table is filled, since it needs the glyph counts, merged
    // ranges included.
    f->fallback = 0;
    f->fallback = nk_font_find_glyph(f, f->fallback_codepoint);
  }
}

// Draws the white texel and the cursor picture into their packed box and
// points each cursor's image at its part of it.
static void nk_bake_cursors(struct nk_font_atlas* atlas, const struct nk_bake_state* b,
                            unsigned char* pixels) {
  const int tex_w = b->tex_w;
  atlas->custom.x = (nk_short)b->rects[0].x;
  atlas->custom.y = (nk_short)b->rects[0].y;
  atlas->custom.w = (nk_short)(NK_CURSOR_DATA_W * 2 + 1);
  atlas->custom.h = (nk_short)NK_CURSOR_DATA_H;
  for (int y = 0; y < NK_CURSOR_DATA_H; ++y) {
    unsigned char* row = pixels + (size_t)(b->rects[0].y + y) * (size_t)tex_w + (size_t)b->rects[0].x;
    for (int x = 0; x < NK_CURSOR_DATA_W; ++x) {
      // The left copy holds the fill and the right copy, 91 columns further on, the outline. The
      // picture's top-left '.' makes the box's first texel 255, which is the white texel that
      // nk_font_atlas_end points to.
      row[x] = nk_cursor_data[y][x] == '.' ? 0xFF : 0x00;
      row[x + NK_CURSOR_DATA_W + 1] = nk_cursor_data[y][x] == 'X' ? 0xFF : 0x00;
    }
  }
  for (int i = 0; i < NK_CURSOR_COUNT; ++i) {
    struct nk_cursor* cursor = &atlas->cursors[i];
    struct nk_rect region = nk_rect_make((float)atlas->custom.x + nk_cursor_regions[i].x,
                                         (float)atlas->custom.y + nk_cursor_regions[i].y,
                                         nk_cursor_regions[i].w, nk_cursor_regions[i].h);
    // The image has no texture handle yet; nk_font_atlas_end puts in the real one for every
    // cursor.
    cursor->img = nk_subimage_id(0, (float)tex_w, (float)b->tex_h, region);
    cursor->size = nk_v2(nk_cursor_regions[i].w, nk_cursor_regions[i].h);
    cursor->offset = nk_v2(nk_cursor_regions[i].hx, nk_cursor_regions[i].hy);
  }
}

// The alpha texture as white RGBA with the alpha in the fourth byte; frees
// the alpha texture either way. 0 when out of memory.
static unsigned char* nk_bake_to_rgba(struct nk_font_atlas* atlas, unsigned char* pixels, int tex_w,
                                      int tex_h) {
  // Both textures exist during the conversion, so it briefly needs five bytes per texel.
  unsigned char* rgba = (unsigned char*)nk_perm_alloc(atlas, (nk_size)tex_w * (nk_size)tex_h * 4);
  if (rgba) {
    for (size_t i = 0; i < (size_t)tex_w * (size_t)tex_h; ++i) {
      rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0xFF;
      rgba[i * 4 + 3] = pixels[i];
    }
  }
  nk_perm_free(atlas, pixels);
  return rgba;
}

const void* nk_font_atlas_bake(struct nk_font_atlas* atlas, int* width, int* height,
                               enum nk_font_atlas_format fmt) {
  if (!nk_atlas_ready(atlas) || !width || !height) return 0;
  // An atlas without fonts gets the built-in one at 13 pixels. The atlas counts as empty only
  // while font_num is 0, so a second bake does not add it again.
  if (!atlas->font_num) atlas->default_font = nk_font_atlas_add_default(atlas, 13.0f, 0);
  if (!atlas->font_num) return 0;
  // The old table goes before the new bake starts, so a bake that fails from here on leaves the
  // fonts without glyphs until a later one succeeds.
  nk_font_atlas_drop_bake(atlas);

  struct nk_bake_state b;
  nk_zero(&b, sizeof b);
  if (!nk_bake_open_faces(atlas, &b)) {
    nk_bake_state_free(atlas, &b);
    return 0;
  }
  if (!nk_bake_measure(atlas, &b) || !nk_bake_pack(atlas, &b)) {
    nk_bake_state_free(atlas, &b);
    return 0;
  }
  const int tex_w = b.tex_w, tex_h = b.tex_h;
  unsigned char* pixels = (unsigned char*)nk_perm_alloc(atlas, (nk_size)tex_w * (nk_size)tex_h);
  atlas->glyphs =
      (struct nk_font_glyph*)nk_perm_alloc(atlas, (nk_size)b.total * sizeof(struct nk_font_glyph));
  if (!pixels || !atlas->glyphs) {
    nk_perm_free(atlas, pixels);
    nk_perm_free(atlas, atlas->glyphs);
    atlas->glyphs = 0;
    nk_bake_state_free(atlas, &b);
    return 0;
  }
  // Needed for correct glyphs, not just tidy gaps: the rasterizer writes only the glyph's own box,
  // while the box filters also read the columns and rows they spread into.
  memset(pixels, 0, (size_t)tex_w * (size_t)tex_h);
  atlas->glyph_count = b.total;

  nk_bake_glyphs(atlas, &b, pixels);
  nk_bake_cursors(atlas, &b, pixels);
  nk_bake_state_free(atlas, &b);

  if (fmt == NK_FONT_ATLAS_RGBA32) {
    pixels = nk_bake_to_rgba(atlas, pixels, tex_w, tex_h);
    if (!pixels) return 0;
  }
  atlas->pixel = pixels;
  atlas->tex_width = tex_w;
  atlas->tex_height = tex_h;
  *width = tex_w;
  *height = tex_h;
  return pixels;
}

// Finishes a bake once the pixels are uploaded: it gives the texture to the fonts and cursors and
// frees the pixels, so the pointer returned by the bake is invalid afterwards. The glyph table
// stays, because queries go on using it.
void nk_font_atlas_end(struct nk_font_atlas* atlas, union nk_handle texture,
                       struct nk_draw_null_texture* null) {
  if (!atlas) {
    if (null) {
      null->texture = texture;
      null->uv = nk_v2(0.5f, 0.5f);
    }
    return;
  }
  if (null) {
    null->texture = texture;
    if (atlas->tex_width && atlas->tex_height) {
      // Half a texel in, so sampling hits the centre of the white texel and filtering does not mix
      // in a neighbour. With the box at (0, 0) and a 512 wide texture, u is 0.5 / 512.
      null->uv.x = ((float)atlas->custom.x + 0.5f) / (float)atlas->tex_width;
      null->uv.y = ((float)atlas->custom.y + 0.5f) / (float)atlas->tex_height;
    } else {
      null->uv = nk_v2(0.5f, 0.5f);
    }
  }
  for (struct nk_font* f = atlas->fonts; f; f = f->next) {
    f->texture = texture;
    f->handle.texture = texture;
  }
  for (int i = 0; i < NK_CURSOR_COUNT; ++i) atlas->cursors[i].img.handle = texture;
  if (nk_atlas_ready(atlas)) nk_perm_free(atlas, atlas->pixel);
  atlas->pixel = 0;
  // The sizes describe the pixels just freed. They have to be read for the white texel above
  // before they are reset.
  atlas->tex_width = 0;
  atlas->tex_height = 0;
}

void nk_font_atlas_cleanup(struct nk_font_atlas* atlas) {
  if (!nk_atlas_ready(atlas)) return;
  // Drops the font data but keeps fonts and glyphs, so queries still work. A later bake fails,
  // because nk_bake_open_faces refuses a configuration without data. The pointers are nulled so
  // that nk_font_atlas_clear does not free them twice.
  for (struct nk_font_config* c = atlas->config; c; c = c->next) {
    if (c->ttf_data_owned_by_atlas) nk_perm_free(atlas, c->ttf_blob);
    c->ttf_blob = 0;
    c->ttf_size = 0;
  }
}

void nk_font_atlas_clear(struct nk_font_atlas* atlas) {
  // Frees everything the atlas holds; fonts and user font handles taken from it are invalid
  // afterwards.
  if (!nk_atlas_ready(atlas)) return;
  struct nk_font_config* c = atlas->config;
  // Walks the atlas's own list, which holds each configuration once, merged ones included. The
  // next pointer is read before its block is freed.
  while (c) {
    struct nk_font_config* next = c->next;
    if (c->ttf_data_owned_by_atlas) nk_perm_free(atlas, c->ttf_blob);
    nk_perm_free(atlas, c);
    c = next;
  }
  struct nk_font* f = atlas->fonts;
  while (f) {
    struct nk_font* next = f->next;
    nk_perm_free(atlas, f);
    f = next;
  }
  nk_perm_free(atlas, atlas->glyphs);
  nk_perm_free(atlas, atlas->pixel);
  // The allocators are saved across the zeroing, so the atlas can take fonts again without another
  // init call.
  struct nk_allocator permanent = atlas->permanent, temporary = atlas->temporary;
  nk_zero(atlas, sizeof(*atlas));
  atlas->permanent = permanent;
  atlas->temporary = temporary;
}

/* --------------------------------------------------------------------------
 *  Queries
 * -------------------------------------------------------------------------- */

const struct nk_font_glyph* nk_font_find_glyph(struct nk_font* font, nk_rune unicode) {
  if (!font || !font->glyphs || !font->config) return 0;
  // Number of table entries in the ranges already passed. With the Cyrillic ranges, 0x0410 skips
  // the 224 glyphs of the first range and sits 16 into the second, so its entry is 240.
  int offset = 0;
  const struct nk_font_config* c = font->config;
  int guard = 0;
  do {
    for (const nk_rune* r = c->range; r && r[0] && r[1]; r += 2) {
      if (r[1] < r[0]) continue;
      // The first range holding the codepoint decides. When a merged font repeats a codepoint that
      // an earlier configuration lists, the earlier one's glyph is used.
      if (unicode >= r[0] && unicode <= r[1]) {
        // A range added after the bake has no glyphs in the table yet.
        long long at = (long long)offset + (long long)(unicode - r[0]);
        return at < (long long)font->info.glyph_count ? &font->glyphs[at] : font->fallback;
      }
      offset += (int)NK_MIN((long long)r[1] - (long long)r[0] + 1, (long long)NK_FONT_MAX_GLYPHS);
    }
    c = c->n;
  } while (c && c != font->config && ++guard < 4096);
  // No range has the codepoint. The result is null when the font's fallback codepoint is not in
  // its ranges either, so callers have to test for it.
  return font->fallback;
}

float nk_font_text_width(union nk_handle handle, float height, const char* text, int len) {
  struct nk_font* font = (struct nk_font*)handle.ptr;
  // The font's own height is the divisor below, so a height of 0 gives width 0 here.
  if (!font || !text || len <= 0 || !(font->info.height > 0)) return 0;
  // The glyphs were baked at one height, and other heights scale the advance linearly: a text 60
  // wide in a 12 pixel font measures 120 when asked for at 24.
  float scale = height / font->info.height;
  float width = 0;
  int at = 0;
  nk_rune unicode;
  int n;
  // A sequence cut off by the end of the text ends the walk.
  while (at < len && (n = nk_utf_decode(text + at, &unicode, len - at)) > 0) {
    const struct nk_font_glyph* g = nk_font_find_glyph(font, unicode);
    // A codepoint with neither a glyph nor a fallback adds no width, and the walk goes on behind
    // it.
    if (g) width += g->xadvance * scale;
    at += n;
  }
  return width;
}

void nk_font_query_font_glyph(union nk_handle handle, float height, struct nk_user_font_glyph* glyph,
                              nk_rune codepoint, nk_rune next_codepoint) {
  (void)next_codepoint;
  struct nk_font* font = (struct nk_font*)handle.ptr;
  if (!font || !glyph) return;
  // Zeroed before the lookup, so a codepoint without any glyph leaves an empty quad with no
  // advance instead of old values.
  nk_zero(glyph, sizeof(*glyph));
  if (!(font->info.height > 0)) return;
  const struct nk_font_glyph* g = nk_font_find_glyph(font, codepoint);
  if (!g) return;
  float scale = height / font->info.height;
  // Size, offset and advance scale with the requested height; the texture coordinates do not,
  // since the same texels are stretched.
  glyph->width = (g->x1 - g->x0) * scale;
  glyph->height = (g->y1 - g->y0) * scale;
  glyph->offset = nk_v2(g->x0 * scale, g->y0 * scale);
  glyph->xadvance = g->xadvance * scale;
  glyph->uv[0] = nk_v2(g->u0, g->v0);
  glyph->uv[1] = nk_v2(g->u1, g->v1);
}
