#pragma once
// What the overlay tests share: fresh guest memory in one edition, fonts
// made in memory (the two overlay fonts of the fixture below: every glyph
// 10 pixels square, advance 10, line height 10, base 8), code tables, the
// game rectangle at one pixel per game unit for the text, and the glyph
// quads recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "shell/language_setting.h"
#include "shell/viewport.h"
#include "text/fonts.h"
#include "text/text_codes.h"
#include "text/text_layout.h"
#include "ui/texture_bucket.h"
#include "ui/widget.h"

namespace overlay_kit {

struct quad {
  f32 dst[4];
  nk_color colour;
  bool clipped;
};
inline std::vector<quad> quads;
inline std::vector<std::vector<f32>> clips;
inline ui_widget clip_marker;
inline i32 game_rect[4] = {0, 20, 256, 227};  // one pixel per game unit, x and y as they are

inline void rec_image(ui_widget* parent, u32, const f32*, const f32 dst[4], nk_color colour) {
  quads.push_back({{dst[0], dst[1], dst[2], dst[3]}, colour, parent == &clip_marker});
}
inline void rec_quad(ui_widget* parent, u32, const f32*, const f32 c[8], nk_color colour) {
  quads.push_back({{c[0], c[1], c[4], c[5]}, colour, parent == &clip_marker});
}
inline ui_widget* rec_clip(ui_widget*, const f32 r[4]) {
  clips.push_back({r[0], r[1], r[2], r[3]});
  return &clip_marker;
}
inline const glyph_sink recorder = {rec_image, rec_quad, rec_clip};
inline const text_metrics metrics = {[] { return static_cast<const i32*>(game_rect); },
                                     [] { return 254.0f; }};

// A font made in memory of every printable ASCII character, each glyph of
// the same size and advance; side by side on its page when spread, else
// every glyph at the page's corner.
struct font_shape {
  u32 advance, width, height, line_height, base;
  f32 px_per_unit;
  bool spread;
};
inline font shaped_font(const char* name, const font_shape& s) {
  font f;
  f.name = name;
  f.line_height = s.line_height;
  f.base = s.base;
  f.px_per_unit = s.px_per_unit;
  f.page_names = {"p0.png"};
  f.page_textures = {1};
  for (u32 c = 0x20; c < 0x7F; ++c) {
    glyph g{};
    g.code = c;
    g.xadvance = s.advance;
    g.width = s.width;
    g.height = s.height;
    g.left = s.spread ? s.advance * (c - 0x20) : 0;
    g.right = g.left + s.width;
    g.bottom = s.height;
    f.glyphs.push_back(g);
  }
  return f;
}
inline font square_font(const char* name) { return shaped_font(name, {10, 10, 10, 10, 8, 1, false}); }

// Menu codes 0x10 'A', 0x11 'B', 0x12 か, 0x13 the voiced mark; dialogue
// bytes 'a' to 'z' and ' ' single characters of themselves.
inline text_code_tables tables() {
  text_code_tables t = text_codes_empty_tables();
  for (auto& row : t.uv_code) {
    row[0x10] = 'A';
    row[0x11] = 'B';
    row[0x12] = 0x304B;
    row[0x13] = 0x309B;
  }
  for (u32 c = 'a'; c <= 'z'; ++c) {
    t.dialogue_class[c] = 1;
    t.tessaly_code_map.push_back({static_cast<u8>(c), std::string(1, static_cast<char>(c))});
  }
  t.dialogue_class[' '] = 1;
  t.tessaly_code_map.push_back({' ', " "});
  return t;
}

// Printable ASCII as itself in menu and dialogue codes, and the Shift-JIS
// lead bytes 0x82 and 0x83 as two-byte dialogue characters.
inline text_code_tables ascii_tables() {
  text_code_tables t = text_codes_empty_tables();
  for (int c = 0x20; c < 0x7F; ++c) {
    t.uv_code[0][c] = t.uv_code[1][c] = c;
    t.dialogue_class[c] = 1;
    t.tessaly_code_map.push_back({static_cast<u8>(c), std::string(1, static_cast<char>(c))});
  }
  t.dialogue_class[0x82] = 2;
  t.dialogue_class[0x83] = 2;
  return t;
}

// A fresh machine in one edition: registers, hooks and guest memory.
inline void fresh_guest(bool jp) {
  is_jp_edition = jp ? 1 : 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  std::memset(guest_ptr(guest_ram_start), 0, guest_ram_size);
  std::memset(guest_ptr(guest_scratchpad_start), 0, guest_scratchpad_size);
}

// What a test leaves behind of the text unit and the edition, undone.
inline void reset_text() {
  text_codes_set_tables(text_codes_empty_tables());
  text_set_metrics(nullptr);
  text_unit_mode = 0;
  is_jp_edition = 0;
}

}  // namespace overlay_kit

class overlay_test : public ::testing::Test {
 protected:
  void SetUp() override {
    overlay_kit::fresh_guest(false);
    font_adopt(overlay_kit::square_font("EnGothic"));
    font_adopt(overlay_kit::square_font("HeiSei"));
    for (const char* n : {"EnGothic", "HeiSei", "game_bucket"}) bucket_create(n, {0, 0});
    text_set_glyph_sink(&overlay_kit::recorder);
    text_set_metrics(&overlay_kit::metrics);
    text_codes_set_tables(overlay_kit::tables());
    const i32 window[4] = {0, 0, 256, 207};
    fit_game_viewport(window, window, 160, 256, 240);
    overlay_kit::quads.clear();
    overlay_kit::clips.clear();
  }
  void TearDown() override {
    free_fonts();
    bucket_reset();
    text_set_glyph_sink(nullptr);
    overlay_kit::reset_text();
  }
  // Quads in game units.
  static f32 qx(size_t i) { return overlay_kit::quads.at(i).dst[0]; }
  static f32 qy(size_t i) { return overlay_kit::quads.at(i).dst[1]; }
  ui_widget target;
};
