/*
 * Wraps long text into a column of child line labels, and reduces a command string to code points
 * with one glyph picked out in red. For the wrapped label, storing text and building lines are
 * separate steps: the setters fill raw_text, and layout() must run afterwards to turn it into
 * children that draw() then aligns and draws. The spell label does its text work in set_text(),
 * leaving code_points and marker_index for later drawing.
 */
#include "ui/widgets/wrap_label.h"

#include <cstdio>
#include <cstring>

#include "klvr/language.h"
#include "klvr/log.h"
#include "ui/ui_host.h"
#include "ui/widgets/game_services.h"

namespace {

bool same_rect(const struct nk_rect& a, const struct nk_rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Byte length of the UTF-8 character starting with `lead`, cut to what
// is left of the text.
std::size_t char_length(unsigned char lead, std::size_t left) {
  // Stray continuation bytes and leads from 0xF8 up count as one byte. A lead of 0xE3 gives 3, or
  // 2 if only two bytes are left, so a truncated character never reads past the end.
  std::size_t n = 1;
  if (lead >= 0xF0 && lead < 0xF8)
    n = 4;
  else if (lead >= 0xE0)
    n = lead < 0xF0 ? 3 : 1;
  else if (lead >= 0xC0)
    n = 2;
  return n < left ? n : left;
}

}  // namespace

// ---- Wrapped label ----

ui_label_wrap_widget* ui_label_wrap_widget::create(const std::string& t) {
  auto* w = ui_new<ui_label_wrap_widget>();
  w->set_wrap_text(t);
  return w;
}

void ui_label_wrap_widget::set_text(const std::string& t) { raw_text = t; }

void ui_label_wrap_widget::set_wrap_text(const std::string& t) { set_text(t); }

void ui_label_wrap_widget::layout() {
  const ui_text_services* s = ui_text();
  if (!s || !s->font_select || !s->font_set_size || !s->measure || !s->wrap) return;
  scaled_max_size = {max_size.x * inherited_scale, max_size.y * inherited_scale};
  s->font_select(font_name.c_str(), unit_mode);
  s->font_set_size(font_size * effective_scale);
  f32 w = 0, h = 0;
  s->measure({}, &w, &h);
  if (unit_mode == 2 && s->mm_to_px) h = s->mm_to_px(h);
  if (scaled_max_size.y > 0) {
    if (!(h > 0)) {
      log_warning_once("font \"%s\" has no line height; \"%.24s\" is not wrapped", font_name.c_str(),
                  raw_text.c_str());
      return;
    }
    // Measuring at the plain size comes first because the ratio corrects that size: a wanted
    // height of 30 against a measured 20 gives 1.5. The wrap below then measures with the
    // corrected font.
    line_scale = scaled_max_size.y / h;
    s->font_set_size(line_scale * font_size * effective_scale);
  }
  lines.clear();
  // Detach the old labels while line_labels still lists them; clearing it first would leave them
  // as children beside the new ones.
  for (ui_label_widget* l : line_labels) ui_widget::remove_child(this, l);
  line_labels.clear();
  s->wrap(raw_text.c_str(), lines, scaled_max_size.x);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A plain label with the label defaults: the wrap's font and unit
    // mode only measure the lines.
    ui_label_widget* l = ui_label_widget::create(lines[i]);
    l->anchor = l->pivot = {0.5f, 0.0f};
    l->max_size = max_size;
    // Lines stack at unscaled steps: with a max_size height of 20, the third line starts at 40 and
    // three lines make the label 60 high.
    l->rect.y = max_size.y * static_cast<f32>(i);
    line_labels.push_back(l);
    ui_widget::add_child(this, l, ui_child_retain);
  }
  rect.w = max_size.x;
  rect.h = max_size.y * static_cast<f32>(lines.size());
}

void ui_label_wrap_widget::update() {
  // Bounds are copied before the base update so that a change made by it can be detected; either
  // that or a dirty flag discards the glyphs.
  const struct nk_rect old_bounds = bounds;
  ui_widget::update();
  if (!same_rect(old_bounds, bounds) || dirty) {
    ui_widget::clear_children(&glyphs);
    dirty = 0;
  }
}

void ui_label_wrap_widget::draw(nk_context* ctx) {
  if (!visible) return;
  for (ui_label_widget* l : line_labels) {
    // Replaces the top-centre alignment given by layout(), so later changes to this label's anchor
    // and pivot reach existing lines.
    l->anchor = anchor;
    l->pivot = pivot;
  }
  draw_children(ctx);
}

// ---- Spell label ----

ui_spell_label_widget* ui_spell_label_widget::create(const std::string& t) {
  auto* l = ui_new<ui_spell_label_widget>();
  l->set_text(t);
  return l;
}

void ui_spell_label_widget::set_text(const std::string& t) {
  std::string copy = t;
  const std::size_t at = copy.find(spell_charge_marker);
  const bool mark = at != std::string::npos && ui_get_host().get_language() != language_japanese;
  if (mark) copy.erase(at, sizeof spell_charge_marker - 1);
  // The comparison uses the unstripped string, which is also what text stores; only code_points is
  // built without the marker.
  if (t == text) return;
  text = t;
  code_points.clear();
  const ui_text_services* s = ui_text();
  i32 before = -1, before_that = -1;  // characters that end at the marker, and the one before it
  bool before_one_byte = false;
  i32 index = 0;
  std::size_t i = 0;
  std::vector<u32> one;
  while (i < copy.size()) {
    const std::size_t n = char_length(static_cast<unsigned char>(copy[i]), copy.size() - i);
    if (s && s->decode) {
      s->decode(copy.substr(i, n).c_str(), one);
      code_points.insert(code_points.end(), one.begin(), one.end());
    }
    // The marker is already erased, so the character ending at its old offset is the one that
    // preceded it. A marker at offset 0 matches nothing and before stays -1.
    if (mark && i + n == at) {
      before = index;
      before_one_byte = n == 1;
      before_that = index - 1;
    }
    i += n;
    ++index;
  }
  // After a one-byte character the index moves back one: "AB" plus the marker gives 0, while a
  // lone "A" has nothing earlier and also gives 0.
  if (mark && marker_index < 0 && before >= 0)
    marker_index = (before_one_byte && before_that >= 0) ? before_that : before;
  dirty = 1;
}

void ui_spell_label_widget::draw(nk_context* ctx) {
  if (!visible) return;
  follow_panel(ctx);
  update();
  // The glyphs drawn may be fewer than the characters (a character the
  // font lacks draws nothing).
  if (marker_index >= 0 && static_cast<std::size_t>(marker_index) < glyphs.children.size())
    glyphs.children[static_cast<std::size_t>(marker_index)]->color = {255, 0, 0, 255};
  ui_widget::update_and_draw(&glyphs, ctx);
  draw_children(ctx);
}
