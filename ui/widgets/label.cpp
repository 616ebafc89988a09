/*
 * Turns a text into glyph widgets through the installed text services, and repeats that work only
 * when the label is dirty. The setters and follow_panel mark it dirty, and layout does so itself
 * when the bounds or the colour changed. Both update and draw run layout; draw calls follow_panel
 * first, so that the glyphs are placed from the panel's current origin.
 */
#include "ui/widgets/label.h"
#include "ui/widgets/core.h"

namespace {

ui_text_services services{};
bool installed = false;

bool same_rect(const struct nk_rect& a, const struct nk_rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool same_colour(const nk_color& a, const nk_color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void ui_set_text_services(const ui_text_services* s) {
  installed = s != nullptr;
  services = s ? *s : ui_text_services{};
}

const ui_text_services* ui_text() { return installed ? &services : nullptr; }

ui_label_widget::ui_label_widget() {
  kind = ui_kind_label;
  glyphs.parent = this;
  const ui_text_services* t = ui_text();
  // Asked once, at construction: a label made before the services are installed keeps this
  // fallback name until set_font is called.
  font_name = t && t->default_font ? t->default_font() : "EnGothic";
}

ui_label_widget::~ui_label_widget() { glyphs.parent = nullptr; }

void ui_label_widget::set_text(const std::string& t) {
  // An equal text returns here, so callers may set it every frame without causing a new layout.
  if (t == text) return;
  text = t;
  code_points.clear();
  if (const ui_text_services* s = ui_text(); s && s->decode) s->decode(text.c_str(), code_points);
  dirty = 1;
}

void ui_label_widget::set_font(const std::string& name) {
  if (name == font_name) return;
  font_name = name;
  dirty = 1;
}

// Despite the name, the argument is a font size that replaces font_size, not a factor.
void ui_label_widget::set_font_scale(f32 size) {
  if (size == font_size) return;
  font_size = size;
  dirty = 1;
}

void ui_label_widget::update() { layout(); }

void ui_label_widget::layout() {
  if (!visible) return;
  const struct nk_rect old_bounds = bounds;
  const nk_color old_colour = effective_color;
  ui_widget::update();
  if (!same_rect(old_bounds, bounds) || !same_colour(old_colour, effective_color)) dirty = 1;
  if (!dirty) return;
  // Cleared before the text is tested, so a label whose text became empty loses its old glyphs.
  ui_widget::clear_children(&glyphs);
  const ui_text_services* s = ui_text();
  if (!code_points.empty() && s) {
    ++layouts;
    scaled_max_size = {max_size.x * inherited_scale, max_size.y * inherited_scale};
    s->font_select(font_name.c_str(), unit_mode);
    s->font_set_size(font_size * effective_scale);
    drawn_font_size = font_size;
    auto measure = [&](f32* w, f32* h) {
      s->measure(code_points, w, h);
      if (unit_mode == 2 && s->mm_to_px) {
        *w = s->mm_to_px(*w);
        *h = s->mm_to_px(*h);
      }
    };
    f32 w = 0, h = 0;
    measure(&w, &h);
    if (scaled_max_size.x > 0 && scaled_max_size.y > 0 && (w > scaled_max_size.x || h > scaled_max_size.y) &&
        w > 0 && h > 0) {
      // A text of 400 by 50 in a box of 200 by 100 gives ratios 0.5 and 2; the smaller wins, so
      // size 50 is drawn at 25. font_size stays as it was, so a later, shorter text can grow back.
      const f32 fx = scaled_max_size.x / w, fy = scaled_max_size.y / h;
      drawn_font_size = (fx < fy ? fx : fy) * font_size;
      s->font_set_size(drawn_font_size * effective_scale);
      measure(&w, &h);
    }
    if (effective_scale != 0) {
      // Measured sizes include the scale and rect does not: at scale 2, a width of 300 is stored
      // as 150.
      rect.w = w / effective_scale;
      rect.h = h / effective_scale;
    }
    // The rect has just changed size, so the bounds are worked out again before the glyphs are
    // placed from them.
    ui_widget::update();
    s->draw(&glyphs, code_points, effective_color, bounds.x + panel_offset.x,
            bounds.y + panel_offset.y - 0.125f * s->font_ascent());
  }
  dirty = 0;
}

void ui_label_widget::follow_panel(nk_context* ctx) {
  const struct nk_rect at = ui_panel_rect(ctx, {0, 0, 0, 0});
  if (at.x != panel_offset.x || at.y != panel_offset.y) {
    panel_offset = {at.x, at.y};
    dirty = 1;
  }
}

void ui_label_widget::draw(nk_context* ctx) {
  if (!visible) return;
  follow_panel(ctx);
  layout();
  ui_widget::update_and_draw(&glyphs, ctx);
  draw_children(ctx);
}

ui_label_widget* ui_label_widget::create(const std::string& t) {
  auto* l = ui_new<ui_label_widget>();
  l->set_text(t);
  return l;
}
