#pragma once
// A bare guest for the shop and library windows: guest memory reset in
// the edition under test, the viewport fitted over a 1024 x 512 window,
// game records and tables written where the windows read them, and small
// guest routines (the status function, the item-name function) assembled
// into memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/assembler.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "overlays/overlay_kit.h"
#include "overlays/overlays.h"
#include "overlays/shop/shop.h"
#include "shell/language_setting.h"
#include "shell/viewport.h"
#include "text/fonts.h"
#include "text/text_codes.h"
#include "text/text_layout.h"

namespace shop_fixture {

constexpr guest_addr k_stack = 0x09200000u;
constexpr guest_addr k_record = 0x09000000u;  // game records, 0x200 apart
constexpr guest_addr k_free = 0x09010000u;    // tables and strings of the tests
constexpr guest_addr k_ra = 0x08A00000u;      // a return address that no test runs

inline guest_addr record_of(i32 window) { return k_record + 0x200u * static_cast<u32>(window); }

using overlay_kit::ascii_tables;

// A font of every printable ASCII character, 10 pixels wide, line height
// 16, base 12, 3 pixels per unit.
inline font ascii_font(const char* name) {
  return overlay_kit::shaped_font(name, {10, 8, 12, 16, 12, 3, true});
}

inline const i32* metrics_rect() { return get_game_rect(); }
inline f32 metrics_dpi() { return 160.0f; }
inline const text_metrics k_metrics = {metrics_rect, metrics_dpi};

inline std::string uv(const std::string& s) { return s + "\xFF"; }  // the 0 after it comes with the string

inline void put_bytes(guest_addr a, const std::string& s) {
  u8* p = guest_span(a, static_cast<u32>(s.size() + 1));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, s.c_str(), s.size() + 1);
}

inline void assemble(guest_addr at, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    ASSERT_EQ(mips_assemble_at(at, l.c_str()), 4) << l;
    at += 4;
  }
}

inline std::string hex16(u32 v) {
  char b[8];
  std::snprintf(b, sizeof b, "$%04X", v & 0xFFFFu);
  return b;
}

class bare_guest : public testing::Test {
 protected:
  void start(bool jp, i32 language) {
    overlay_kit::fresh_guest(jp);  // also drops the hooks of an earlier start
    set_language(language);
    const i32 r[4] = {0, 0, 1024, 512};
    fit_game_viewport(r, r, 160, 256, 240);
    text_codes_set_tables(ascii_tables());
    text_set_metrics(&k_metrics);
    oyaji() = {};
    oyaji_reset();
    sx = static_cast<f32>(get_game_rect()[2] - get_game_rect()[0]) / 256.0f;
    sy = static_cast<f32>(get_game_rect()[3] - get_game_rect()[1]) / 207.0f;
  }
  void TearDown() override {
    // No window stays shown for the next suite's overlay drawing.
    oyaji() = {};
    oyaji_reset();
    set_language(-1);
    overlay_kit::reset_text();
  }

  // Runs a hook callback as the game's call of the hooked function would.
  int call_hook(int (*hook)(), u32 a0, u32 a1 = 0, u32 a3 = 0) {
    mips_set_reg(MIPS_SP, k_stack);
    mips_set_reg(MIPS_RA, k_ra);
    mips_set_reg(MIPS_A0, a0);
    mips_set_reg(MIPS_A1, a1);
    mips_set_reg(MIPS_A3, a3);
    return hook();
  }

  // Window pixels of a point in game units.
  i32 px_x(f32 u) const { return get_game_rect()[0] + static_cast<i32>(sx * u); }
  i32 px_y(f32 v) const { return get_game_rect()[1] + static_cast<i32>(sy * (v - 20.0f)); }

  f32 sx = 0, sy = 0;
};

}  // namespace shop_fixture
