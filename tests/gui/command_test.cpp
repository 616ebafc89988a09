// Push operations: record contents, culling and clipping.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "gui_frame.h"

namespace {

using gui_test::Frame;

const nk_color kRed = {255, 0, 0, 255};
// Red with alpha 0, so that a row using it differs from the same row with kRed in alpha alone.
const nk_color kClear = {255, 0, 0, 0};

// Measures bytes, not glyphs: a three-byte sequence is 24 units wide. The widths and cut positions
// expected in the text tests rest on these 8 units a byte.
float fixed_width(nk_handle, float, const char*, int len) { return 8.0f * (float)len; }
// The members not set here stay zero. The height of 10 comes back in the text record's height
// field, which RecordsAreChainedAndAligned checks.
nk_user_font test_font() {
  nk_user_font f;
  memset(&f, 0, sizeof f);
  f.height = 10;
  f.width = fixed_width;
  return f;
}
const nk_user_font kFont = test_font();

// One push, run on a frame of its own with the clip and the clipping flag set beforehand. pushed
// is the expected number of allocations, 0 or 1, and also decides whether the buffer's end should
// have moved.
struct CullCase {
  const char* name;
  struct nk_rect clip;  // width 0 or height 0: an empty clip
  // Copied into use_clipping; with 0 a box far outside the clip is still recorded.
  int clipping;
  std::function<void(nk_command_buffer*)> push;
  int pushed;
};

TEST(Commands, CullingTable) {
  const struct nk_rect box = nk_rect(0, 0, 100, 100);
  // Zero width at x 50: a box from 40 to 60 lies across it and passes an overlap test by edges.
  // Rows with this clip thus tell the pushes that test the box alone from those that also turn
  // down an empty clip.
  const struct nk_rect empty = nk_rect(50, 0, 0, 100);
  const nk_image img = nk_image_id(3);
  // Two reasons for culling at once: the corners lie left of and above the 100 by 100 clip, and
  // the colours have alpha 0.
  const struct nk_vec2 quad_pts[4] = {{-50, -50}, {-40, -50}, {-40, -40}, {-50, -40}};
  const nk_color quad_cols[4] = {kClear, kClear, kClear, kClear};
  // Three points as x, y pairs, beyond the clip's far corner at 100, 100.
  const float poly[6] = {500, 500, 510, 500, 505, 510};
  // Captures nothing, so that it converts to the plain function pointer a custom record takes.
  auto noop = [](void*, short, short, unsigned short, unsigned short, nk_handle) {};
  // Edges that touch count as overlap for boxes: x -10 with width 10 ends at 0 and is pushed,
  // while a start at 100.5 is past the edge at 100 and is not. Triangles are judged by their
  // corners: one at exactly 100, 100 is outside, and a triangle covering the middle of the clip is
  // dropped when no corner lies in it. Alpha 0 drops some shapes and not others, so a row for one
  // shape says nothing about the next.
  const CullCase cases[] = {
      {"fill_rect alpha 0", box, 1, [](auto* b) { nk_fill_rect(b, nk_rect(1, 1, 5, 5), 0, kClear); }, 0},
      {"fill_rect width 0", box, 1, [](auto* b) { nk_fill_rect(b, nk_rect(1, 1, 0, 5), 0, kRed); }, 0},
      {"fill_rect height 0", box, 1, [](auto* b) { nk_fill_rect(b, nk_rect(1, 1, 5, 0), 0, kRed); }, 0},
      {"fill_rect touching left edge", box, 1,
       [](auto* b) { nk_fill_rect(b, nk_rect(-10, 5, 10, 5), 0, kRed); }, 1},
      {"fill_rect touching bottom edge", box, 1,
       [](auto* b) { nk_fill_rect(b, nk_rect(5, 100, 5, 5), 0, kRed); }, 1},
      {"fill_rect just outside", box, 1, [](auto* b) { nk_fill_rect(b, nk_rect(100.5f, 5, 5, 5), 0, kRed); },
       0},
      {"fill_rect outside, clipping off", box, 0,
       [](auto* b) { nk_fill_rect(b, nk_rect(500, 5, 5, 5), 0, kRed); }, 1},
      {"fill_rect over an empty clip (box test only)", empty, 1,
       [](auto* b) { nk_fill_rect(b, nk_rect(40, 5, 20, 5), 0, kRed); }, 1},
      {"stroke_rect thickness 0", box, 1, [](auto* b) { nk_stroke_rect(b, nk_rect(1, 1, 5, 5), 0, 0, kRed); },
       0},
      {"stroke_rect alpha 0", box, 1, [](auto* b) { nk_stroke_rect(b, nk_rect(1, 1, 5, 5), 0, 1, kClear); },
       0},
      {"stroke_rect inside", box, 1, [](auto* b) { nk_stroke_rect(b, nk_rect(1, 1, 5, 5), 0, 1, kRed); }, 1},
      {"multi colour alpha 0 is pushed", box, 1,
       [](auto* b) { nk_fill_rect_multi_color(b, nk_rect(1, 1, 5, 5), kClear, kClear, kClear, kClear); }, 1},
      {"multi colour width 0", box, 1,
       [](auto* b) { nk_fill_rect_multi_color(b, nk_rect(1, 1, 0, 5), kRed, kRed, kRed, kRed); }, 0},
      {"stroke_circle alpha 0 is pushed", box, 1,
       [](auto* b) { nk_stroke_circle(b, nk_rect(1, 1, 5, 5), 1, kClear); }, 1},
      {"stroke_circle height 0", box, 1, [](auto* b) { nk_stroke_circle(b, nk_rect(1, 1, 5, 0), 1, kRed); },
       0},
      {"fill_circle alpha 0", box, 1, [](auto* b) { nk_fill_circle(b, nk_rect(1, 1, 5, 5), kClear); }, 0},
      {"fill_circle outside", box, 1, [](auto* b) { nk_fill_circle(b, nk_rect(-20, 1, 5, 5), kRed); }, 0},
      {"line thickness 0", box, 1, [](auto* b) { nk_stroke_line(b, 0, 0, 5, 5, 0, kRed); }, 0},
      {"line alpha 0 is pushed", box, 1, [](auto* b) { nk_stroke_line(b, 0, 0, 5, 5, 1, kClear); }, 1},
      {"curve alpha 0", box, 1, [](auto* b) { nk_stroke_curve(b, 0, 0, 1, 1, 2, 2, 3, 3, 1, kClear); }, 0},
      {"arc alpha 0", box, 1, [](auto* b) { nk_stroke_arc(b, 5, 5, 3, 0, 1, 1, kClear); }, 0},
      {"fill_arc far outside (no clip test)", box, 1,
       [](auto* b) { nk_fill_arc(b, 900, 900, 3, 0, 1, kRed); }, 1},
      {"triangle crossing the clip, corners outside", box, 1,
       [](auto* b) { nk_fill_triangle(b, -50, 50, 150, -10, 150, 110, kRed); }, 0},
      {"triangle with one corner inside", box, 1,
       [](auto* b) { nk_fill_triangle(b, 10, 10, 150, -10, 150, 110, kRed); }, 1},
      {"triangle corner on the far edge is outside", box, 1,
       [](auto* b) { nk_stroke_triangle(b, 100, 100, 200, 100, 200, 200, 1, kRed); }, 0},
      {"polygon alpha 0", box, 1, [&](auto* b) { nk_fill_polygon(b, poly, 3, kClear); }, 0},
      {"polygon outside (no clip test)", box, 1, [&](auto* b) { nk_stroke_polygon(b, poly, 3, 1, kRed); }, 1},
      {"polyline thickness 0", box, 1, [&](auto* b) { nk_stroke_polyline(b, poly, 3, 0, kRed); }, 0},
      {"image alpha 0 is pushed", box, 1,
       [&](auto* b) { nk_draw_image(b, nk_rect(1, 1, 5, 5), &img, kClear); }, 1},
      {"image width 0 is pushed", box, 1, [&](auto* b) { nk_draw_image(b, nk_rect(1, 1, 0, 5), &img, kRed); },
       1},
      {"image in an empty clip", empty, 1,
       [&](auto* b) { nk_draw_image(b, nk_rect(40, 5, 20, 5), &img, kRed); }, 0},
      {"image touching top edge", box, 1,
       [&](auto* b) { nk_draw_image(b, nk_rect(5, -5, 5, 5), &img, kRed); }, 1},
      {"image outside", box, 1, [&](auto* b) { nk_draw_image(b, nk_rect(5, -5.5f, 5, 5), &img, kRed); }, 0},
      {"quad outside with alpha 0 is pushed", box, 1,
       [&](auto* b) { nk_draw_quad(b, quad_pts, quad_cols, &img); }, 1},
      {"text in an empty clip", empty, 1,
       [](auto* b) { nk_draw_text(b, nk_rect(40, 5, 20, 5), "ab", 2, &kFont, kRed, kRed); }, 0},
      {"text with both colours clear", box, 1,
       [](auto* b) { nk_draw_text(b, nk_rect(1, 1, 50, 5), "ab", 2, &kFont, kClear, kClear); }, 0},
      {"text length 0", box, 1,
       [](auto* b) { nk_draw_text(b, nk_rect(1, 1, 50, 5), "ab", 0, &kFont, kRed, kRed); }, 0},
      {"text inside", box, 1,
       [](auto* b) { nk_draw_text(b, nk_rect(1, 1, 50, 5), "ab", 2, &kFont, kClear, kRed); }, 1},
      {"text in a width of 0", box, 1,
       [](auto* b) { nk_draw_text(b, nk_rect(1, 1, 0, 5), "ab", 2, &kFont, kRed, kRed); }, 0},
      {"custom in an empty clip", empty, 1,
       [&](auto* b) { nk_push_custom(b, nk_rect(40, 5, 20, 5), noop, nk_handle_id(0)); }, 0},
      {"custom inside", box, 1,
       [&](auto* b) { nk_push_custom(b, nk_rect(40, 5, 20, 5), noop, nk_handle_id(0)); }, 1},
  };
  for (const auto& c : cases) {
    // A new frame for each row, so that the call count and the end offset belong to this one push.
    Frame f;
    // The clip is written straight into the buffer, because nk_push_scissor would add a record of
    // its own and spoil the counts below.
    f.out()->clip = c.clip;
    f.out()->use_clipping = c.clipping;
    c.push(f.out());
    EXPECT_EQ((int)f.ctx->memory.calls, c.pushed) << c.name;
    // The end is the allocated size rounded up to a multiple of 8, where a next record would
    // begin: 52 bytes give (52 + 7) / 8 * 8 = 56. A culled push leaves it at 0.
    EXPECT_EQ(f.out()->end, c.pushed ? (f.ctx->memory.allocated + 7) / 8 * 8 : 0u) << c.name;
  }
}

TEST(Commands, RecordsAreChainedAndAligned) {
  Frame f;
  // Fractions of both signs tell the conversions apart: truncation gives 1 and -2, flooring 1 and
  // -3, rounding 2 and -3.
  nk_fill_rect(f.out(), nk_rect(1.9f, -2.9f, 10, 20), 3, kRed);
  // Three bytes measure 24 and fit in the width of 100, so the text is not cut. One visible colour
  // is enough for the push to go through.
  nk_draw_text(f.out(), nk_rect(0, 0, 100, 10), "abc", 3, &kFont, kClear, kRed);
  const float pts[6] = {10.9f, -10.9f, 1, 2, 3, 4};
  nk_fill_polygon(f.out(), pts, 3, kRed);
  // A header's next counts from the start of the command memory, not from its own record, so each
  // following record is found at mem plus next.
  const char* mem = (const char*)f.ctx->memory.memory.ptr;
  auto* r = (const nk_command_rect_filled*)mem;
  EXPECT_EQ(r->header.type, (nk_uint)NK_COMMAND_RECT_FILLED);
  EXPECT_EQ(r->x, 1);
  EXPECT_EQ(r->y, -2) << "truncated toward zero";
  EXPECT_EQ(r->rounding, 3);
  EXPECT_EQ(r->header.next % 8, 0u);
  auto* t = (const nk_command_text*)(mem + r->header.next);
  EXPECT_EQ(t->header.type, (nk_uint)NK_COMMAND_TEXT);
  EXPECT_EQ(t->length, 3);
  EXPECT_STREQ(t->string, "abc");
  EXPECT_EQ(t->height, 10.0f);
  // Sized by its fixed fields and the text with its terminator, 48 + 4
  // bytes, then rounded up to 8.
  EXPECT_EQ(t->header.next - r->header.next, 56u);
  auto* p = (const nk_command_polygon_filled*)(mem + t->header.next);
  EXPECT_EQ(p->point_count, 3);
  EXPECT_EQ(p->points[0].x, 10);
  EXPECT_EQ(p->points[0].y, -10);
  // last is the offset where the newest record begins; end is where another would go, which is
  // also the newest record's next.
  EXPECT_EQ(f.out()->last, t->header.next);
  EXPECT_EQ(f.out()->end, p->header.next);
}

// The point count of the polygon-type pushes at 0, -1, INT_MAX and INT_MIN
// (and the 16-bit field's limit): a count the record cannot hold pushes
// nothing and reads no point; a count of 0 pushes a record without points.
TEST(Commands, PointCountsAtTheIntLimits) {
  // Static, so that the lambdas can use it without a capture. It holds four points, as many as the
  // largest count that is pushed; the larger counts have to be refused before a point is read, or
  // the read would run past the array.
  static const float pts[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::function<void(nk_command_buffer*, int)> pushes[] = {
      [](nk_command_buffer* b, int n) { nk_stroke_polygon(b, pts, n, 1, kRed); },
      [](nk_command_buffer* b, int n) { nk_fill_polygon(b, pts, n, kRed); },
      [](nk_command_buffer* b, int n) { nk_stroke_polyline(b, pts, n, 1, kRed); },
  };
  // 65536 cut to 16 bits is 0, so a count stored unchecked would look like the valid empty record
  // of the first row.
  struct {
    int count;
    bool pushed;
  } rows[] = {{0, true}, {4, true}, {-1, false}, {INT_MAX, false}, {INT_MIN, false}, {65536, false}};
  for (size_t k = 0; k < 3; ++k)
    for (const auto& r : rows) {
      SCOPED_TRACE(testing::Message() << "push " << k << " count " << r.count);
      Frame f;
      pushes[k](f.out(), r.count);
      // A record without points still moves the end, which is how a count of 0 differs from a
      // refused push.
      EXPECT_EQ(f.out()->end != f.out()->begin, r.pushed);
    }
}

TEST(Commands, TextIsCutToWholeGlyphs) {
  Frame f;
  // 8 units a byte: "a€b" measures 8, 32, 40. In 20 units the euro is kept
  // (its addition reaches the width), the b is not.
  nk_draw_text(f.out(), nk_rect(0, 0, 20, 10),
               "a\xE2\x82\xAC"
               "b",
               5, &kFont, kClear, kRed);
  auto* t = (const nk_command_text*)f.ctx->memory.memory.ptr;
  // The length is in bytes: one for the a and three for the euro.
  EXPECT_EQ(t->length, 4);
  EXPECT_STREQ(t->string, "a\xE2\x82\xAC");
  // A cut-off sequence at the end of the text ends the walk.
  Frame g;
  // The whole text measures 32 and does not fit in 9, so it is clamped: the a brings the width to
  // 8, still below 9, and the b brings it to 16 and is the last one taken.
  nk_draw_text(g.out(), nk_rect(0, 0, 9, 10), "ab\xE2\x82", 4, &kFont, kClear, kRed);
  auto* u = (const nk_command_text*)g.ctx->memory.memory.ptr;
  EXPECT_EQ(u->length, 2);
  int glyphs = 0;
  float width = 0;
  // With 1000 units the width cannot stop the walk, so the result of 2 comes from the unfinished
  // sequence, which adds neither bytes nor a glyph.
  EXPECT_EQ(nk_text_clamp(&kFont, "ab\xE2\x82", 4, 1000, &glyphs, &width, nullptr, 0), 2);
  EXPECT_EQ(glyphs, 2);
  // The spaces are bytes 2 and 5 of the text below, so a cut at 6 keeps the second space and drops
  // the word begun after it.
  const nk_rune seps[] = {' '};
  // The walk takes 7 glyphs (56 reaches 50), the text is cut after the last
  // separator passed; the counts are the walk's: 7 glyphs, 48 before the last.
  EXPECT_EQ(nk_text_clamp(&kFont, "ab cd ef", 8, 50, &glyphs, &width, seps, 1), 6)
      << "cut after the last separator passed";
  EXPECT_EQ(glyphs, 7);
  EXPECT_EQ(width, 48.0f);
  // Without separators the cut falls where the walk stopped, at 7 bytes, and the glyph count and
  // width are the same as with them.
  EXPECT_EQ(nk_text_clamp(&kFont, "ab cd ef", 8, 50, &glyphs, &width, nullptr, 0), 7);
  EXPECT_EQ(glyphs, 7);
  EXPECT_EQ(width, 48.0f);
  // A space of 0 is reached before the first glyph, so here not even one is taken by overrunning
  // the width.
  EXPECT_EQ(nk_text_clamp(&kFont, "abc", 3, 0, &glyphs, &width, nullptr, 0), 0);
}

TEST(Commands, ScissorKeepsTheRequestedClip) {
  Frame f;
  nk_push_scissor(f.out(), nk_rect(5.5f, 6.5f, -3, 40));
  auto* s = (const nk_command_scissor*)f.ctx->memory.memory.ptr;
  EXPECT_EQ(s->x, 5);
  EXPECT_EQ(s->w, 0) << "negative width stored as 0";
  EXPECT_EQ(s->h, 40);
  EXPECT_EQ(f.out()->clip.w, -3.0f) << "the buffer keeps the float rectangle";

  // Eight bytes cannot hold a scissor record and a fixed buffer does not grow, so the push fails
  // for want of memory.
  char block[8];
  nk_buffer tiny;
  nk_buffer_init_fixed(&tiny, block, sizeof block);
  // Built by hand over the small buffer. Its offsets and clip start at zero, so the checks below
  // show what the failed push changed: the clip, but not the end.
  nk_command_buffer b;
  memset(&b, 0, sizeof b);
  b.base = &tiny;
  nk_push_scissor(&b, nk_rect(1, 2, 3, 4));
  EXPECT_EQ(tiny.calls, 0u) << "no room for the record";
  EXPECT_EQ(b.clip.h, 4.0f) << "the clip changes all the same";
  EXPECT_EQ(b.end, 0u);
}

TEST(Commands, ImageAndQuadRecords) {
  Frame f;
  nk_image img = nk_subimage_id(4, 64, 32, nk_rect(1, 2, 3, 4));
  // One push covers three cases: a fraction that is kept, a negative width and a NaN height. NaN
  // fails every ordered comparison, so a test for h < 0 alone would let it into the record.
  nk_draw_image(f.out(), nk_rect(1.25f, 2.5f, -4, NAN), &img, kRed);
  auto* i = (const nk_command_image*)f.ctx->memory.memory.ptr;
  EXPECT_EQ(i->x, 1.25f) << "image geometry stays fractional";
  EXPECT_EQ(i->w, 0.0f);
  EXPECT_EQ(i->h, 0.0f) << "NaN size becomes 0";
  EXPECT_EQ(i->img.region[3], 4.0f);
  const struct nk_vec2 pts[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const nk_color cols[4] = {{255, 0, 0, 255}, {0, 0, 0, 0}, {1, 2, 3, 4}, {128, 64, 32, 16}};
  nk_draw_quad(f.out(), pts, cols, &img);
  auto* q = (const nk_command_quad*)((const char*)f.ctx->memory.memory.ptr + i->header.next);
  EXPECT_EQ(q->colors[0].r, 1.0f);
  EXPECT_EQ(q->colors[1].a, 0.0f);
  uint32_t bits;
  // The green byte is 64, and dividing by a power of two is exact, so what remains is the
  // conversion factor itself. Comparing its bits pins that one float, where a comparison with a
  // tolerance would accept its neighbours.
  float third = q->colors[3].g / 64.0f;
  memcpy(&bits, &third, 4);
  EXPECT_EQ(bits, 0x3B808081u) << "byte times 0.003921569";
}

}  // namespace
