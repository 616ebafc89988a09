// Font atlas: Debian fonts baked at 13 px, the white texel, the fallback
// glyph, text widths from the scaled advances, our rasterizer against
// FreeType's own, damaged fonts refused, and the compressed built-in form.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gui/nk.h"
#include "support/files.h"
#include "tools/fontpack/pack.h"

namespace {

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Atlas {
  nk_font_atlas a;
  Atlas() {
    nk_font_atlas_init_default(&a);
    nk_font_atlas_begin(&a);
  }
  ~Atlas() { nk_font_atlas_clear(&a); }
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;
};

bool is_pow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

TEST(FontAtlas, BakesDebianFontsAt13Pixels) {
  struct {
    const char* what;
    bool from_file;
  } cases[] = {{"the built-in default font", false}, {"DejaVu Sans from its file", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Atlas at;
    nk_font* font = c.from_file ? nk_font_atlas_add_from_file(&at.a, kSans, 13.0f, nullptr) : nullptr;
    if (c.from_file) {
      ASSERT_NE(font, nullptr);
    }
    int w = 0, h = 0;
    const unsigned char* pixels =
        static_cast<const unsigned char*>(nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_ALPHA8));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 512);  // 224 glyphs of the default ranges
    EXPECT_TRUE(is_pow2(h)) << h;
    ASSERT_NE(at.a.fonts, nullptr);
    font = at.a.fonts;
    EXPECT_EQ(at.a.glyph_count, 0xFF - 0x20 + 1);

    // The white texel: opaque in the buffer, its centre given to the renderer.
    EXPECT_EQ(pixels[(size_t)at.a.custom.y * (size_t)w + (size_t)at.a.custom.x], 255);
    nk_draw_null_texture null;
    const float ux = ((float)at.a.custom.x + 0.5f) / (float)w, uy = ((float)at.a.custom.y + 0.5f) / (float)h;
    nk_font_atlas_end(&at.a, nk_handle_id(7), &null);
    EXPECT_EQ(null.texture.id, 7);
    EXPECT_FLOAT_EQ(null.uv.x, ux);
    EXPECT_FLOAT_EQ(null.uv.y, uy);
    EXPECT_EQ(font->handle.texture.id, 7);
    EXPECT_EQ(at.a.pixel, nullptr);

    // Glyphs of visible characters have area and lie inside the texture;
    // the space has an advance but no area.
    const nk_font_glyph* A = nk_font_find_glyph(font, 'A');
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->codepoint, (nk_rune)'A');
    EXPECT_GT(A->w, 4.0f);
    EXPECT_GT(A->h, 4.0f);
    EXPECT_GT(A->u1, A->u0);
    EXPECT_LE(A->u1, 1.0f);
    EXPECT_LE(A->v1, 1.0f);
    const nk_font_glyph* space = nk_font_find_glyph(font, ' ');
    EXPECT_GT(space->xadvance, 0.0f);
    EXPECT_EQ(space->w, 0.0f);

    // Outside the ranges: the fallback glyph.
    const nk_font_glyph* fallback = nk_font_find_glyph(font, 0x4E00);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->codepoint, (nk_rune)'?');

    // Text width: the advances scaled by height / font height.
    const char* text = "Wide \xC3\xA9t\xC3\xA9?";
    float sum = 0;
    for (nk_rune cp : {(nk_rune)'W', (nk_rune)'i', (nk_rune)'d', (nk_rune)'e', (nk_rune)' ', (nk_rune)0xE9,
                       (nk_rune)'t', (nk_rune)0xE9, (nk_rune)'?'})
      sum += nk_font_find_glyph(font, cp)->xadvance;
    EXPECT_FLOAT_EQ(font->handle.width(font->handle.userdata, 26.0f, text, (int)strlen(text)), sum * 2.0f);
    // A cut-off sequence at the end ends the walk.
    EXPECT_FLOAT_EQ(nk_font_text_width(font->handle.userdata, 13.0f, "W\xC3", 2),
                    nk_font_find_glyph(font, 'W')->xadvance);

    nk_user_font_glyph q;
    nk_font_query_font_glyph(font->handle.userdata, 26.0f, &q, 'A', 0);
    EXPECT_FLOAT_EQ(q.width, A->w * 2.0f);
    EXPECT_FLOAT_EQ(q.xadvance, A->xadvance * 2.0f);
    EXPECT_FLOAT_EQ(q.uv[1].x, A->u1);

    // The seven cursors sit inside the picture's region.
    for (const nk_cursor& cur : at.a.cursors) {
      EXPECT_GE(cur.img.region[0], (float)at.a.custom.x);
      EXPECT_LE(cur.img.region[0] + cur.img.region[2], (float)(at.a.custom.x + at.a.custom.w));
      EXPECT_EQ(cur.img.handle.id, 7);
    }
  }
}

TEST(FontAtlas, MoreThanAThousandGlyphsUseA1024Texture) {
  Atlas at;
  struct nk_font_config cfg = nk_font_config(13.0f);
  static const nk_rune ranges[] = {0x20, 0x4FF, 0};
  cfg.range = ranges;
  cfg.oversample_h = 1;
  ASSERT_NE(nk_font_atlas_add_from_file(&at.a, kSans, 13.0f, &cfg), nullptr);
  int w = 0, h = 0;
  ASSERT_NE(nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_RGBA32), nullptr);
  EXPECT_EQ(w, 1024);
  EXPECT_TRUE(is_pow2(h));
  const unsigned char* rgba = static_cast<const unsigned char*>(at.a.pixel);
  size_t white = (size_t)at.a.custom.y * (size_t)w + (size_t)at.a.custom.x;
  EXPECT_EQ(rgba[white * 4 + 0], 255);
  EXPECT_EQ(rgba[white * 4 + 3], 255);
}

TEST(FontAtlas, CoverageMatchesFreeTypesRasterizer) {
  // Without oversampling our exact-area coverage and FreeType's own
  // anti-aliased rasterizer see the same outline: the summed coverage of
  // each glyph agrees closely.
  std::vector<unsigned char> ttf = test_files::read_file(kSans);
  ASSERT_FALSE(ttf.empty());
  Atlas at;
  struct nk_font_config cfg = nk_font_config(40.0f);
  cfg.oversample_h = cfg.oversample_v = 1;
  cfg.coord_type = NK_COORD_PIXEL;
  ASSERT_NE(nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), 40.0f, &cfg), nullptr);
  int w = 0, h = 0;
  const unsigned char* pixels =
      static_cast<const unsigned char*>(nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_ALPHA8));
  ASSERT_NE(pixels, nullptr);

  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(lib, ttf.data(), (FT_Long)ttf.size(), 0, &face), 0);
  const double scale = 40.0 / (double)(face->ascender - face->descender);
  FT_Set_Char_Size(face, 0, (FT_F26Dot6)std::lround(face->units_per_EM * scale * 64.0), 72, 72);
  for (nk_rune cp : {(nk_rune)'A', (nk_rune)'g', (nk_rune)'@', (nk_rune)'O', (nk_rune)0xDF}) {
    SCOPED_TRACE(cp);
    const nk_font_glyph* g = nk_font_find_glyph(at.a.fonts, cp);
    double ours = 0;
    for (int y = (int)g->v0; y < (int)g->v1; ++y)
      for (int x = (int)g->u0; x < (int)g->u1; ++x) ours += pixels[(size_t)y * (size_t)w + (size_t)x];
    ASSERT_EQ(FT_Load_Char(face, cp, FT_LOAD_NO_HINTING | FT_LOAD_RENDER), 0);
    const FT_Bitmap& bm = face->glyph->bitmap;
    double theirs = 0;
    for (unsigned y = 0; y < bm.rows; ++y)
      for (unsigned x = 0; x < bm.width; ++x) theirs += bm.buffer[y * (unsigned)bm.pitch + x];
    ASSERT_GT(theirs, 0);
    EXPECT_NEAR(ours / theirs, 1.0, 0.02);
    EXPECT_NEAR(g->xadvance, face->glyph->advance.x / 64.0, 0.5);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// Oversampled glyphs are box-filtered as wide as their oversampling, up to
// the largest a config holds (255): the filter spreads each sample over
// that many pixels, so the glyph's summed coverage is the 1 x 1 glyph's times
// the oversampling. A glyph the oversampling makes wider than the texture
// fails the bake.
TEST(FontAtlas, BoxFilterAsWideAsTheOversampling) {
  std::vector<unsigned char> ttf = test_files::read_file(kSans);
  ASSERT_FALSE(ttf.empty());
  static const nk_rune just_a[] = {'A', 'A', 0};
  // The coverage of 'A' baked at h x v, or -1 when the bake fails.
  auto coverage = [&](int h, int v) {
    Atlas at;
    struct nk_font_config cfg = nk_font_config(13.0f);
    cfg.oversample_h = (unsigned char)h;
    cfg.oversample_v = (unsigned char)v;
    cfg.coord_type = NK_COORD_PIXEL;
    cfg.range = just_a;
    EXPECT_NE(nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), 13.0f, &cfg), nullptr);
    int w = 0, ht = 0;
    const unsigned char* pixels =
        static_cast<const unsigned char*>(nk_font_atlas_bake(&at.a, &w, &ht, NK_FONT_ATLAS_ALPHA8));
    if (!pixels) return -1.0;
    const nk_font_glyph* g = nk_font_find_glyph(at.a.fonts, 'A');
    double sum = 0;
    for (int y = (int)g->v0; y < (int)g->v1; ++y)
      for (int x = (int)g->u0; x < (int)g->u1; ++x) sum += pixels[(size_t)y * (size_t)w + (size_t)x];
    return sum;
  };
  const double plain = coverage(1, 1);
  ASSERT_GT(plain, 0);
  struct {
    const char* what;
    int h, v;
    bool bakes;
  } rows[] = {
      {"8 across", 8, 1, true},
      {"8 down", 1, 8, true},
      {"9 across", 9, 1, true},
      {"9 down", 1, 9, true},
      {"12 across", 12, 1, true},
      {"12 down", 1, 12, true},
      {"12 by 12", 12, 12, true},
      {"255 down", 1, 255, true},
      {"255 across: wider than the texture", 255, 1, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const double sum = coverage(r.h, r.v);
    if (!r.bakes) {
      EXPECT_EQ(sum, -1.0);
      continue;
    }
    ASSERT_GT(sum, 0);
    EXPECT_NEAR(sum / (r.h * r.v) / plain, 1.0, 0.03);
  }
}

TEST(FontAtlas, RefusesWhatItCannotUse) {
  std::vector<unsigned char> ttf = test_files::read_file(kSans);
  ASSERT_FALSE(ttf.empty());
  std::vector<unsigned char> garbage(4096, 0x5A);
  std::vector<unsigned char> truncated(ttf.begin(), ttf.begin() + 200);
  struct {
    const char* what;
    std::vector<unsigned char>* data;
  } fonts[] = {{"not a font", &garbage}, {"a font cut after 200 bytes", &truncated}};
  for (auto& f : fonts) {
    SCOPED_TRACE(f.what);
    Atlas at;
    ASSERT_NE(nk_font_atlas_add_from_memory(&at.a, f.data->data(), f.data->size(), 13.0f, nullptr), nullptr);
    int w = 0, h = 0;
    EXPECT_EQ(nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_ALPHA8), nullptr);
  }
  Atlas at;
  EXPECT_EQ(nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), 0.0f, nullptr), nullptr);
  EXPECT_EQ(nk_font_atlas_add_from_memory(&at.a, ttf.data(), 0, 13.0f, nullptr), nullptr);
  EXPECT_EQ(nk_font_atlas_add_from_file(&at.a, "/nonexistent/font.ttf", 13.0f, nullptr), nullptr);
  struct nk_font_config merge = nk_font_config(13.0f);
  merge.merge_mode = 1;
  EXPECT_EQ(nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), 13.0f, &merge), nullptr);
  EXPECT_EQ(at.a.font_num, 0);
  EXPECT_EQ(nk_font_atlas_add_compressed_base85(&at.a, "\x01\x02\x03\x04\x05", 13.0f, nullptr), nullptr);
  nk_font_atlas bare;
  memset(&bare, 0, sizeof bare);  // no allocators
  int w = 0, h = 0;
  EXPECT_EQ(nk_font_atlas_bake(&bare, &w, &h, NK_FONT_ATLAS_ALPHA8), nullptr);
  nk_draw_null_texture null;
  nk_font_atlas_end(nullptr, nk_handle_id(3), &null);
  EXPECT_EQ(null.uv.x, 0.5f);
}

// A height at which the glyph boxes reach past what any texture holds (and
// past the int range) is refused when the font is added, as a height of 0
// is; a font whose outlines reach past its declared box fails the bake.
TEST(FontAtlas, HeightsWhoseGlyphBoxesDoNotFitAreRefused) {
  std::vector<unsigned char> ttf = test_files::read_file(kSans);
  ASSERT_FALSE(ttf.empty());
  const float heights[] = {1e10f, 1e30f, FLT_MAX, INFINITY};
  for (float height : heights) {
    Atlas at;
    EXPECT_EQ(nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), height, nullptr), nullptr)
        << height;
    EXPECT_EQ(at.a.font_num, 0);
  }
  Atlas tall;
  EXPECT_NE(nk_font_atlas_add_from_memory(&tall.a, ttf.data(), ttf.size(), 1000.0f, nullptr), nullptr)
      << "boxes of a thousand pixels are measured (the packing then decides)";

  // The 'head' table's box (xMin, yMin, xMax, yMax at bytes 36-43) set to 0.
  std::vector<unsigned char> lying = ttf;
  const int tables = lying[4] << 8 | lying[5];
  for (int i = 0; i < tables; ++i) {
    const unsigned char* rec = &lying[12 + 16 * i];
    if (memcmp(rec, "head", 4) != 0) continue;
    const size_t at = (size_t)rec[8] << 24 | (size_t)rec[9] << 16 | (size_t)rec[10] << 8 | rec[11];
    std::fill(lying.begin() + (long)at + 36, lying.begin() + (long)at + 44, 0);
  }
  Atlas at;
  ASSERT_NE(nk_font_atlas_add_from_memory(&at.a, lying.data(), lying.size(), 1e10f, nullptr), nullptr)
      << "the declared box fits at any height";
  int w = 0, h = 0;
  EXPECT_EQ(nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_ALPHA8), nullptr);
}

TEST(FontAtlas, RangesAtTheEdgesOfTheCodeSpace) {
  // Counts are taken in 64 bits: a wrapped, reversed or oversized range
  // fails the bake, a range ending at the last code point bakes.
  struct {
    const char* what;
    std::vector<nk_rune> ranges;
    bool bakes;
  } cases[] = {
      {"the whole 32-bit space from 1 (counts -1 in 32 bits)", {1, 0xFFFFFFFFu, 0}, false},
      {"a wrapped range after a small one (the total looks right)", {0x20, 0x7E, 1, 0xFFFFFFFFu, 0}, false},
      {"the upper half of the space", {0x80000000u, 0xFFFFFFFFu, 0}, false},
      {"two ranges whose sum passes 2^31", {1, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0}, false},
      {"the end below the start", {0x20, 0x7E, 0x7E, 0x20, 0}, false},
      {"one glyph more than the atlas holds", {1, 0x20001, 0}, false},
      {"the last 16 code points", {0xFFFFFFF0u, 0xFFFFFFFFu, 0}, true},
      {"one glyph", {0x41, 0x41, 0}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Atlas at;
    struct nk_font_config cfg = nk_font_config(13.0f);
    cfg.range = c.ranges.data();
    cfg.oversample_h = 1;
    nk_font* font = nk_font_atlas_add_from_file(&at.a, kSans, 13.0f, &cfg);
    ASSERT_NE(font, nullptr);
    int w = 0, h = 0;
    const void* pixels = nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_ALPHA8);
    EXPECT_EQ(pixels != nullptr, c.bakes);
    if (!c.bakes) {
      EXPECT_EQ(at.a.glyphs, nullptr);
      EXPECT_EQ(nk_font_find_glyph(font, 'A'), nullptr);
      continue;
    }
    const nk_font_glyph* last = nk_font_find_glyph(font, c.ranges[1]);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->codepoint, c.ranges[1]);
  }
}

// An allocator that fails one chosen allocation and refuses to free what
// it did not hand out (or what was freed before).
struct FailingAlloc {
  long count = 0, fail_at = -1;
  std::set<void*> live;
  long bad_frees = 0;
  static void* alloc(nk_handle h, void*, nk_size size) {
    FailingAlloc* f = static_cast<FailingAlloc*>(h.ptr);
    if (f->count++ == f->fail_at) return nullptr;
    void* p = malloc(size);
    f->live.insert(p);
    return p;
  }
  static void release(nk_handle h, void* p) {
    FailingAlloc* f = static_cast<FailingAlloc*>(h.ptr);
    if (!p) return;
    if (!f->live.erase(p)) {
      f->bad_frees++;  // a double free: leave the memory alone
      return;
    }
    free(p);
  }
  nk_allocator allocator() {
    nk_allocator a;
    a.userdata = nk_handle_ptr(this);
    a.alloc = alloc;
    a.free = release;
    return a;
  }
};

TEST(FontAtlas, AFailedAllocationAtEachStepOfAnAdd) {
  // The n-th allocation of the add fails, for every n until the add needs
  // fewer: the add then takes nothing, and clearing the atlas frees every
  // block exactly once.
  std::vector<unsigned char> ttf = test_files::read_file(kSans);
  ASSERT_FALSE(ttf.empty());
  std::vector<uint8_t> head(ttf.begin(), ttf.begin() + 4096);
  std::vector<uint8_t> packed = fontpack::compress(head);
  struct nk_font_config merge = nk_font_config(13.0f);
  merge.merge_mode = 1;
  struct {
    const char* what;
    bool into_a_font;
    std::function<void(nk_font_atlas*)> add;
  } forms[] = {
      {"from memory", false,
       [&](nk_font_atlas* a) { nk_font_atlas_add_from_memory(a, ttf.data(), ttf.size(), 13, nullptr); }},
      {"from a file", false, [&](nk_font_atlas* a) { nk_font_atlas_add_from_file(a, kSans, 13, nullptr); }},
      {"compressed", false,
       [&](nk_font_atlas* a) { nk_font_atlas_add_compressed(a, packed.data(), packed.size(), 13, nullptr); }},
      {"the built-in default", false, [&](nk_font_atlas* a) { nk_font_atlas_add_default(a, 13, nullptr); }},
      {"merged from a file", true,
       [&](nk_font_atlas* a) { nk_font_atlas_add_from_file(a, kSans, 13, &merge); }},
  };
  for (auto& form : forms) {
    SCOPED_TRACE(form.what);
    bool added = false;
    for (long n = 0; n < 16 && !added; ++n) {
      SCOPED_TRACE(n);
      FailingAlloc fa;
      nk_allocator a = fa.allocator();
      nk_font_atlas atlas;
      nk_font_atlas_init(&atlas, &a);
      if (form.into_a_font) {
        ASSERT_NE(nk_font_atlas_add_from_memory(&atlas, ttf.data(), ttf.size(), 13, nullptr), nullptr);
      }
      auto configs = [&] {
        int k = 0;
        for (const struct nk_font_config* c = atlas.config; c; c = c->next) ++k;
        return k;
      };
      const int before = configs();
      fa.fail_at = fa.count + n;
      form.add(&atlas);
      added = fa.count <= fa.fail_at;  // the add did not reach the failing allocation
      EXPECT_EQ(configs(), before + (added ? 1 : 0));
      nk_font_atlas_clear(&atlas);
      EXPECT_EQ(fa.bad_frees, 0);
      EXPECT_TRUE(fa.live.empty()) << fa.live.size() << " blocks left";
    }
    EXPECT_TRUE(added);
  }
}

TEST(FontAtlas, AFailedBakeLeavesNoFontOnFreedGlyphs) {
  std::vector<unsigned char> ttf = test_files::read_file(kSans);
  std::vector<unsigned char> garbage(4096, 0x5A);
  ASSERT_FALSE(ttf.empty());
  Atlas at;
  nk_font* font = nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), 13.0f, nullptr);
  ASSERT_NE(font, nullptr);
  int w = 0, h = 0;
  ASSERT_NE(nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_ALPHA8), nullptr);
  ASSERT_GT(nk_font_text_width(font->handle.userdata, 13.0f, "Wide", 4), 0.0f);

  // A range merged into the font after the bake has no glyphs until the
  // next one: the fallback answers.
  static const nk_rune greek[] = {0x391, 0x3A9, 0};
  struct nk_font_config more = nk_font_config(13.0f);
  more.range = greek;
  more.merge_mode = 1;
  nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), 13.0f, &more);
  ASSERT_NE(nk_font_find_glyph(font, 0x3A9), nullptr);
  EXPECT_EQ(nk_font_find_glyph(font, 0x3A9)->codepoint, (nk_rune)'?');

  // A damaged font added to the baked atlas: the re-bake fails, and the
  // first font answers nothing rather than glyphs from the freed table.
  ASSERT_NE(nk_font_atlas_add_from_memory(&at.a, garbage.data(), garbage.size(), 13.0f, nullptr), nullptr);
  EXPECT_EQ(nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_ALPHA8), nullptr);
  EXPECT_EQ(nk_font_find_glyph(font, 'W'), nullptr);
  EXPECT_EQ(nk_font_text_width(font->handle.userdata, 13.0f, "Wide", 4), 0.0f);
  nk_user_font_glyph q;
  nk_font_query_font_glyph(font->handle.userdata, 13.0f, &q, 'W', 0);
  EXPECT_EQ(q.xadvance, 0.0f);

  // Beginning again frees the table too: no font keeps pointing into it.
  Atlas again;
  font = nk_font_atlas_add_from_memory(&again.a, ttf.data(), ttf.size(), 13.0f, nullptr);
  ASSERT_NE(nk_font_atlas_bake(&again.a, &w, &h, NK_FONT_ATLAS_ALPHA8), nullptr);
  nk_font_atlas_begin(&again.a);
  EXPECT_EQ(nk_font_find_glyph(font, 'W'), nullptr);
  EXPECT_EQ(nk_font_text_width(font->handle.userdata, 13.0f, "Wide", 4), 0.0f);
}

TEST(FontAtlas, MergedRangesAnswerFromOneFont) {
  std::vector<unsigned char> ttf = test_files::read_file(kSans);
  Atlas at;
  struct nk_font_config base = nk_font_config(13.0f);
  static const nk_rune latin[] = {0x20, 0x7E, 0};
  static const nk_rune greek[] = {0x391, 0x3A9, 0};
  base.range = latin;
  nk_font* font = nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), 13.0f, &base);
  ASSERT_NE(font, nullptr);
  struct nk_font_config more = base;
  more.range = greek;
  more.merge_mode = 1;
  EXPECT_EQ(nk_font_atlas_add_from_memory(&at.a, ttf.data(), ttf.size(), 13.0f, &more), nullptr);
  int w, h;
  ASSERT_NE(nk_font_atlas_bake(&at.a, &w, &h, NK_FONT_ATLAS_ALPHA8), nullptr);
  EXPECT_EQ(nk_font_find_glyph(font, 0x3A9)->codepoint, (nk_rune)0x3A9);
  EXPECT_EQ(nk_font_find_glyph(font, 'z')->codepoint, (nk_rune)'z');
  EXPECT_EQ(nk_font_find_glyph(font, 0xE9)->codepoint, (nk_rune)'?');
  EXPECT_EQ(at.a.font_num, 1);
}

TEST(FontBlob, CompressedTextRoundTrip) {
  std::vector<uint8_t> data;
  const char* words[] = {"glyph ", "outline ", "curve ", "edge "};
  for (int i = 0; i < 1500; ++i) {
    for (const char* c = words[(i * 7) % 4]; *c; ++c) data.push_back((uint8_t)*c);
    data.push_back((uint8_t)(i & 0xFF));
  }
  std::vector<uint8_t> packed = fontpack::compress(data);
  EXPECT_LT(packed.size(), data.size());
  std::string text = fontpack::encode85(packed);
  EXPECT_EQ(text.find('\\'), std::string::npos);
  std::vector<unsigned char> decoded((text.size() + 4) / 5 * 4);
  nk_size n = nk_decode_85(decoded.data(), decoded.size(), text.c_str());
  ASSERT_GE(n, packed.size());
  EXPECT_EQ(memcmp(decoded.data(), packed.data(), packed.size()), 0);
  ASSERT_EQ(nk_decompress_length(decoded.data(), n), data.size());
  std::vector<unsigned char> out(data.size());
  ASSERT_EQ(nk_decompress(out.data(), out.size(), decoded.data(), n), data.size());
  EXPECT_EQ(memcmp(out.data(), data.data(), data.size()), 0);
}

TEST(FontBlob, DamagedBlobsAreRefused) {
  std::vector<uint8_t> data(300, 'a');
  data[0] = 'b';
  const std::vector<uint8_t> good = fontpack::compress(data);  // one literal, then a match of distance 1
  struct {
    const char* what;
    std::vector<uint8_t> blob;
    size_t room;
  } cases[] = {
      {"wrong magic",
       [&] {
         auto b = good;
         b[0] = 0x58;
         return b;
       }(),
       300},
      {"nonzero reserved bytes",
       [&] {
         auto b = good;
         b[5] = 1;
         return b;
       }(),
       300},
      {"output larger than the room", good, 299},
      {"cut inside the tokens", std::vector<uint8_t>(good.begin(), good.end() - 3), 300},
      {"a match before the start",
       [&] {
         auto b = good;
         b[15] = 5;
         return b;
       }(),
       300},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), 300},
      {"trailing bytes past the padding",
       [&] {
         auto b = good;
         b.insert(b.end(), 8, 0);
         return b;
       }(),
       300},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> out(c.room + 16);
    EXPECT_EQ(nk_decompress(out.data(), c.room, c.blob.data(), c.blob.size()), 0u);
  }
  std::vector<unsigned char> out(300);
  EXPECT_EQ(nk_decompress(out.data(), out.size(), good.data(), good.size()), 300u);
  unsigned char small[4];
  EXPECT_EQ(nk_decode_85(small, sizeof small, "##########"), 0u);  // two words, room for one
  EXPECT_EQ(nk_decode_85(small, sizeof small, "#\\###"), 0u);      // the backslash is no digit
}

}  // namespace
