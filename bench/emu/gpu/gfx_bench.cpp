// Rasterizer throughput: pixels per second per span kind and blend mode,
// textured quads per second by size, a frame of 2000 16 x 16 quads plus
// three full-screen layers drawn through DrawOTag, 16 x 16 sprites and lines
// per second, and the DrawOTag walk in records per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/raster/raster.h"
#include "emu/gpu/raster/texel_fetch.h"
#include "emu/gpu/vram.h"

namespace {

// Times drawing at three depths: single span functions, single primitives from hand-built records,
// and whole linked lists walked by DrawOTag. The benchmarks share one machine, prepared on the
// first call here; later calls return at once, so the pixels and the gpu_state fields that one
// benchmark leaves are what the next one starts with. Records and lists are built before the timed
// loop, and only a few fields are changed inside it to move the drawing about.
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
    for (i32 w = 0; w < 64; ++w)
      *vram_pixel_ptr(320 + w, y) = static_cast<u16>((w * 0x1357 + y * 0x2468) | 0x1111);
}

// Page column 5 begins at x = 5 * 64 = 320, where setup_machine writes the texels.
constexpr u16 k_tp4 = 0x0005;
// The row sits above the low six bits, which hold the column in steps of 16 pixels, here 0.
constexpr u16 k_clut4 = 480 << 6;

void put16(u8* p, u32 off, i32 v) { klvr::store_le16(p + off, static_cast<u16>(v)); }

// A kind-5 record of an upright quad.
void make_quad(u8* r, i32 x, i32 y, i32 w, i32 h, u8 u0, u8 v0, i32 tw, i32 th, u8 code_bits) {
  std::memset(r, 0, 56);
  // The corners go upper left, upper right, lower left, lower right, so the second and third share
  // a diagonal. Corner i has its colour at 8 + 12 * i and its position at 12 + 12 * i.
  const i32 xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
  const i32 us[4] = {u0, u0 + tw, u0, u0 + tw}, vs[4] = {v0, v0, v0 + th, v0 + th};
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
  klvr::store_le32(r + 4, 12);
  // Byte 11 follows the first corner's three colour bytes. The colour table and page halfwords
  // likewise fill the space after the first and second corners' texture coordinates, at 18 and 30.
  r[11] = static_cast<u8>(prim_poly_gt4 | code_bits);
  put16(r, 18, k_clut4);
  put16(r, 30, k_tp4 | 0x20);
}

void BM_Span(benchmark::State& state) {
  setup_machine();
  u32 kind = static_cast<u32>(state.range(0)), mode = static_cast<u32>(state.range(1));
  i32 len = static_cast<i32>(state.range(2));
  raster_select(state.range(3) ? raster_impl::fast : raster_impl::reference);
  gpu_state.current_target = 0;
  // Asked for after raster_select, so that the function belongs to the implementation being
  // measured.
  span_fn fn = select_span_fn(kind, mode);
  if (!fn) {
    state.SkipWithError("no span function");
    return;
  }
  alignas(16) u16 tex[1024];
  // Or-ing in 1 keeps a texel from being 0. The next loop then clears every 11th, 94 of the 1024,
  // so the number of zero texels is known.
  for (i32 i = 0; i < 1024; ++i) tex[i] = static_cast<u16>((i * 0x9E37) | (i % 13 == 0 ? 0 : 1));
  for (i32 i = 0; i < 1024; i += 11) tex[i] = 0;
  // The three colour values start at 200, 100 and 50 with 16 fraction bits. A step of 0x100 adds
  // only 1 over 256 pixels, so none of them leaves the range 0 to 255.
  raster_span s{0, 0, 0, len, 0, 200 << 16, 100 << 16, 50 << 16, 0x100, -0x80, 0x40, tex};
  i32 row = 0;
  for (auto _ : state) {
    s.y = row;
    // The row wraps from 255 to 0, so any number of iterations stays within 256 rows.
    row = (row + 1) & 255;
    fn(s, 0, len);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * len);
  state.SetLabel(state.range(3) ? "fast" : "reference");
}

// Kind 12 is run with mode 3 only. The reference implementation is timed at length 256 alone,
// while the fast one also gets length 16, where the fixed cost per span weighs more.
void span_args(benchmark::internal::Benchmark* b) {
  for (int kind : {1, 2, 4, 5, 6, 12})
    for (int mode = 0; mode < 5; ++mode) {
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
  // Texture coordinates are stored as bytes, so 256 would wrap to 0 and squash the picture; the
  // largest size therefore ends at 255 and 239.
  make_quad(rec, 0, 0, w, h, 0, 0, w == 256 ? 255 : w, w == 256 ? 239 : h, 0);
  const clip_rect clip{0, 0, 512, 256};
  gpu_state.current_target = 2;
  for (auto _ : state) {
    draw_poly_gt4(rec, clip, {0, 0});
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * w * h, benchmark::Counter::kIsRate);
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
  // Writes the address into the first word of the record before. make_quad zeroes its whole
  // record, so a record must be built before the next one is linked to it.
  auto link = [&](guest_addr a) {
    guest_write32(prev, a);
    prev = a;
  };
  std::memset(guest_ptr(ot), 0, 12);
  for (int l = 0; l < 3; ++l, ++n) {
    // The height in texels shrinks as the start moves down, so each layer ends at row 239: layer 2
    // runs from 10 over 229 rows.
    make_quad(guest_ptr(prims + 56 * n), 0, 0, 256, 240, 0, static_cast<u8>(l * 5), 255, 239 - l * 5, 0);
    link(prims + 56 * n);
  }
  for (int q = 0; q < 2000; ++q, ++n) {
    u8 bits = mixed && q % 4 == 0 ? 0xC0 : 0;
    // The remainders keep x at 239 or less and y at 223 or less, so a 16 x 16 quad stays inside
    // 256 x 240. Quad 17 lands at 149, 5 with its texture from 16, 112.
    make_quad(guest_ptr(prims + 56 * n), (q * 37) % 240, (q * 53) % 224, 16, 16,
              static_cast<u8>((q * 16) & 0xF0), static_cast<u8>((q * 7) & 0xF0), 16, 16, bits);
    link(prims + 56 * n);
  }
  guest_write32(prev, 0xFFFFFFFFu);
  u8 env[68] = {};
  put16(env, 4, 256);
  put16(env, 6, 240);
  put_draw_env(env);
  u8 disp[20] = {};
  put16(disp, 4, 256);
  put16(disp, 6, 240);
  put_disp_env(disp);
  // The list is built once and walked again in each iteration, so this depends on DrawOTag leaving
  // the links as they are.
  for (auto _ : state) {
    DrawOTag(ot);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) ? "fast" : "reference");
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"fast", "mixed"})
    ->Unit(benchmark::kMicrosecond);

// 16 x 16 sprites from the 4-bit page, raw or shaded and semi-transparent.
void BM_Sprite16(benchmark::State& state) {
  setup_machine();
  raster_select(state.range(1) ? raster_impl::fast : raster_impl::reference);
  const bool shaded = state.range(0) != 0;
  u8 rec[20] = {};
  rec[8] = 200;
  rec[9] = 150;
  rec[10] = 100;
  rec[11] = static_cast<u8>(prim_sprt16 | (shaded ? 0xC0 : 0));
  put16(rec, 18, k_clut4);
  // The 20-byte sprite record has a field for the colour table but none for the texture page, so
  // the page is set in the shared state.
  gpu_state.cur_tpage = k_tp4 | 0x20;
  gpu_state.current_target = 2;
  const clip_rect clip{0, 0, 512, 256};
  u32 i = 0;
  for (auto _ : state) {
    put16(rec, 12, static_cast<i32>((i * 37) % 240));
    put16(rec, 14, static_cast<i32>((i * 53) % 224));
    rec[16] = static_cast<u8>((i * 16) & 0xF0);
    rec[17] = static_cast<u8>((i * 7) & 0xF0);
    ++i;
    draw_sprt16(rec, clip, {0, 0});
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string(shaded ? "shaded semi " : "raw ") + (state.range(1) ? "fast" : "reference"));
}
BENCHMARK(BM_Sprite16)->ArgsProduct({{0, 1}, {1, 0}})->ArgNames({"shaded", "fast"});

// Lines of 64 pixels in all directions, one colour or Gouraud.
void BM_Line(benchmark::State& state) {
  setup_machine();
  const bool gouraud = state.range(0) != 0;
  gpu_state.current_target = 2;
  line_record l{{0, 0, 512, 256}, 0, 0, 0, 0, {255, 128, 0, 128}, {255, 128, 0, 128}, 0};
  // This one component is the only difference between the flat and the Gouraud case.
  if (gouraud) l.c1[2] = 255;
  u32 i = 0;
  for (auto _ : state) {
    const i32 a = static_cast<i32>(i % 128);
    // x0 goes from 128 up to 191 and back, which keeps x1 within 88 to 255 and y1 within 64 to
    // 127, inside the clip rectangle. For i = 3 the line runs from 131, 64 to 195, 126.
    l.x0 = 128 + (a < 64 ? a : 127 - a);
    l.y0 = 64;
    l.x1 = l.x0 + (i & 1 ? 64 : -40);
    l.y1 = l.y0 + (i & 2 ? 63 - a / 2 : a / 2);
    ++i;
    raster_line(l);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(gouraud ? "gouraud" : "flat");
}
BENCHMARK(BM_Line)->Arg(0)->Arg(1)->ArgNames({"gouraud"});

// The walk alone: 100000 records of kinds the walk passes over or that draw
// nothing visible (draw-mode records and tiles of width 0).
void BM_OtagWalk(benchmark::State& state) {
  setup_machine();
  const guest_addr first = 0x08C50000u;  // past vram
  const u32 n = 100000;
  for (u32 k = 0; k < n; ++k) {
    const guest_addr a = first + 20 * k;
    u8* r = guest_ptr(a);
    std::memset(r, 0, 20);
    klvr::store_le32(r, k + 1 == n ? 0xFFFFFFFFu : a + 20);
    // Every third record, from k = 2 on, matches neither case and keeps code byte 0.
    if (k % 3 == 0) {
      r[11] = prim_draw_mode;
      // Stored little-endian, this word also covers byte 11, so its top byte 0x0C is the code byte
      // that stays.
      klvr::store_le32(r + 8, 0x0C000005u);
    } else if (k % 3 == 1) {
      r[11] = prim_tile;
    }
  }
  u8 env[68] = {};
  put16(env, 4, 256);
  put16(env, 6, 240);
  put_draw_env(env);
  u8 disp[20] = {};
  put_disp_env(disp);
  for (auto _ : state) {
    DrawOTag(first);
    benchmark::ClobberMemory();
  }
  // Counts records rather than walks, 100000 for each iteration.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OtagWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
