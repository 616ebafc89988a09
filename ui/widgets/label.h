#pragma once
// The text widget: a UTF-8 text laid out with the bitmap fonts into glyph
// widgets of its own, sized to its text and optionally shrunk to fit a box.
//
// Fonts, measuring and drawing belong to the text layer, which sits above
// this one: it installs `ui_text_services` at start-up (when it loads the
// fonts). Until then a label measures as empty and draws nothing.
#include <string>
#include <vector>

#include "ui/widget.h"

struct ui_text_services {
  // Selects the font by name in a unit mode; 0 when unknown.
  int (*font_select)(const char* name, i32 mode);
  // Makes one line h units high.
  void (*font_set_size)(f32 h);
  f32 (*font_ascent)();
  // Width and height of the measured rectangle, in the current unit.
  void (*measure)(const std::vector<u32>& cps, f32* w, f32* h);
  // Draws the text as glyph widgets into `target` (left aligned, no clip).
  void (*draw)(ui_widget* target, const std::vector<u32>& cps, nk_color colour, f32 x, f32 y);
  // UTF-8 to code points.
  void (*decode)(const char* text, std::vector<u32>& out);
  // Millimetres to pixels at the display's density.
  f32 (*mm_to_px)(f32 mm);
  // The font of a label that names none (by edition).
  const char* (*default_font)();
  // Breaks a UTF-8 text into lines no wider than `width` with the current
  // font and size: after a blank or U+2043 (dropped), an over-long word cut
  // between characters.
  void (*wrap)(const char* text, std::vector<std::string>& lines, f32 width) = nullptr;
};

// Installs the table (copied); null removes it.
void ui_set_text_services(const ui_text_services* services);
// The installed table, or null.
const ui_text_services* ui_text();

struct ui_label_widget : ui_widget {
  std::string font_name;
  i32 unit_mode = 3;  // pixels
  f32 font_size = 50.0f;
  struct nk_vec2 max_size = {0, 0};  // both positive: shrink the text to fit
  struct nk_vec2 scaled_max_size = {0, 0};
  f32 drawn_font_size = 50.0f;
  std::string text;
  std::vector<u32> code_points;
  u8 dirty = 1;
  ui_widget glyphs;  // the glyph widgets of the current layout
  // Layouts made so far (each rebuilds the glyphs).
  i32 layouts = 0;
  // Where the current panel's origin was at the last draw (its position
  // less its scroll offsets): the glyphs are placed in window pixels, the
  // bounds are relative to the panel, as inside a scrolling group.
  struct nk_vec2 panel_offset = {0, 0};

  ui_label_widget();
  ~ui_label_widget() override;
  // The label's layout step: the update steps, then a relayout when dirty.
  void update() override;
  void draw(nk_context* ctx) override;
  virtual void set_text(const std::string& t);
  void set_label_text(const std::string& t) { set_text(t); }
  void set_font(const std::string& name);
  void set_font_scale(f32 size);
  static ui_label_widget* create(const std::string& t);

 protected:
  // Runs the layout itself (never through a subclass's `update`).
  void layout();
  // Takes the current panel's origin for the glyphs; a moved origin makes
  // the label dirty. Every draw of a label class runs it before its layout.
  void follow_panel(nk_context* ctx);
};
