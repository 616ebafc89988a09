// The native sprite-list and tile-layer routines over a full frame: 1280
// sprite entries of every kind, and 17 tile layers.
#include <benchmark/benchmark.h>

#include <cstring>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/render_replace.h"

namespace {

// Writes made-up records straight into guest memory and times two native drawing routines over
// them. Each benchmark calls setup first, which resets the machine, clears the packet buffer and
// the screen state, and calls new_frame. The records are then written once, and new_frame runs
// again before each timed call, inside the timing, so that each frame starts from the same buffer
// pointer, zero counters and a freshly linked ordering table.
constexpr guest_addr k_packet = 0x08C00000u;
constexpr guest_addr k_map = 0x08BE0000u;
// The tables end at 0x08BD0400 and the 2048-byte map at 0x08BE0800, so neither reaches the next
// area.
constexpr guest_addr k_tables = 0x08BD0000u;

void w16(guest_addr a, u32 v) { guest_write16(a, static_cast<u16>(v)); }

void new_frame() {
  const render_data_addrs a = render_data();
  guest_write32(a.packet_buffer_ptr, k_packet);
  for (u32 i = 0; i < 9; ++i) guest_write32(a.counters + 4 * i, 0);
  const guest_addr ot = k_packet + packet_ot_offset;
  // The first word of a 12-byte node is the address of the next node, and the last node holds
  // 0xFFFFFFFF as the end mark.
  for (u32 n = 0; n < ordering_table_nodes; ++n)
    guest_write32(ot + 12 * n, n + 1 < ordering_table_nodes ? ot + 12 * (n + 1) : 0xFFFFFFFFu);
}

void setup() {
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  is_jp_edition = 0;
  std::memset(guest_ptr(k_packet), 0, packet_buffer_size);
  const render_data_addrs a = render_data();
  for (u32 i = 0; i < 4; ++i) guest_write32(a.fill_request + 4 * i, 0);
  guest_write32(a.restricted_mode, 0);
  guest_write32(a.screen_x, 0);
  guest_write32(a.screen_y, 0);
  new_frame();
}

void BM_RenderSpriteEntries(benchmark::State& state) {
  setup();
  const render_data_addrs a = render_data();
  static constexpr u8 k_kinds[] = {6, 6, 4, 6, 3, 1, 6, 2, 4, 5};
  for (u32 i = 0; i < sprite_entry_count; ++i) {
    const guest_addr e = a.sprite_entries + sprite_entry_size * i;
    // Fields not written below keep this nonzero filler, 0x4040 as a halfword. Entry 100 gets 700
    // % 256 = 188 at offset 12 and 1300 % 240 = 100 at offset 14.
    std::memset(guest_ptr(e), 0x40, sprite_entry_size);
    guest_write8(e + 11, k_kinds[i % 10]);
    w16(e + 12, (i * 7) % 256);
    w16(e + 14, (i * 13) % 240);
    w16(e + 18, i % 256);
    w16(e + 42, i % 512);
    w16(e + 54, (i % 3 == 0) ? 0x401 : 0x4);
  }
  for (auto _ : state) {
    new_frame();
    render_sprite_entries(0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderSpriteEntries)->Unit(benchmark::kMicrosecond);

void BM_RenderTileLayer17(benchmark::State& state) {
  setup();
  const render_data_addrs a = render_data();
  guest_write32(k_tables, k_tables + 0x100);
  guest_write32(k_tables + 4, k_tables + 0x200);
  guest_write32(k_tables + 8, k_tables + 0x300);
  for (u32 t = 0; t < 256; ++t) {
    guest_write8(k_tables + 0x100 + t, static_cast<u8>(t % 24));
    guest_write8(k_tables + 0x200 + t, static_cast<u8>(t));
    guest_write8(k_tables + 0x300 + t, static_cast<u8>(t));
  }
  // 2 x 2 units (32 x 32 tiles), one cell in eight used.
  for (u32 c = 0; c < 32 * 32; ++c) w16(k_map + 2 * c, c % 8 == 0 ? 1 + c % 255 : 0);
  for (u32 n = 0; n < tile_layer_count; ++n) {
    const guest_addr L = a.tile_layers + tile_layer_record_size * n;
    std::memset(guest_ptr(L), 0, tile_layer_record_size);
    // The layers share one map and one set of tables; they differ in the halfwords at 10, 14 and
    // 24 and in the word at 28.
    guest_write32(L, k_map);
    guest_write32(L + 4, k_tables);
    w16(L + 10, 5 * n);
    w16(L + 14, 3 * n);
    w16(L + 24, 24 * (n % 20));
    guest_write32(L + 28, n % 2 ? 0x1081 : 0x1);
    guest_write32(L + 32, 2);
    guest_write32(L + 36, 2);
  }
  for (auto _ : state) {
    new_frame();
    render_tile_layer();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderTileLayer17)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
