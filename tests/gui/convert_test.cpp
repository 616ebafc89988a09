// nk_convert: small golden tables of draw commands, indices and vertices,
// the fast vertex path, the vertex formats and the overflow invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bounded_call.h"
#include "gui_frame.h"

namespace {

using gui_test::convert;
using gui_test::Converted;
using gui_test::Frame;
using gui_test::sdl_config;

const nk_color kRed = {255, 0, 0, 255};

std::vector<nk_draw_index> idx(std::initializer_list<int> v) {
  std::vector<nk_draw_index> r;
  for (int i : v) r.push_back((nk_draw_index)i);
  return r;
}

void expect_rect(const struct nk_rect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_EQ(r.x, x) << what;
  EXPECT_EQ(r.y, y) << what;
  EXPECT_EQ(r.w, w) << what;
  EXPECT_EQ(r.h, h) << what;
}

TEST(Convert, ScissorThenImageIsOneCommand) {
  Frame f;
  nk_push_scissor(f.out(), nk_rect(10, 20, 100, 50));
  nk_image img = nk_image_id(7);
  nk_draw_image(f.out(), nk_rect(12, 22, 16, 16), &img, kRed);
  Converted c = convert(f, sdl_config());
  EXPECT_EQ(c.flags, 0u);
  ASSERT_EQ(c.cmds.size(), 1u);
  EXPECT_EQ(c.cmds[0].elem_count, 6u);
  expect_rect(c.cmds[0].clip_rect, 10, 20, 100, 50, "clip");
  EXPECT_EQ(c.cmds[0].texture.id, 7);
  EXPECT_EQ(c.indices, idx({0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(c.vertices(), 4u);
  EXPECT_EQ(c.vertex(2).position[0], 28.0f);
  EXPECT_EQ(c.vertex(2).uv[1], 1.0f);
}

TEST(Convert, TwoScissorsGiveTwoCommands) {
  Frame f;
  nk_push_scissor(f.out(), nk_rect(0, 0, 10, 10));
  nk_push_scissor(f.out(), nk_rect(5, 5, 20, 20));
  nk_fill_rect(f.out(), nk_rect(6, 6, 4, 4), 0, kRed);
  Converted c = convert(f, sdl_config());
  ASSERT_EQ(c.cmds.size(), 2u);
  EXPECT_EQ(c.cmds[0].elem_count, 0u);
  expect_rect(c.cmds[0].clip_rect, 5, 5, 20, 20, "first, empty");
  EXPECT_EQ(c.cmds[1].elem_count, 30u);
  expect_rect(c.cmds[1].clip_rect, 5, 5, 20, 20, "second");
  EXPECT_EQ(c.cmds[1].texture.id, 99) << "the null texture";
}

TEST(Convert, ImagesSharingATextureIdMerge) {
  Frame f;
  nk_image a = nk_image_id(5);
  nk_image b = a;
  b.handle.bits = (1ull << 32) | 5u;  // same low 32 bits
  nk_image other = nk_image_id(6);
  for (const nk_image* img : {&a, &b, &other}) nk_draw_image(f.out(), nk_rect(0, 0, 8, 8), img, kRed);
  Converted c = convert(f, sdl_config());
  ASSERT_EQ(c.cmds.size(), 2u);
  EXPECT_EQ(c.cmds[0].elem_count, 12u);
  EXPECT_EQ(c.cmds[1].elem_count, 6u);
  EXPECT_EQ(c.cmds[1].texture.id, 6);
  expect_rect(c.cmds[1].clip_rect, -8192, -8192, 16384, 16384, "null rectangle");
  // The n-th rectangle's indices are 4n + (0, 1, 2, 0, 2, 3).
  EXPECT_EQ(std::vector<nk_draw_index>(c.indices.begin() + 12, c.indices.end()), idx({8, 9, 10, 8, 10, 11}));
}

TEST(Convert, QuadTextureCoordinates) {
  Frame f;
  const struct nk_vec2 pts[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const nk_color cols[4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {7, 8, 9, 10}};
  nk_image untextured = nk_subimage_id(0, 64, 64, nk_rect(8, 8, 16, 16));
  nk_image whole = nk_image_id(5);
  nk_draw_quad(f.out(), pts, cols, &untextured);
  nk_draw_quad(f.out(), pts, cols, &whole);
  Converted c = convert(f, sdl_config());
  ASSERT_EQ(c.cmds.size(), 2u);
  EXPECT_EQ(c.cmds[0].texture.id, 99);
  EXPECT_EQ(c.cmds[1].texture.id, 5);
  ASSERT_EQ(c.vertices(), 8u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.vertex(i).uv[0], 0.5f) << i;
    EXPECT_EQ(c.vertex(i).uv[1], 0.5f) << i;
    for (int k = 0; k < 4; ++k) {
      const nk_byte want[4] = {cols[i].r, cols[i].g, cols[i].b, cols[i].a};
      EXPECT_EQ(c.vertex(i).col[k], want[k]) << "corner colours come back exactly";
    }
  }
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.vertex(4 + i).uv[0], uv[i][0]) << i;
    EXPECT_EQ(c.vertex(4 + i).uv[1], uv[i][1]) << i;
  }
  EXPECT_EQ(std::vector<nk_draw_index>(c.indices.begin() + 6, c.indices.end()), idx({4, 5, 6, 4, 6, 7}));
}

TEST(Convert, SubImageCoordinates) {
  Frame f;
  nk_image img = nk_subimage_id(7, 256, 128, nk_rect(64, 32, 32, 32));
  nk_draw_image(f.out(), nk_rect(10, 20, 40, 40), &img, kRed);
  Converted c = convert(f, sdl_config());
  ASSERT_EQ(c.vertices(), 4u);
  const float want[4][4] = {
      {10, 20, 0.25f, 0.25f}, {50, 20, 0.375f, 0.25f}, {50, 60, 0.375f, 0.5f}, {10, 60, 0.25f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    nk_sdl_vertex v = c.vertex(i);
    EXPECT_EQ(v.position[0], want[i][0]) << i;
    EXPECT_EQ(v.position[1], want[i][1]) << i;
    EXPECT_EQ(v.uv[0], want[i][2]) << i;
    EXPECT_EQ(v.uv[1], want[i][3]) << i;
  }
}

TEST(Convert, AntiAliasedFilledRectangle) {
  Frame f;
  nk_fill_rect(f.out(), nk_rect(0, 0, 10, 10), 0, nk_color{10, 20, 30, 200});
  Converted c = convert(f, sdl_config());
  ASSERT_EQ(c.vertices(), 8u);
  EXPECT_EQ(c.indices, idx({0, 2, 4, 0, 4, 6,                    // fan over the inner vertices
                            0, 6, 7, 7, 1, 0, 2, 0, 1, 1, 3, 2,  // fringe quads
                            4, 2, 3, 3, 5, 4, 6, 4, 5, 5, 7, 6}));
  const float corner[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const float inward[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    nk_sdl_vertex in = c.vertex(2 * i), out = c.vertex(2 * i + 1);
    EXPECT_NEAR(in.position[0], corner[i][0] + 0.5f * inward[i][0], 0.01f) << i;
    EXPECT_NEAR(in.position[1], corner[i][1] + 0.5f * inward[i][1], 0.01f) << i;
    EXPECT_NEAR(out.position[0], corner[i][0] - 0.5f * inward[i][0], 0.01f) << i;
    EXPECT_NEAR(out.position[1], corner[i][1] - 0.5f * inward[i][1], 0.01f) << i;
    EXPECT_EQ(in.col[3], 200) << i;
    EXPECT_EQ(in.col[0], 10) << i;
    EXPECT_EQ(out.col[3], 0) << "fringe fades out";
    EXPECT_EQ(in.uv[0], 0.5f);
  }
  nk_convert_config off = sdl_config();
  off.line_AA = off.shape_AA = NK_ANTI_ALIASING_OFF;
  Frame g;
  nk_fill_rect(g.out(), nk_rect(0, 0, 10, 10), 0, nk_color{10, 20, 30, 200});
  Converted d = convert(g, off);
  ASSERT_EQ(d.vertices(), 4u);
  EXPECT_EQ(d.indices, idx({0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(d.vertex(0).position[0], -0.5f);
  EXPECT_EQ(d.vertex(0).position[1], -0.5f);
  EXPECT_EQ(d.vertex(2).position[0], 10.0f);
}

struct StrokeCase {
  const char* name;
  bool closed;
  float thickness;
  size_t vertices, indices;
};

TEST(Convert, StrokesThinAndThick) {
  const StrokeCase cases[] = {
      {"thin closed", true, 1.0f, 9, 36},
      {"thin open", false, 1.0f, 9, 24},
      {"thick closed", true, 2.0f, 12, 54},
      {"thick open", false, 2.0f, 12, 36},
  };
  const float pts[6] = {0, 0, 10, 0, 20, 0};
  for (const auto& sc : cases) {
    Frame f;
    if (sc.closed)
      nk_stroke_polygon(f.out(), pts, 3, sc.thickness, kRed);
    else
      nk_stroke_polyline(f.out(), pts, 3, sc.thickness, kRed);
    Converted c = convert(f, sdl_config());
    EXPECT_EQ(c.vertices(), sc.vertices) << sc.name;
    EXPECT_EQ(c.indices.size(), sc.indices) << sc.name;
    for (nk_draw_index i : c.indices) ASSERT_LT(i, c.vertices()) << sc.name;
    if (sc.closed) continue;
    // A straight open line: normal (0, -1) everywhere, the last one mirrored.
    if (sc.thickness <= 1.0f) {
      EXPECT_EQ(std::vector<nk_draw_index>(c.indices.begin(), c.indices.begin() + 12),
                idx({3, 0, 2, 2, 5, 3, 4, 1, 0, 0, 3, 4}));
      for (int p = 0; p < 3; ++p) {
        EXPECT_NEAR(c.vertex(3 * p + 0).position[1], 0.0f, 1e-4f);
        EXPECT_NEAR(c.vertex(3 * p + 1).position[1], -1.0f, 0.01f) << p;
        EXPECT_NEAR(c.vertex(3 * p + 2).position[1], 1.0f, 0.01f) << p;
        EXPECT_EQ(c.vertex(3 * p + 0).col[3], 255);
        EXPECT_EQ(c.vertex(3 * p + 1).col[3], 0);
      }
    } else {
      const float off[4] = {-1.5f, -0.5f, 0.5f, 1.5f};  // half of (2 - 1), plus the fringe
      const int alpha[4] = {0, 255, 255, 0};
      for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 4; ++k) {
          EXPECT_NEAR(c.vertex(4 * p + k).position[1], off[k], 0.01f) << p << " " << k;
          EXPECT_EQ(c.vertex(4 * p + k).col[3], alpha[k]);
        }
    }
  }
}

TEST(Convert, Circle) {
  Frame f;
  nk_fill_circle(f.out(), nk_rect(0, 0, 100, 100), kRed);
  Converted c = convert(f, sdl_config());
  // 22 segments: 23 path points, each an inner and an outer vertex.
  ASSERT_EQ(c.vertices(), 46u);
  EXPECT_EQ(c.indices.size(), (23u - 2u) * 3u + 23u * 6u);
  for (size_t i = 0; i < 23; ++i) {
    nk_sdl_vertex in = c.vertex(2 * i);
    float r = std::hypot(in.position[0] - 50.0f, in.position[1] - 50.0f);
    // The rotation by the polynomial sine and cosine shrinks a little per step.
    EXPECT_NEAR(r, 49.0f, 2.0f) << i;
  }
  // The path itself: 23 points, the last at 2 pi * 21 / 22.
  nk_draw_list* list = &f.ctx->draw_list;
  nk_buffer cmds, v, e;
  std::vector<char> vb(4096), eb(4096);
  nk_buffer_init_default(&cmds);
  nk_buffer_init_fixed(&v, vb.data(), vb.size());
  nk_buffer_init_fixed(&e, eb.data(), eb.size());
  nk_convert_config cfg = sdl_config();
  nk_draw_list_setup(list, &cfg, &cmds, &v, &e, cfg.line_AA, cfg.shape_AA);
  nk_draw_list_path_arc_to(list, nk_vec2(0, 0), 10, 0, NK_2PI * 21 / 22, 22);
  EXPECT_EQ(list->path_count, 23u);
  const struct nk_vec2* p = (const struct nk_vec2*)((char*)cmds.memory.ptr + list->path_offset);
  EXPECT_NEAR(std::atan2(p[22].y, p[22].x), NK_2PI * 21 / 22 - NK_2PI, 0.01f);
  nk_draw_list_path_arc_to(list, nk_vec2(0, 0), 0, 0, 1, 22);
  EXPECT_EQ(list->path_count, 23u) << "radius 0 adds nothing";
  nk_draw_list_path_stroke(list, kRed, NK_STROKE_OPEN, 1);
  EXPECT_EQ(list->path_count, 0u);
  nk_draw_list_clear(list);
  nk_buffer_free(&cmds);
}

TEST(Convert, GlobalAlphaSparesImages) {
  Frame f;
  nk_image img = nk_image_id(3);
  nk_draw_image(f.out(), nk_rect(0, 0, 8, 8), &img, nk_color{255, 255, 255, 200});
  nk_fill_rect(f.out(), nk_rect(0, 0, 8, 8), 0, nk_color{255, 255, 255, 200});
  nk_convert_config cfg = sdl_config();
  cfg.global_alpha = 0.5f;
  Converted c = convert(f, cfg);
  ASSERT_EQ(c.vertices(), 12u);
  EXPECT_EQ(c.vertex(0).col[3], 200) << "image keeps its tint alpha";
  EXPECT_EQ(c.vertex(4).col[3], 100) << "filled rectangle's alpha halved";
}

TEST(Convert, NullLayoutIsInvalid) {
  Frame f;
  nk_fill_rect(f.out(), nk_rect(0, 0, 8, 8), 0, kRed);
  nk_convert_config cfg = sdl_config();
  cfg.vertex_layout = nullptr;
  Converted c = convert(f, cfg);
  EXPECT_EQ(c.flags, (nk_flags)NK_CONVERT_INVALID_PARAM);
  EXPECT_TRUE(c.cmds.empty());
  EXPECT_EQ(nk_convert(nullptr, nullptr, nullptr, nullptr, nullptr), (nk_flags)NK_CONVERT_INVALID_PARAM);
}

// A monospaced font: 8 units a glyph, glyphs 8 x 10.
float mono_width(nk_handle, float, const char*, int len) { return 8.0f * (float)len; }
void mono_glyph(nk_handle, float, nk_user_font_glyph* g, nk_rune cp, nk_rune) {
  g->width = 8;
  g->height = 10;
  g->xadvance = 8;
  g->offset = nk_vec2(0, 1);
  g->uv[0] = nk_vec2((float)(cp & 15) / 16.0f, 0);
  g->uv[1] = nk_vec2((float)((cp & 15) + 1) / 16.0f, 1);
}
nk_user_font mono_font() {
  nk_user_font font;
  memset(&font, 0, sizeof font);
  font.height = 10;
  font.width = mono_width;
  font.query = mono_glyph;
  font.texture = nk_handle_id(11);
  return font;
}

TEST(Convert, TextGlyphs) {
  nk_user_font font = mono_font();
  Frame f;
  nk_draw_text(f.out(), nk_rect(100, 50, 200, 12), "ab\xE2\x82\xAC", 5, &font, kRed, nk_color{1, 2, 3, 255});
  Converted c = convert(f, sdl_config());
  ASSERT_EQ(c.cmds.size(), 1u);
  EXPECT_EQ(c.cmds[0].texture.id, 11);
  ASSERT_EQ(c.vertices(), 12u);
  EXPECT_EQ(c.vertex(4).position[0], 108.0f) << "second glyph one advance on";
  EXPECT_EQ(c.vertex(8).position[1], 51.0f) << "glyph offset";
  EXPECT_EQ(c.vertex(0).col[2], 3);
}

// Every primitive kind, for the byte-identity and overflow checks.
// The draw list's totals as a marker record saw them during a conversion,
// and whether the record before the marker was a text.
struct Totals {
  nk_uint vertices, elements;
  bool after_text;
};
std::vector<Totals>* marker_totals = nullptr;
void record_totals(void* canvas, nk_short, nk_short, nk_ushort, nk_ushort, nk_handle kind) {
  const nk_draw_list* list = static_cast<const nk_draw_list*>(canvas);
  if (marker_totals) marker_totals->push_back({list->vertex_count, list->element_count, kind.id == 17});
}

// With marks, a custom record after each record (pushed without clipping,
// so that none is culled) tells where each record's output begins.
void push_mixed(nk_command_buffer* b, std::mt19937& rng, int records, const nk_user_font* font,
                bool marks = false) {
  std::uniform_real_distribution<float> pos(-20, 300), size(0, 60), thick(0, 4);
  std::uniform_int_distribution<int> kind(0, 17), byte(0, 255), npts(0, 9), tex(0, 3);
  for (int i = 0; i < records; ++i) {
    nk_color col = {(nk_byte)byte(rng), (nk_byte)byte(rng), (nk_byte)byte(rng), (nk_byte)(byte(rng) | 1)};
    struct nk_rect r = nk_rect(pos(rng), pos(rng), size(rng), size(rng));
    float pts[18];
    int n = npts(rng);
    for (float& p : pts) p = pos(rng);
    nk_image img =
        tex(rng) == 0 ? nk_image_id(tex(rng)) : nk_subimage_id(tex(rng) + 1, 64, 32, nk_rect(4, 4, 8, 8));
    const int k = kind(rng);
    switch (k) {
      case 0: nk_push_scissor(b, r); break;
      case 1: nk_fill_rect(b, r, size(rng) / 4, col); break;
      case 2: nk_stroke_rect(b, r, size(rng) / 4, thick(rng) + 0.5f, col); break;
      case 3: nk_fill_circle(b, r, col); break;
      case 4: nk_stroke_circle(b, r, thick(rng) + 0.5f, col); break;
      case 5: nk_stroke_line(b, r.x, r.y, r.w, r.h, thick(rng) + 0.5f, col); break;
      case 6:
        nk_stroke_curve(b, r.x, r.y, r.w, r.h, pos(rng), pos(rng), pos(rng), pos(rng), thick(rng) + 0.5f,
                        col);
        break;
      case 7: nk_fill_triangle(b, pts[0], pts[1], r.x, r.y, r.w, r.h, col); break;
      case 8: nk_stroke_triangle(b, pts[0], pts[1], r.x, r.y, r.w, r.h, thick(rng) + 0.5f, col); break;
      case 9: nk_fill_polygon(b, pts, n, col); break;
      case 10: nk_stroke_polygon(b, pts, n, thick(rng) + 0.5f, col); break;
      case 11: nk_stroke_polyline(b, pts, n, thick(rng) + 0.5f, col); break;
      case 12: nk_draw_image(b, r, &img, col); break;
      case 13: {
        const struct nk_vec2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        const nk_color qc[4] = {col, kRed, col, kRed};
        nk_draw_quad(b, q, qc, &img);
      } break;
      case 14: nk_fill_rect_multi_color(b, r, col, kRed, col, kRed); break;
      case 15: nk_fill_arc(b, r.x, r.y, size(rng), 0, thick(rng), col); break;
      case 16: nk_stroke_arc(b, r.x, r.y, size(rng), 0, thick(rng), thick(rng) + 0.5f, col); break;
      case 17: nk_draw_text(b, r, "Tx\xC3\xA9t", 5, font, kRed, col); break;
    }
    if (marks) {
      const struct nk_rect clip = b->clip;
      b->clip = nk_get_null_rect();
      nk_push_custom(b, nk_rect(0, 0, 1, 1), record_totals, nk_handle_id(k));
      b->clip = clip;
    }
  }
}

TEST(Convert, FastVertexPathMatchesTheGeneralWriter) {
  // The same 20-byte layout listed in another order is written by the
  // layout-driven writer.
  const nk_draw_vertex_layout_element shuffled[] = {
      {NK_VERTEX_COLOR, NK_FORMAT_R8G8B8A8, 16},
      {NK_VERTEX_TEXCOORD, NK_FORMAT_FLOAT, 8},
      {NK_VERTEX_POSITION, NK_FORMAT_FLOAT, 0},
      NK_VERTEX_LAYOUT_END,
  };
  nk_convert_config general = sdl_config();
  general.vertex_layout = shuffled;
  nk_user_font font = mono_font();
  for (nk_anti_aliasing aa : {NK_ANTI_ALIASING_ON, NK_ANTI_ALIASING_OFF}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      Frame a, b;
      std::mt19937 r1(seed), r2(seed);
      push_mixed(a.out(), r1, 200, &font);
      push_mixed(b.out(), r2, 200, &font);
      nk_convert_config fast_cfg = sdl_config(), general_cfg = general;
      fast_cfg.line_AA = fast_cfg.shape_AA = general_cfg.line_AA = general_cfg.shape_AA = aa;
      fast_cfg.global_alpha = general_cfg.global_alpha = 0.75f;
      Converted fast = convert(a, fast_cfg), slow = convert(b, general_cfg);
      ASSERT_GT(fast.vertex_bytes.size(), 0u);
      EXPECT_EQ(fast.vertex_bytes, slow.vertex_bytes) << "seed " << seed;
      EXPECT_EQ(fast.indices, slow.indices) << "seed " << seed;
    }
  }
}

TEST(Convert, VertexFormatsWriteOnlyTheirSlot) {
  struct Case {
    const char* name;
    nk_draw_vertex_layout_format format;
    size_t bytes;
  } cases[] = {
      {"R8G8B8", NK_FORMAT_R8G8B8, 3},        {"R8G8B8A8", NK_FORMAT_R8G8B8A8, 4},
      {"B8G8R8A8", NK_FORMAT_B8G8R8A8, 4},    {"R16G15B16", NK_FORMAT_R16G15B16, 6},
      {"R32G32B32", NK_FORMAT_R32G32B32, 12}, {"R32G32B32A32_FLOAT", NK_FORMAT_R32G32B32A32_FLOAT, 16},
      {"RGBA32", NK_FORMAT_RGBA32, 4},
  };
  for (const auto& c : cases) {
    const nk_draw_vertex_layout_element layout[] = {
        {NK_VERTEX_POSITION, NK_FORMAT_SSHORT, 0},
        {NK_VERTEX_COLOR, c.format, 4},
        NK_VERTEX_LAYOUT_END,
    };
    nk_convert_config cfg = sdl_config();
    cfg.vertex_layout = layout;
    cfg.vertex_size = 4 + c.bytes + 1;  // one spare byte that nothing writes
    unsigned char v[64];
    memset(v, 0xAA, sizeof v);
    unsigned char* end = (unsigned char*)nk_draw_vertex(v, &cfg, nk_vec2(-40000.0f, 12.7f), nk_vec2(0, 0),
                                                        nk_colorf{1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(end, v + cfg.vertex_size) << c.name;
    EXPECT_EQ(v[4 + c.bytes], 0xAA) << c.name << " wrote past its slot";
    int16_t xy[2];
    memcpy(xy, v, 4);
    EXPECT_EQ(xy[0], -32767) << "clamped";
    EXPECT_EQ(xy[1], 12) << "toward zero";
  }
  // Value formats clamp, then convert toward zero.
  unsigned char out[16];
  const float vals[2] = {-3.7f, 300.0f};
  nk_draw_vertex_element(out, vals, 2, NK_FORMAT_UCHAR);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 255);
  nk_draw_vertex_element(out, vals, 2, NK_FORMAT_SCHAR);
  EXPECT_EQ((int8_t)out[0], -3);
  EXPECT_EQ((int8_t)out[1], 127);
  const float big[2] = {1e20f, NAN};
  nk_draw_vertex_element(out, big, 2, NK_FORMAT_UINT);
  uint32_t u[2];
  memcpy(u, out, 8);
  EXPECT_EQ(u[0], 4294967295u);
  EXPECT_EQ(u[1], 0u);
  uint32_t rgb[3];
  nk_convert_config cfg = sdl_config();
  const nk_draw_vertex_layout_element l32[] = {{NK_VERTEX_COLOR, NK_FORMAT_R32G32B32, 0},
                                               NK_VERTEX_LAYOUT_END};
  cfg.vertex_layout = l32;
  cfg.vertex_size = 12;
  nk_draw_vertex(rgb, &cfg, nk_vec2(0, 0), nk_vec2(0, 0), nk_colorf{1.0f, 0.5f, 2.0f, 1});
  EXPECT_EQ(rgb[0], 4294967295u);
  EXPECT_EQ(rgb[1], 2147483648u);
  EXPECT_EQ(rgb[2], 4294967295u);
}

// Each overflow flag tells of its own buffer: the rollback of the record
// that did not fit leaves the other buffer's counters as they were.
TEST(Convert, OverflowFlagsNameOnlyTheShortBuffer) {
  nk_convert_config cfg = sdl_config();
  cfg.shape_AA = NK_ANTI_ALIASING_OFF;
  auto frame = [](Frame& f) {
    for (int i = 0; i < 8; ++i) nk_fill_rect(f.out(), nk_rect(10.0f * i, 0, 8, 8), 0, kRed);
  };
  Frame whole;
  frame(whole);
  const Converted full = convert(whole, cfg);
  ASSERT_EQ(full.flags, 0u);
  const size_t vb = full.vertex_bytes.size(), eb = full.indices.size() * sizeof(nk_draw_index);
  ASSERT_GT(vb, 0u);
  ASSERT_GT(eb, 0u);
  struct row {
    const char* name;
    size_t vtx_bytes, elem_bytes;
    nk_flags want;
  } rows[] = {
      {"vertex buffer short", vb / 2, eb, NK_CONVERT_VERTEX_BUFFER_FULL},
      {"element buffer short", vb, eb / 2, NK_CONVERT_ELEMENT_BUFFER_FULL},
      {"both short, the vertices first", vb / 4, eb / 2, NK_CONVERT_VERTEX_BUFFER_FULL},
      {"both short, the elements first", vb / 2, eb / 4, NK_CONVERT_ELEMENT_BUFFER_FULL},
      {"both exactly full", vb, eb, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    Frame f;
    frame(f);
    EXPECT_EQ(convert(f, cfg, r.vtx_bytes, r.elem_bytes).flags, r.want);
  }
}

// The frame converted into small blocks: every record is converted whole
// or not at all, except a text, which keeps its glyphs before the first
// that did not fit; a record is left out exactly when its vertices or
// indices no longer fit, while later records that fit are still converted.
// Each kept record's vertices are the unlimited conversion's, its indices
// moved by the vertices left out before it; indices stay below the vertex
// count, the element counts add up, and the overflow is reported.
TEST(Convert, OverflowLeavesOutWholeRecordsAndGoesOn) {
  nk_user_font font = mono_font();
  std::mt19937 sizes(77);
  std::uniform_int_distribution<int> vbytes(0, 30000), ebytes(0, 12000), cbytes(0, 3);
  int runs_with_gaps = 0, runs_going_on = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    Frame full_frame, small_frame;
    std::mt19937 r1(seed), r2(seed);
    push_mixed(full_frame.out(), r1, 300, &font, true);
    push_mixed(small_frame.out(), r2, 300, &font, true);
    nk_convert_config cfg = sdl_config();
    std::vector<Totals> full_marks, small_marks;
    marker_totals = &full_marks;
    Converted full = convert(full_frame, cfg);
    ASSERT_EQ(full.flags, 0u);
    size_t vb = (size_t)vbytes(sizes), eb = (size_t)ebytes(sizes);
    // Now and then a fixed draw-command buffer that runs full as well.
    size_t cb = cbytes(sizes) == 0 ? 64u * (size_t)(1 + seed % 5) : 0u;
    marker_totals = &small_marks;
    Converted small = convert(small_frame, cfg, vb, eb, cb);
    marker_totals = nullptr;

    SCOPED_TRACE("seed " + std::to_string(seed));
    const size_t nverts = small.vertices();
    EXPECT_EQ(small.vertex_count, nverts);
    EXPECT_EQ(small.element_count, small.indices.size());
    for (nk_draw_index i : small.indices) ASSERT_LT(i, nverts);
    size_t sum = 0;
    for (const auto& c : small.cmds) sum += c.elem_count;
    EXPECT_EQ(sum, small.indices.size());
    ASSERT_EQ(full_marks.size(), 300u);
    ASSERT_EQ(small_marks.size(), 300u);
    if (cb == 0) {
      const size_t vsize = sizeof(nk_sdl_vertex), isize = sizeof(nk_draw_index);
      Totals full_at = {0, 0, false}, small_at = {0, 0, false};
      bool left_out = false, kept_after_left_out = false;
      for (size_t k = 0; k < 300; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const nk_uint dv = full_marks[k].vertices - full_at.vertices;
        const nk_uint de = full_marks[k].elements - full_at.elements;
        const nk_uint sv = small_marks[k].vertices - small_at.vertices;
        const nk_uint se = small_marks[k].elements - small_at.elements;
        // Strokes and fills borrow room behind their vertices for their
        // normals (up to 10 bytes per vertex) while they are made.
        const bool indices_fit = (small_at.elements + de) * isize <= eb;
        const bool fits = (small_at.vertices + dv) * vsize <= vb && indices_fit;
        const bool fits_with_room = (small_at.vertices + dv) * vsize + 10 * dv <= vb && indices_fit;
        const bool kept = sv != 0 || se != 0;
        if (kept) {
          if (sv == dv && se == de) {
            ASSERT_TRUE(fits);
          } else {
            // Whole glyphs of 4 vertices and 6 indices, up to one that
            // did not fit.
            ASSERT_TRUE(small_marks[k].after_text) << "only a text keeps a part";
            ASSERT_LT(sv, dv);
            ASSERT_EQ(sv % 4, 0u);
            ASSERT_EQ(se, sv / 4 * 6);
            ASSERT_TRUE((small_at.vertices + sv + 4) * vsize > vb ||
                        (small_at.elements + se + 6) * isize > eb)
                << "a glyph left out though it fitted";
            left_out = true;
          }
          ASSERT_TRUE(std::equal(small.vertex_bytes.begin() + (long)(small_at.vertices * vsize),
                                 small.vertex_bytes.begin() + (long)((small_at.vertices + sv) * vsize),
                                 full.vertex_bytes.begin() + (long)(full_at.vertices * vsize)));
          for (nk_uint i = 0; i < se; ++i)
            ASSERT_EQ(small.indices[small_at.elements + i] + (full_at.vertices - small_at.vertices),
                      full.indices[full_at.elements + i]);
          if (left_out) kept_after_left_out = true;
        } else if (dv || de) {
          ASSERT_FALSE(fits_with_room) << "left out though it fitted";
          left_out = true;
        }
        full_at = full_marks[k];
        small_at = small_marks[k];
      }
      if (left_out) {
        ++runs_with_gaps;
        EXPECT_NE(small.flags & (NK_CONVERT_VERTEX_BUFFER_FULL | NK_CONVERT_ELEMENT_BUFFER_FULL), 0u);
      } else {
        EXPECT_EQ(small.flags, 0u);
      }
      if (kept_after_left_out) ++runs_going_on;
    } else if (!small.cmds.empty() || small.indices.size() != full.indices.size()) {
      EXPECT_NE(small.flags, 0u);
    }
  }
  EXPECT_GT(runs_with_gaps, 20) << "the sizes exercise the overflow";
  EXPECT_GT(runs_going_on, 10) << "records after a full buffer are converted";
}

// A text whose glyphs do not all fit: the glyph being converted is left
// out, the ones before it are drawn.
TEST(Convert, AShortBufferKeepsTheGlyphsConvertedBeforeIt) {
  nk_user_font font = mono_font();
  const struct {
    const char* what;
    size_t vtx_bytes, elem_bytes;
    nk_flags want;
  } rows[] = {
      {"room for the vertices of two glyphs", 2 * 4 * sizeof(nk_sdl_vertex), 0x20000,
       NK_CONVERT_VERTEX_BUFFER_FULL},
      {"room for the indices of two glyphs", 0x80000, 12 * sizeof(nk_draw_index),
       NK_CONVERT_ELEMENT_BUFFER_FULL},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Frame f;
    nk_draw_text(f.out(), nk_rect(100, 50, 200, 12), "abc", 3, &font, kRed, nk_color{1, 2, 3, 255});
    Converted c = convert(f, sdl_config(), r.vtx_bytes, r.elem_bytes);
    EXPECT_EQ(c.flags, r.want);
    ASSERT_EQ(c.vertices(), 8u);
    EXPECT_EQ(c.vertex_count, 8u);
    EXPECT_EQ(c.indices, idx({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    ASSERT_EQ(c.cmds.size(), 1u);
    EXPECT_EQ(c.cmds[0].texture.id, 11);
    EXPECT_EQ(c.cmds[0].elem_count, 12u);
    EXPECT_EQ(c.vertex(4).position[0], 108.0f) << "the second glyph";
  }
}

TEST(Convert, AnImageAfterAPolygonThatDoesNotFit) {
  // A filled polygon of 200 points needs 400 vertices; the vertex block
  // holds 100. The image pushed after it must still be drawn.
  Frame f;
  std::vector<float> pts;
  for (int i = 0; i < 200; ++i) {
    const float a = 6.2831855f * (float)i / 200.0f;
    pts.push_back(100 + 50 * std::cos(a));
    pts.push_back(100 + 50 * std::sin(a));
  }
  nk_fill_polygon(f.out(), pts.data(), 200, kRed);
  nk_image img = nk_image_id(7);
  nk_draw_image(f.out(), nk_rect(10, 20, 16, 16), &img, kRed);
  Converted c = convert(f, sdl_config(), 100 * sizeof(nk_sdl_vertex));
  EXPECT_EQ(c.flags, (nk_flags)NK_CONVERT_VERTEX_BUFFER_FULL);
  ASSERT_EQ(c.vertices(), 4u);
  EXPECT_EQ(c.indices, idx({0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(c.cmds.size(), 1u);
  EXPECT_EQ(c.cmds[0].texture.id, 7);
  EXPECT_EQ(c.cmds[0].elem_count, 6u);
  EXPECT_EQ(c.vertex(2).position[0], 26.0f);
  EXPECT_EQ(c.vertex(2).position[1], 36.0f);
}

// A draw-command buffer the caller starts smaller than a draw command grows
// for its first one: the scissor's clip reaches the drawing after it.
TEST(Convert, ATinyDrawCommandBufferGrowsForItsFirstCommand) {
  for (size_t first : {1u, 7u, 31u, 32u, 33u}) {
    SCOPED_TRACE(first);
    Frame f;
    nk_push_scissor(f.out(), nk_rect(4, 0, 192, 200));
    nk_fill_rect(f.out(), nk_rect(10, 10, 20, 20), 0, kRed);
    Converted c = convert(f, sdl_config(), 0x80000, 0x20000, 0, first);
    EXPECT_EQ(c.flags, 0u);
    ASSERT_EQ(c.cmds.size(), 1u);
    expect_rect(c.cmds[0].clip_rect, 4, 0, 192, 200, "the scissor's clip");
    EXPECT_GT(c.cmds[0].elem_count, 0u);
    EXPECT_EQ(c.cmds[0].elem_count, c.indices.size());
  }
}

// The draw-command buffer the caller makes may have any capacity: when it
// grows, the draw commands at its back stay 8-aligned and in order.
TEST(Convert, DrawCommandsStayAlignedWhenABufferOfAnyCapacityGrows) {
  for (nk_size initial : {4096u, 4097u, 4098u, 4101u, 4103u}) {
    SCOPED_TRACE(initial);
    Frame f;
    // Images of alternating textures: one draw command each, 32 bytes, so
    // 200 of them outgrow the first block.
    for (int i = 0; i < 200; ++i) {
      nk_image img = nk_image_id(1 + i % 2);
      nk_draw_image(f.out(), nk_rect((float)i, 0, 4, 4), &img, kRed);
    }
    nk_buffer cmds;
    nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
    nk_buffer_init(&cmds, &a, initial);
    std::vector<unsigned char> vblock(0x80000), eblock(0x20000);
    nk_buffer vbuf, ebuf;
    nk_buffer_init_fixed(&vbuf, vblock.data(), vblock.size());
    nk_buffer_init_fixed(&ebuf, eblock.data(), eblock.size());
    const nk_convert_config config = sdl_config();
    EXPECT_EQ(nk_convert(f.ctx.get(), &cmds, &vbuf, &ebuf, &config), 0u);
    EXPECT_GT(cmds.memory.size, initial) << "the buffer grew";
    int n = 0;
    for (const nk_draw_command* c = nk__draw_begin(f.ctx.get(), &cmds); c;
         c = nk__draw_next(c, &cmds, f.ctx.get()), ++n) {
      ASSERT_EQ(reinterpret_cast<uintptr_t>(c) % 8, 0u) << n;
      EXPECT_EQ(c->texture.id, 1 + n % 2) << n;
      EXPECT_EQ(c->elem_count, 6u) << n;
    }
    EXPECT_EQ(n, 200);
    nk_draw_list_clear(&f.ctx->draw_list);
    nk_buffer_free(&cmds);
  }
}

// A draw list set up over a growing draw-command buffer and small vertex and
// element blocks, for calls on the draw list itself.
struct ListFixture {
  Frame f;
  nk_buffer cmds, v, e;
  std::vector<char> vb = std::vector<char>(4096), eb = std::vector<char>(4096);
  nk_convert_config cfg = sdl_config();
  nk_draw_list* list = &f.ctx->draw_list;
  ListFixture() {
    nk_buffer_init_default(&cmds);
    nk_buffer_init_fixed(&v, vb.data(), vb.size());
    nk_buffer_init_fixed(&e, eb.data(), eb.size());
    nk_draw_list_setup(list, &cfg, &cmds, &v, &e, cfg.line_AA, cfg.shape_AA);
  }
  ~ListFixture() {
    nk_draw_list_clear(list);
    nk_buffer_free(&cmds);
  }
};

// Segment counts and angle ranges at the ends of their types: each call ends
// (in a child under a time limit) with at most the points 16-bit indices
// address.
TEST(Convert, PathCallsAddAtMostTheIndexablePoints) {
  struct Case {
    const char* what;
    std::function<void(nk_draw_list*)> call;
    unsigned points;
  };
  const struct nk_vec2 o = nk_vec2(0, 0), p = nk_vec2(100, 0);
  const Case cases[] = {
      {"arc, 12 segments", [&](nk_draw_list* l) { nk_draw_list_path_arc_to(l, o, 10, 0, 1, 12); }, 13},
      {"arc, 65535 segments", [&](nk_draw_list* l) { nk_draw_list_path_arc_to(l, o, 10, 0, 1, 65535); },
       65536},
      {"arc, 0xFFFFFFFF segments",
       [&](nk_draw_list* l) { nk_draw_list_path_arc_to(l, o, 10, 0, 1, 0xFFFFFFFFu); }, 65536},
      {"curve, 0xFFFFFFFF segments",
       [&](nk_draw_list* l) {
         nk_draw_list_path_line_to(l, o);
         nk_draw_list_path_curve_to(l, p, p, p, 0xFFFFFFFFu);
       },
       65536},
      {"fast arc, 0 to 11", [&](nk_draw_list* l) { nk_draw_list_path_arc_to_fast(l, o, 10, 0, 11); }, 12},
      {"fast arc, INT_MAX - 1 to INT_MAX",
       [&](nk_draw_list* l) { nk_draw_list_path_arc_to_fast(l, o, 10, INT_MAX - 1, INT_MAX); }, 2},
      {"fast arc, INT_MIN to INT_MAX",
       [&](nk_draw_list* l) { nk_draw_list_path_arc_to_fast(l, o, 10, INT_MIN, INT_MAX); }, 65536},
  };
  for (const Case& c : cases) {
    std::string got = gui_test::bounded([&] {
      ListFixture lf;
      c.call(lf.list);
      return std::to_string(lf.list->path_count);
    });
    EXPECT_EQ(got, std::to_string(c.points)) << c.what;
  }
  // The configuration's segment counts reach the same calls through the
  // conversion: a circle, an arc and a curve of 0xFFFFFFFF segments each.
  std::string flags = gui_test::bounded([] {
    Frame f;
    nk_stroke_circle(f.out(), nk_rect(0, 0, 50, 50), 1, kRed);
    nk_fill_arc(f.out(), 20, 20, 10, 0, 1, kRed);
    nk_stroke_curve(f.out(), 0, 0, 10, 10, 20, 0, 30, 10, 1, kRed);
    nk_convert_config cfg = sdl_config();
    cfg.circle_segment_count = cfg.arc_segment_count = cfg.curve_segment_count = 0xFFFFFFFFu;
    return std::to_string(convert(f, cfg).flags);
  });
  EXPECT_EQ(flags, std::to_string(NK_CONVERT_VERTEX_BUFFER_FULL | NK_CONVERT_ELEMENT_BUFFER_FULL))
      << "ends, with shapes too large for the blocks left out";
}

// A vertex or index count whose byte size does not fit in 64 bits is
// refused: it would otherwise wrap to a small block handed out for it.
TEST(Convert, AllocationsWhoseByteSizeWrapsAreRefused) {
  const nk_size huge_vertices = SIZE_MAX / sizeof(nk_sdl_vertex) + 1;  // 20 x n wraps to 4
  const nk_size huge_indices = ((nk_size)1 << 63) + 1;                 // 2 x n wraps to 2
  ListFixture lf;
  nk_draw_list_add_clip(lf.list, nk_get_null_rect());
  EXPECT_EQ(nk_draw_list_alloc_vertices(lf.list, huge_vertices), nullptr);
  EXPECT_EQ(nk_draw_list_alloc_elements(lf.list, huge_indices), nullptr);
  EXPECT_EQ(lf.v.allocated, 0u);
  EXPECT_EQ(lf.e.allocated, 0u);
  EXPECT_EQ(lf.list->vertex_count, 0u);
  EXPECT_EQ(lf.list->element_count, 0u);
  EXPECT_EQ(nk_draw_list_command_last(lf.list)->elem_count, 0u);
  // Counts that fit are still handed out.
  EXPECT_NE(nk_draw_list_alloc_vertices(lf.list, 4), nullptr);
  EXPECT_NE(nk_draw_list_alloc_elements(lf.list, 6), nullptr);
  EXPECT_EQ(lf.list->vertex_count, 4u);
  EXPECT_EQ(lf.list->element_count, 6u);
}

}  // namespace

namespace {

// 20,000 images (80,000 vertices) into a 4 MB vertex block: with 16-bit
// indices only the first 65,536 vertices can be drawn. What fits is kept,
// every index points at a vertex written, the element counts add up, and
// the result says the vertex buffer is full, as for a block too small.
TEST(Convert, VerticesPastTheSixteenBitIndexRangeAreAFullBuffer) {
  Frame f;
  nk_image img = nk_image_id(3);
  for (int i = 0; i < 20000; ++i)
    nk_draw_image(f.out(), nk_rect((float)(i % 100), (float)(i / 100), 4, 4), &img, kRed);
  const Converted c = convert(f, sdl_config(), 4u << 20, 1u << 20);
  EXPECT_EQ(c.flags, (nk_flags)NK_CONVERT_VERTEX_BUFFER_FULL);
  EXPECT_EQ(c.vertices(), 65536u) << "16,384 whole images";
  EXPECT_EQ(c.vertex_count, 65536u);
  ASSERT_EQ(c.indices.size(), 16384u * 6u);
  nk_uint elements = 0;
  for (const auto& cmd : c.cmds) elements += cmd.elem_count;
  EXPECT_EQ(elements, c.indices.size());
  size_t past = 0;
  for (nk_draw_index i : c.indices) past += i >= c.vertices();
  EXPECT_EQ(past, 0u) << "indices past the vertices written";
  // The last image kept is image 16,383, its corners its own.
  EXPECT_EQ(c.indices.back(), 65535);
  EXPECT_EQ(c.vertex(65532).position[0], (float)(16383 % 100));
  EXPECT_EQ(c.vertex(65532).position[1], (float)(16383 / 100));
}

}  // namespace

namespace {

// A circle of more segments than a path holds is the circle of the most it
// holds (whose points stop a step short of the first, as for any count),
// not an arc of the larger count's angle cut off at the path's limit.
TEST(Convert, CircleOfMoreSegmentsThanAPathHoldsIsTheMostItHolds) {
  const unsigned most = (unsigned)NK_MAX_PATH_POINTS - 1u;
  auto circle = [](unsigned segs) {
    Frame f;
    nk_fill_circle(f.out(), nk_rect(0, 0, 20, 20), kRed);
    nk_convert_config cfg = sdl_config();
    cfg.shape_AA = NK_ANTI_ALIASING_OFF;  // one vertex per point
    cfg.circle_segment_count = segs;
    return convert(f, cfg, 2u << 20, 1u << 20);
  };
  const Converted want = circle(most);
  ASSERT_EQ(want.flags, 0u);
  ASSERT_EQ(want.vertices(), (size_t)most + 1u);
  for (unsigned segs : {most + 1u, 100000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(segs);
    const Converted got = circle(segs);
    EXPECT_EQ(got.flags, 0u);
    EXPECT_TRUE(got.vertex_bytes == want.vertex_bytes);
    EXPECT_EQ(got.indices, want.indices);
  }
}

}  // namespace
