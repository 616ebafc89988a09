#pragma once
// A text service of the tests' own for the game widgets: every character
// is `size` wide and one line (also the measure of an empty text) `size`
// high; the font "flat" measures zero height; '*' draws no glyph. The text
// is decoded as UTF-8, and wrapping breaks at blanks only.
#include <string>
#include <vector>

#include "ui/widgets/label.h"

struct fake_text_services {
  static inline f32 size = 0;
  static inline std::string font;
  static inline std::vector<std::string> selected;  // font names, in order
  static inline struct nk_vec2 drawn_at = {0, 0};   // origin of the last text drawn

  static int select(const char* name, i32) {
    font = name;
    selected.push_back(name);
    return 1;
  }
  static void set_size(f32 h) { size = h; }
  static f32 ascent() { return size; }
  static void measure(const std::vector<u32>& cps, f32* w, f32* h) {
    *w = size * static_cast<f32>(cps.size());
    *h = font == "flat" ? 0 : size;
  }
  static void draw(ui_widget* target, const std::vector<u32>& cps, nk_color, f32 x, f32 y) {
    drawn_at = {x, y};
    for (u32 cp : cps)
      if (cp != '*') ui_widget::add_child(target, ui_widget::create(), ui_child_retain);
  }
  static void decode(const char* text, std::vector<u32>& out) {
    out.clear();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
      u32 cp = *p;
      int n = 1;
      if (cp >= 0xF0) {
        cp &= 0x07, n = 4;
      } else if (cp >= 0xE0) {
        cp &= 0x0F, n = 3;
      } else if (cp >= 0xC0) {
        cp &= 0x1F, n = 2;
      }
      ++p;
      for (int i = 1; i < n && *p; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
      out.push_back(cp);
    }
  }
  static void wrap(const char* text, std::vector<std::string>& lines, f32 width) {
    lines.clear();
    std::string line, word;
    const auto fits = [&](const std::string& s) {
      std::vector<u32> cps;
      decode(s.c_str(), cps);
      return size * static_cast<f32>(cps.size()) <= width;
    };
    const auto flush_word = [&] {
      if (word.empty()) return;
      const std::string joined = line.empty() ? word : line + " " + word;
      if (!line.empty() && !fits(joined)) {
        lines.push_back(line);
        line = word;
      } else {
        line = joined;
      }
      word.clear();
    };
    for (const char* p = text; *p; ++p) {
      if (*p == ' ')
        flush_word();
      else
        word.push_back(*p);
    }
    flush_word();
    if (!line.empty()) lines.push_back(line);
  }
  static const char* default_font() { return "EnGothic"; }
  static ui_text_services table() {
    return {select, set_size, ascent, measure, draw, decode, nullptr, default_font, wrap};
  }
  static void install() {
    const ui_text_services t = table();
    ui_set_text_services(&t);
    selected.clear();
  }
};
