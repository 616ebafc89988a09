#pragma once
// Two labels of the menus: a long text wrapped into a stack of line
// labels no wider than the label's `max_size` width (each line
// `max_size` height high), and a spell's command string whose charge
// marker, outside Japanese, is dropped and turns the character before it
// red.
#include <string>
#include <vector>

#include "ui/widgets/label.h"

struct ui_label_wrap_widget : ui_label_widget {
  std::string raw_text;
  f32 line_scale = 1.0f;
  std::vector<std::string> lines;
  std::vector<ui_label_widget*> line_labels;  // also retained children

  void update() override;
  void draw(nk_context* ctx) override;
  // Stores the raw text only; the lines change at the next layout.
  void set_text(const std::string& t) override;
  virtual void set_wrap_text(const std::string& t);
  // Wraps the raw text into line labels, replacing those of an earlier
  // layout. Nothing changes without text services or when the font
  // measures zero height.
  void layout();
  static ui_label_wrap_widget* create(const std::string& t);
};

// The charge marker of a command string (UTF-8, six bytes).
inline constexpr char spell_charge_marker[] = "\xE3\x81\x9F\xE3\x82\x81";

struct ui_spell_label_widget : ui_label_widget {
  i32 marker_index = -1;  // character drawn in red, -1 none

  void draw(nk_context* ctx) override;
  void set_text(const std::string& t) override;
  static ui_spell_label_widget* create(const std::string& t);
};
