// Rasterizer throughput: pixels per second per span kind and blend mode,
// textured quads per second by size, and a frame of 2000 16 x 16 quads plus
// three full-screen layers drawn through DrawOTag.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "emu/gpu_prim.h"
#include "emu/mips_cpu.h"
#include "emu/raster.h"
#include "emu/texel_fetch.h"
#include "emu/vram.h"

namespace {

// Times the rasterizer at three levels: a span function called directly, one textured quad, and a
// linked list of primitives. Each benchmark calls setup_machine, which prepares the guest machine
// and video memory once per process, then selects the fast or reference implementation again,
// since that choice is global and outlives a run. make_quad builds the records for the quad and
// frame benchmarks, and its texture constants must match what the setup wrote.
void setup_machine() {
  static bool done = false;
  if (done) return;
  done = true;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  reset_render_targets();
  clut_cache_empty();
  clut_memo_reset();
  // 4-bit page at column 5 with a 16-colour table on row 480; texel 0 now and
  // then so that transparency costs what it costs in a game.
  for (i32 i = 0; i < 16; ++i) *vram_pixel_ptr(i, 480) = static_cast<u16>(i ? (i * 0x0842) | 1 : 0);
  for (i32 y = 0; y < 256; ++y)
    for (i32 w = 0; w < 64; ++w) *vram_pixel_ptr(320 + w, y) = static_cast<u16>((w * 0x1357 + y * 0x2468) | 0x1111);
}

// Column 5 starts at pixel 5 * 64 = 320, where setup_machine writes the texels.
constexpr u16 k_tp4 = 0x0005;
// The row sits above six bits of column, here 0, so this names the table at (0, 480).
constexpr u16 k_clut4 = 480 << 6;

void put16(u8* p, u32 off, i32 v) { klvr::store_le16(p + off, static_cast<u16>(v)); }

// A kind-5 record of an upright quad.
void make_quad(u8* r, i32 x, i32 y, i32 w, i32 h, u8 u0, u8 v0, i32 tw, i32 th, u8 code_bits) {
  // This also zeroes the link in the first word, so a record must be built before the next one is
  // linked to it.
  std::memset(r, 0, 56);
  const i32 xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
  const i32 us[4] = {u0, u0 + tw, u0, u0 + tw}, vs[4] = {v0, v0, v0 + th, v0 + th};
  // Each vertex takes 12 bytes, with its colour four bytes ahead of its position.
  const u32 pos[4] = {12, 24, 36, 48}, col[4] = {8, 20, 32, 44};
  for (int i = 0; i < 4; ++i) {
    put16(r, pos[i], xs[i]);
    put16(r, pos[i] + 2, ys[i]);
    r[pos[i] + 4] = static_cast<u8>(us[i]);
    r[pos[i] + 5] = static_cast<u8>(vs[i]);
    r[col[i]] = 200;
    r[col[i] + 1] = 150;
    r[col[i] + 2] = 100;
  }
  // Counts the 32-bit words after the first eight bytes: 8 + 12 * 4 = 56, the record size.
  klvr::store_le32(r + 4, 12);
  r[11] = static_cast<u8>(prim_poly_gt4 | code_bits);
  put16(r, 18, k_clut4);
  put16(r, 30, k_tp4 | 0x20);
}

void BM_Span(benchmark::State& state) {
  setup_machine();
  u32 kind = static_cast<u32>(state.range(0)), mode = static_cast<u32>(state.range(1));
  i32 len = static_cast<i32>(state.range(2));
  raster_select(state.range(3) ? raster_impl::fast : raster_impl::reference);
  current_target = 0;
  span_fn fn = select_span_fn(kind, mode);
  if (!fn) {
    state.SkipWithError("no span function");
    return;
  }
  alignas(16) u16 tex[1024];
  for (i32 i = 0; i < 1024; ++i) tex[i] = static_cast<u16>((i * 0x9E37) | (i % 13 == 0 ? 0 : 1));
  // Every 11th texel is zero, 94 of the 1024; the odd multiplier above keeps the others non-zero.
  for (i32 i = 0; i < 1024; i += 11) tex[i] = 0;
  raster_span s{0, 0, 0, len, 0, 200 << 16, 100 << 16, 50 << 16, 0x100, -0x80, 0x40, tex};
  i32 row = 0;
  for (auto _ : state) {
    s.y = row;
    // Rows run from 0 to 255 and start over, so successive spans land on different lines.
    row = (row + 1) & 255;
    fn(s, 0, len);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * len);
  state.SetLabel(state.range(3) ? "fast" : "reference");
}

void span_args(benchmark::internal::Benchmark* b) {
  for (int kind : {1, 2, 4, 5, 6, 12})
    for (int mode = 0; mode < 5; ++mode) {
      // Kind 12 runs in mode 3 only, which gives 5 * 5 + 1 = 26 pairs and, at three runs each, 78
      // runs.
      if (kind == 12 && mode != 3) continue;
      for (int len : {16, 256}) b->Args({kind, mode, len, 1});
      b->Args({kind, mode, 256, 0});
    }
}
BENCHMARK(BM_Span)->Apply(span_args)->ArgNames({"kind", "mode", "len", "fast"});

void BM_TexturedQuad(benchmark::State& state) {
  setup_machine();
  raster_select(state.range(1) ? raster_impl::fast : raster_impl::reference);
  i32 w = static_cast<i32>(state.range(0)), h = w == 256 ? 240 : w;
  u8 rec[56];
  // Texture coordinates are stored in one byte, so the largest quad spans 255 texels; 256 would
  // wrap to 0.
  make_quad(rec, 0, 0, w, h, 0, 0, w == 256 ? 255 : w, w == 256 ? 239 : h, 0);
  const clip_rect clip{0, 0, 512, 256};
  current_target = 2;
  for (auto _ : state) {
    draw_poly_gt4(rec, clip, {0, 0});
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * w * h,
                                                  benchmark::Counter::kIsRate);
  state.SetLabel(state.range(1) ? "fast" : "reference");
}
BENCHMARK(BM_TexturedQuad)->ArgsProduct({{16, 64, 256}, {1, 0}})->ArgNames({"size", "fast"});

// A frame through DrawOTag: three full-screen 4-bit layers, then 2000 quads
// of 16 x 16 (a quarter of them shaded and semi-transparent when asked).
void BM_Frame(benchmark::State& state) {
  setup_machine();
  raster_select(state.range(0) ? raster_impl::fast : raster_impl::reference);
  bool mixed = state.range(1) != 0;
  const guest_addr ot = 0x08A00000u, prims = 0x08A00100u;
  u32 n = 0;
  guest_addr prev = ot;
  // Stores the new record's address in the first word of the previous one, so the list keeps the
  // order of the calls: layers first, quads over them.
  auto link = [&](guest_addr a) {
    guest_write32(prev, a);
    prev = a;
  };
  std::memset(guest_ptr(ot), 0, 12);
  for (int l = 0; l < 3; ++l, ++n) {
    // The height shrinks as the start moves down, so the last row stays 239: for layer 2, 10 +
    // 229.
    make_quad(guest_ptr(prims + 56 * n), 0, 0, 256, 240, 0, static_cast<u8>(l * 5), 255, 239 - l * 5, 0);
    link(prims + 56 * n);
  }
  for (int q = 0; q < 2000; ++q, ++n) {
    u8 bits = mixed && q % 4 == 0 ? 0xC0 : 0;
    // The remainders keep each quad inside 256 x 240: at most 239 + 16 = 255 across and 223 + 16 =
    // 239 down.
    make_quad(guest_ptr(prims + 56 * n), (q * 37) % 240, (q * 53) % 224, 16, 16, static_cast<u8>((q * 16) & 0xF0),
              static_cast<u8>((q * 7) & 0xF0), 16, 16, bits);
    link(prims + 56 * n);
  }
  // Ends the chain at the last quad, whose link make_quad left at zero.
  guest_write32(prev, 0xFFFFFFFFu);
  u8 env[68] = {};
  put16(env, 4, 256);
  put16(env, 6, 240);
  put_draw_env(env);
  u8 disp[20] = {};
  put16(disp, 4, 256);
  put16(disp, 6, 240);
  put_disp_env(disp);
  for (auto _ : state) {
    DrawOTag(ot);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) ? "fast" : "reference");
}
BENCHMARK(BM_Frame)->ArgsProduct({{1, 0}, {0, 1}})->ArgNames({"fast", "mixed"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
