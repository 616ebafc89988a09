// The fast span functions and texel fetches against the reference ones, one
// piece at a time: every span kind x blend mode over texels of every depth,
// and every texel depth x stride over spans that start at every alignment.
#include <random>
#include <string>
#include <vector>

#include "emu/gfx_fixture.h"
#include "emu/gpu/raster/raster_private.h"
#include "emu/gpu/raster/texel_fetch_span.h"

namespace {

using rng_t = std::mt19937;
int rnd(rng_t& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }

// Texels as each depth gives them: 4- and 8-bit ones through a converted
// colour table (never 0x8000, often 0), 15-bit ones straight from a page
// (0x8000 included).
enum class texels_of { clut4, clut8, direct15 };
std::vector<u16> make_texels(texels_of kind, rng_t& r, i32 n) {
  std::vector<u16> table(kind == texels_of::clut4 ? 16 : 256);
  for (u16& c : table) {
    const int pick = rnd(r, 0, 7);
    c = pick == 0 ? 0 : pick == 1 ? 0x8001 : static_cast<u16>(rnd(r, 0, 0xFFFF));
    if (c == 0x8000) c = 0x8001;
  }
  std::vector<u16> out(static_cast<size_t>(n));
  for (u16& t : out) {
    if (kind == texels_of::direct15) {
      const int pick = rnd(r, 0, 7);
      t = pick == 0 ? 0 : pick == 1 ? 0x8000 : static_cast<u16>(rnd(r, 0, 0xFFFF));
    } else {
      t = table[static_cast<size_t>(rnd(r, 0, static_cast<int>(table.size()) - 1))];
    }
  }
  return out;
}

TEST(FastSpans, EveryKindModeAndDepthMatchesTheReference) {
  struct kind_case {
    const char* name;
    u32 kind;
  };
  const kind_case kinds[] = {{"flat", 1},         {"gouraud", 2},         {"raw texel", 4},
                             {"texel x flat", 5}, {"texel x stepped", 6}, {"darken", 12}};
  const texels_of depths[] = {texels_of::clut4, texels_of::clut8, texels_of::direct15};
  const i32 counts[] = {1, 7, 8, 9, 15, 16, 17, 33, 255, 1024};
  rng_t r(99);
  gfx_reset();
  raster_select(raster_impl::fast);
  gpu_state.current_target = 0;
  u16* target = current_render_target();
  for (const kind_case& k : kinds) {
    for (u32 mode = 0; mode < blend_modes; ++mode) {
      const span_fn fast = select_span_fn(k.kind, mode);
      const span_fn ref = select_span_fn_reference(k.kind, mode);
      ASSERT_EQ(fast == nullptr, ref == nullptr) << k.name << " mode " << mode;
      if (!ref) continue;
      for (texels_of depth : depths) {
        for (i32 count : counts) {
          for (int trial = 0; trial < 6; ++trial) {
            const std::string where = std::string(k.name) + " mode " + std::to_string(mode) + " depth " +
                                      std::to_string(static_cast<int>(depth)) + " count " +
                                      std::to_string(count) + " trial " + std::to_string(trial);
            const i32 skip = count == 1024 ? 0 : rnd(r, 0, 3);
            std::vector<u16> tex = make_texels(depth, r, count);
            // Colours: black (kind 5 then writes nothing in modes 2-4), mid
            // grey, full, and random, with steps that cross channel limits.
            const int pick = trial % 4;
            auto chan = [&] {
              return pick == 0 ? 0 : pick == 1 ? 128 << 16 : rnd(r, 0, 255) << 16 | rnd(r, 0, 0xFFFF);
            };
            raster_span s{0, 3, skip, count, 0, chan(), chan(), chan(), 0, 0, 0, tex.data()};
            if (k.kind == 2 || k.kind == 6) {
              s.dr = rnd(r, -0x30000, 0x30000);
              s.dg = rnd(r, -0x30000, 0x30000);
              s.db = trial == 5 ? 0 : rnd(r, -0x30000, 0x30000);
            }
            std::vector<u16> before(static_cast<size_t>(count + skip));
            for (u16& b : before) b = static_cast<u16>(rnd(r, 0, 0xFFFF));
            std::vector<u16> out[2];
            const span_fn fns[2] = {ref, fast};
            for (int impl = 0; impl < 2; ++impl) {
              u16* row = target + s.y * render_target_stride;
              std::copy(before.begin(), before.end(), row);
              fns[impl](s, skip, count);
              out[impl].assign(row, row + count + skip);
            }
            ASSERT_EQ(out[0], out[1]) << where;
          }
        }
      }
    }
  }
}

// A page of random words with a 16- and a 256-colour table; spans of every
// stride class the rasterizer hands out, near the end of the source too
// (where the fast fetch falls back to the checked one).
TEST(FastTexelFetch, EveryDepthAndStrideMatchesTheReference) {
  rng_t r(5);
  std::vector<u16> page(1024 * 64);
  for (u16& w : page) w = static_cast<u16>(rnd(r, 0, 0xFFFF));
  std::vector<u16> clut(256);
  struct stride_case {
    const char* name;
    i32 du, dv;
  };
  const stride_case strides[] = {
      {"one texel per pixel", 0x10000, 0},
      {"stretched 255 over 256", 0xFF00, 0},
      {"stretched by two", 0x8000, 0},
      {"standing still", 0, 0},
      {"squeezed", 0x18000, 0},
      {"backwards", -0x10000, 0},
      {"slanted", 0x10000, 0x4000},
      {"slanted backwards", -0x9000, -0x2000},
  };
  const i32 counts[] = {1, 3, 4, 7, 8, 9, 16, 31, 64, 255, 1024};
  for (u32 depth = 0; depth < 3; ++depth) {
    for (int table = 0; table < 3; ++table) {
      // A few colour tables in turn: the pair tables follow the colours.
      for (u16& c : clut) c = static_cast<u16>(rnd(r, 0, 0xFFFF));
      const u32* pairs = depth == 0 ? texel_span::clut4_pairs(clut.data()) : nullptr;
      for (const stride_case& sc : strides) {
        for (i32 n : counts) {
          for (int trial = 0; trial < 8; ++trial) {
            const bool near_end = trial == 7;
            const texel_source src{page.data(), static_cast<u32>(near_end ? 1024 * 20 + 7 : page.size())};
            const i64 u = static_cast<i64>(rnd(r, 0, 255)) << 16 | rnd(r, 0, 0xFFFF);
            const i64 v = static_cast<i64>(near_end ? 20 : rnd(r, 0, 40)) << 16 | rnd(r, 0, 0xFFFF);
            std::vector<u16> want(static_cast<size_t>(n)), got(static_cast<size_t>(n), 0xDEAD);
            texel_span::fetch_span_ref(want.data(), src, clut.data(), depth, u, v, sc.du, sc.dv, n);
            texel_span::fetch_span_fast(got.data(), src, clut.data(), pairs, depth, u, v, sc.du, sc.dv, n);
            ASSERT_EQ(want, got) << "depth " << depth << ", " << sc.name << ", " << n << " texels from u "
                                 << u << " v " << v << (near_end ? " near the end" : "");
          }
        }
      }
    }
  }
}

// The opaque raw-texel rows written straight onto the target: the same
// pixels as the checked fetch followed by the opaque span, for one texel per
// pixel at every depth and stretched 4-bit rows, from every column
// alignment; steps it does not take and rows reaching past the source leave
// the target alone and say so.
TEST(FastOpaqueRows, MatchFetchThenOpaqueSpan) {
  rng_t r(11);
  std::vector<u16> page(1024 * 64);
  for (u16& w : page) w = static_cast<u16>(rnd(r, 0, 7) == 0 ? 0 : rnd(r, 0, 0xFFFF));
  std::vector<u16> clut(256);
  struct step_case {
    const char* name;
    i32 du;
    bool taken4, taken8_15;  // drawn at 4-bit, at 8- and 15-bit depth
  };
  const step_case steps[] = {
      {"one texel per pixel", 0x10000, true, true}, {"stretched 255 over 256", 0xFF00, true, false},
      {"stretched by three", 0x5555, true, false},  {"standing still", 0, true, false},
      {"squeezed", 0x18000, false, false},          {"backwards", -0x10000, false, false},
  };
  const i32 counts[] = {1, 3, 7, 8, 9, 16, 17, 31, 64, 256, 1024};
  for (u32 depth = 0; depth < 3; ++depth) {
    for (u16& c : clut) c = static_cast<u16>(rnd(r, 0, 5) == 0 ? 0 : rnd(r, 1, 0xFFFF));
    const u32* pairs = depth == 0 ? texel_span::clut4_pairs(clut.data()) : nullptr;
    for (const step_case& sc : steps) {
      for (i32 n : counts) {
        for (int trial = 0; trial < 8; ++trial) {
          const bool near_end = trial == 7;
          const texel_source src{page.data(), static_cast<u32>(near_end ? 1024 * 20 + 7 : page.size())};
          const i64 u = static_cast<i64>(rnd(r, 0, 255)) << 16 | rnd(r, 0, 0xFFFF);
          const i64 v = static_cast<i64>(near_end ? 20 : rnd(r, 0, 40)) << 16 | rnd(r, 0, 0xFFFF);
          std::vector<u16> before(static_cast<size_t>(n)), texels(static_cast<size_t>(n));
          for (u16& b : before) b = static_cast<u16>(rnd(r, 0, 0xFFFF));
          texel_span::fetch_span_ref(texels.data(), src, clut.data(), depth, u, v, sc.du, 0, n);
          std::vector<u16> want = before, got = before;
          for (i32 i = 0; i < n; ++i)
            if (texels[static_cast<size_t>(i)]) want[static_cast<size_t>(i)] = texels[static_cast<size_t>(i)];
          const bool drawn =
              texel_span::opaque_span_row(got.data(), src, clut.data(), pairs, depth, u, v, sc.du, n);
          const std::string where = "depth " + std::to_string(depth) + ", " + sc.name + ", " +
                                    std::to_string(n) + " texels from u " + std::to_string(u) +
                                    (near_end ? " near the end" : "");
          if (!near_end) {
            ASSERT_EQ(drawn, depth == 0 ? sc.taken4 : sc.taken8_15) << where;
          }
          ASSERT_EQ(got, drawn ? want : before) << where;
        }
      }
    }
  }
}

}  // namespace

// Rows drawn from a column plan (the rows of upright rectangles): for every
// depth and step, forwards, backwards, stretched and squeezed, the texels
// fetched and the opaque pixels written are those of the checked fetch; a
// row over more columns than the plan holds is refused.
template <u32 Depth>
void planned_row_both(u16* fetched, u16* drawn, const u16* row, const u16* clut, const u32* pairs,
                      const texel_span::column_plan& plan, i32 n) {
  texel_span::planned_row<Depth, false>(fetched, row, clut, pairs, plan, n);
  texel_span::planned_row<Depth, true>(drawn, row, clut, pairs, plan, n);
}

TEST(FastPlannedRows, MatchTheCheckedFetch) {
  rng_t r(23);
  std::vector<u16> page(1024 * 8);
  for (u16& w : page) w = static_cast<u16>(rnd(r, 0, 7) == 0 ? 0 : rnd(r, 0, 0xFFFF));
  const texel_source src{page.data(), static_cast<u32>(page.size())};
  std::vector<u16> clut(256);
  struct step_case {
    const char* name;
    i32 du;
  };
  const step_case steps[] = {{"one texel per pixel", 0x10000},
                             {"stretched 255 over 256", 0xFF00},
                             {"stretched by three", 0x5555},
                             {"standing still", 0},
                             {"squeezed", 0x18000},
                             {"squeezed by three", 0x30000},
                             {"backwards", -0x10000},
                             {"backwards stretched", -0x7000}};
  const i32 counts[] = {1, 7, 8, 9, 16, 17, 64, 255, 256};
  for (u32 depth = 0; depth < 3; ++depth) {
    for (u16& c : clut) c = static_cast<u16>(rnd(r, 0, 5) == 0 ? 0 : rnd(r, 1, 0xFFFF));
    const u32* pairs = depth == 0 ? texel_span::clut4_pairs(clut.data()) : nullptr;
    for (const step_case& sc : steps) {
      for (i32 n : counts) {
        for (int trial = 0; trial < 6; ++trial) {
          // Columns stay inside the row for every depth (at most 256 x 3).
          const i64 u =
              static_cast<i64>(sc.du < 0 ? rnd(r, 800, 1000) : rnd(r, 0, 200)) << 16 | rnd(r, 0, 0xFFFF);
          const i64 v = static_cast<i64>(rnd(r, 0, 7)) << 16 | rnd(r, 0, 0xFFFF);
          texel_span::column_plan plan;
          ASSERT_TRUE(plan.make(u, sc.du, n));
          std::vector<u16> want(static_cast<size_t>(n)), fetched(static_cast<size_t>(n), 0xDEAD);
          std::vector<u16> before(static_cast<size_t>(n));
          for (u16& b : before) b = static_cast<u16>(rnd(r, 0, 0xFFFF));
          std::vector<u16> drawn = before, want_drawn = before;
          texel_span::fetch_span_ref(want.data(), src, clut.data(), depth, u, v, sc.du, 0, n);
          for (i32 i = 0; i < n; ++i)
            if (want[static_cast<size_t>(i)])
              want_drawn[static_cast<size_t>(i)] = want[static_cast<size_t>(i)];
          const u16* row = page.data() + (v >> 16) * 1024;
          switch (depth) {
            case 0:
              planned_row_both<0>(fetched.data(), drawn.data(), row, clut.data(), pairs, plan, n);
              break;
            case 1:
              planned_row_both<1>(fetched.data(), drawn.data(), row, clut.data(), pairs, plan, n);
              break;
            default:
              planned_row_both<2>(fetched.data(), drawn.data(), row, clut.data(), pairs, plan, n);
              break;
          }
          const std::string where = "depth " + std::to_string(depth) + ", " + sc.name + ", " +
                                    std::to_string(n) + " texels from u " + std::to_string(u);
          ASSERT_EQ(fetched, want) << where;
          ASSERT_EQ(drawn, want_drawn) << where;
        }
      }
    }
  }
  texel_span::column_plan plan;
  EXPECT_TRUE(plan.make(0, 0x10000, texel_span::max_stretch));
  EXPECT_FALSE(plan.make(0, 0x18000, texel_span::max_stretch));
  EXPECT_FALSE(plan.make(0, 0x10000, texel_span::max_stretch + 1));
}
