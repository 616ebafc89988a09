#pragma once
// Text layout and drawing: one current font with a scale, one global unit
// mode, measuring with kerning, line breaking, and drawing as one textured
// quad per glyph into a widget of the widget tree (optionally clipped and
// optionally bent by a per-glyph callback). Main thread only.
//
// Units (`text_unit_mode`): 1 game-screen units, a 256 x 207 screen laid
// over the game rectangle with unit y 20 at its top edge; 2 millimetres at
// the display's dpi; 3 UI pixels. Every position, size and rectangle passed
// to or returned from here is in the current unit.
#include <string>
#include <vector>

#include "gui/nk.h"
#include "klvr/types.h"
#include "text/glyph_widgets.h"

struct ui_widget;
struct font;

enum : i32 { text_units_game = 1, text_units_mm = 2, text_units_pixels = 3 };
enum text_align : i32 { text_align_left = 0, text_align_centre = 1, text_align_right = 2 };

// 0 until the first font_select with a non-zero mode.
extern i32 text_unit_mode;

// Relative to the pen's start on the baseline.
struct text_rect {
  f32 left, top, right, bottom;
};

// Called once per glyph with its destination rectangle in pixels (x0, y0,
// x1, y1); writes the four corners (x, y pairs) the glyph is drawn into.
using glyph_callback = void (*)(const f32 dst[4], f32 corners[8], void* user);

struct text_draw_args {
  ui_widget* target = nullptr;
  std::vector<u32> text;
  f32 x = 0, y = 0;  // y is the top of the line
  nk_color colour = {255, 255, 255, 255};
  i32 align = text_align_left;
  bool has_clip = false;
  f32 clip[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
  glyph_callback callback = nullptr;
  void* user = nullptr;
};

// ---- Font state ----

// Selects a loaded font by exact name and resets its scale to 1.0; a mode
// other than 0 becomes the unit mode. 0 for a null name (nothing changes)
// and for an unknown one (no current font then).
int font_select(const char* name, i32 mode);
const font* font_current();
void text_clear_current_font();
f32 font_get_scale();
void font_set_scale(f32 s);
f32 font_ascent();
f32 font_line_height();
// Makes one line h units high.
void font_set_size(f32 h);

// ---- Measuring ----

text_rect text_measure(const std::vector<u32>& cps);
text_rect text_measure_utf8(const char* text);
f32 text_width_utf8(const char* text);
// Breaks a UTF-8 text into lines no wider than `width` (every line holds at
// least one character). A space at a break is dropped; U+2043 is an
// invisible break opportunity.
void text_wrap(const char* text, std::vector<std::string>& lines, bool substitute, f32 width);

// ---- Drawing ----

// `clip` is null or four values x0, y0, x1, y1.
void text_draw_utf8(ui_widget* target, const char* text, nk_color colour, i32 align, const f32* clip, f32 x,
                    f32 y);
void text_draw(ui_widget* target, const std::vector<u32>& cps, nk_color colour, i32 align, const f32* clip,
               f32 x, f32 y);
void text_draw_utf8_fx(ui_widget* target, const char* text, nk_color colour, const f32* clip,
                       glyph_callback callback, void* user, f32 x, f32 y);
void draw_glyph_run(const text_draw_args& args);

// ---- What the layer uses of the application ----

// The game rectangle in window pixels (x0, y0, x1, y1) and the display
// density; the shell installs its getters at start-up (null: an empty game
// rectangle and 72 dpi).
struct text_metrics {
  const i32* (*get_game_rect)();
  f32 (*get_dpi)();
};
void text_set_metrics(const text_metrics* metrics);
// Millimetres to pixels at the display density of the metrics.
f32 text_mm_to_px(f32 mm);
// Replaces the sink the glyph quads go to (text/glyph_widgets.h); null
// restores the default.
void text_set_glyph_sink(const glyph_sink* sink);
