/*
 * Assembles text buttons, checkboxes and a selectable wrapper from backgrounds, labels and
 * pictures, each with a selection box. The draw methods set visibility and fonts from the current
 * state and then call the base button's draw, so a change of hover needs no call of its own. The
 * framed checkbox instead swaps its tick picture at the moment its state changes. The parts are
 * made by init or create, which must therefore run before the first draw.
 */
#include "ui/widgets/label_buttons.h"

#include <algorithm>

namespace {

constexpr nk_color no_fill = {0, 0, 0, 0};
constexpr nk_color white_fill = {255, 255, 255, 20};

bool hovered(const ui_btn_widget* b) { return (b->state & btn_state_hover) != 0; }

// Size after the widget's own scale, which is the room it takes up in its parent; the layout sums
// below need this and not the plain rect.
f32 scaled_w(const ui_widget* w) { return w->rect.w * w->scale; }
f32 scaled_h(const ui_widget* w) { return w->rect.h * w->scale; }

// A selection box over `r`, centred on its parent.
template <typename Box>
Box* selection_box(const struct nk_rect& r, nk_color colour, ui_widget* parent) {
  Box* box = ui_new<Box>();
  box->init(r, colour);
  box->anchor = box->pivot = {0.5f, 0.5f};
  ui_widget::add_child(parent, box, ui_child_retain);
  return box;
}

ui_image_widget* tick_image(sprite_id id, ui_widget* parent) {
  ui_image_widget* img = ui_image_widget::create(ui_get_sprite(id));
  // Holds the tick at the parent's left edge, centred in height, so whatever stands beside it has
  // to start at the tick's scaled width plus a gap.
  img->anchor = img->pivot = {0.0f, 0.5f};
  ui_widget::add_child(parent, img, ui_child_retain);
  return img;
}

}  // namespace

// ---- Label button ----

ui_label_btn_widget* ui_label_btn_widget::create(const struct nk_rect& rect, const std::string& text,
                                                 const struct nk_rect& fit) {
  auto* b = ui_new<ui_label_btn_widget>();
  b->init(rect, text, fit);
  return b;
}

void ui_label_btn_widget::init(const struct nk_rect& r, const std::string& text, const struct nk_rect& fit) {
  label = ui_label_widget::create(text);
  // Only the size of fit is used, and a zero width or height turns the shrinking off.
  label->max_size = {fit.w, fit.h};
  label->anchor = label->pivot = {0.5f, 0.5f};
  label->set_font(normal_font);
  set_background(label);
  // Written after set_background, so that the caller's rect is the one that stands, and before the
  // selection box, which is built from it.
  rect = r;
  ui_widget::reset_position(this);
  select_box = selection_box<ui_select_box_widget>(rect, no_fill, this);
}

void ui_label_btn_widget::draw(nk_context* ctx) {
  if (!visible) return;
  const bool on = hovered(this);
  select_box->visible = on ? 1 : 0;
  // set_font returns early on an unchanged name, so calling it every draw causes a new layout only
  // when the hover state changes.
  label->set_font(on ? hovered_font : normal_font);
  ui_btn_widget::draw(ctx);
}

ui_select_label_btn_widget* ui_select_label_btn_widget::create(const struct nk_rect& rect,
                                                               const std::string& text,
                                                               const struct nk_rect& fit) {
  auto* b = ui_new<ui_select_label_btn_widget>();
  b->init(rect, text, fit);
  return b;
}

void ui_select_label_btn_widget::draw(nk_context* ctx) {
  if (!visible) return;
  const bool on = hovered(this);
  select_box->visible = on ? 1 : 0;
  // A selected button keeps the hovered font when the focus is elsewhere, while the box above
  // shows only on hover.
  label->set_font(on || selected ? hovered_font : normal_font);
  ui_btn_widget::draw(ctx);
}

// ---- Checkboxes with the tick on the left ----

void ui_checkbox_left_widget::init(ui_widget* c) {
  content = c;
  ui_widget::reset_position(c);
  checked_image = ui_image_widget::create(ui_get_sprite(sprite_check_checked));
  unchecked_image = ui_image_widget::create(ui_get_sprite(sprite_check_unchecked));
  ui_widget* bg = ui_widget::create();
  // A picture 40 wide and content 200 wide give 250 with the gap of 10; the content then starts at
  // x 50.
  bg->rect.w = scaled_w(c) + 10 + scaled_w(checked_image);
  bg->rect.h = std::max(scaled_h(c), scaled_h(checked_image));
  set_background(bg);
  c->anchor = c->pivot = {0.0f, 0.5f};
  c->rect.x = scaled_w(checked_image) + 10;
  ui_widget::add_child(bg, c, ui_child_retain);
  // Both pictures take the same place, and draw shows one of them at a time.
  for (ui_image_widget* img : {checked_image, unchecked_image}) {
    img->anchor = img->pivot = {0.0f, 0.5f};
    ui_widget::add_child(bg, img, ui_child_retain);
  }
  select_box = selection_box<ui_select_box_widget>(rect, no_fill, this);
}

void ui_checkbox_left_widget::draw(nk_context* ctx) {
  if (!visible) return;
  // The state is read on every draw, so setting checked is enough to change the picture.
  checked_image->visible = checked ? 1 : 0;
  unchecked_image->visible = checked ? 0 : 1;
  select_box->visible = hovered(this) ? 1 : 0;
  ui_btn_widget::draw(ctx);
}

ui_label_checkbox_left_widget* ui_label_checkbox_left_widget::create(const std::string& text,
                                                                     const struct nk_rect& r) {
  auto* b = ui_new<ui_label_checkbox_left_widget>();
  b->label = ui_label_widget::create(text);
  b->label->max_size = {r.w, r.h};
  // init takes the background's size from the content's rect, so the label needs its rect before
  // that call.
  b->label->rect = r;
  b->init(b->label);
  return b;
}

// ---- Framed checkbox ----

ui_checkbox_widget* make_checkbox(const std::string& text, bool checked, const struct nk_rect& rect) {
  auto* b = ui_new<ui_checkbox_widget>();
  // Set before init, which picks the first tick picture from it.
  b->checked = checked ? 1 : 0;
  b->init(rect, text);
  return b;
}

void ui_checkbox_widget::init(const struct nk_rect& r, const std::string& text) {
  ui_widget* bg = ui_widget::create();
  bg->rect = r;
  set_background(bg);
  selector = selection_box<ui_select_box_white_widget>(rect, white_fill, bg);
  selector->color_flags = 0;
  tick = tick_image(checked ? sprite_check_checked : sprite_check_unchecked, bg);
  // The label stands 10 right of the tick: it fits the rest of the rect,
  // so a long text shrinks inside the button and its focus mark.
  label = ui_label_widget::create(text);
  // In a rect 300 wide with a tick 40 wide, the text gets 300 - 40 - 10 = 250.
  label->max_size = {r.w - scaled_w(tick) - 10, r.h};
  label->anchor = label->pivot = {0.0f, 0.5f};
  label->rect.x = scaled_w(tick) + 10;
  ui_widget::add_child(bg, label, ui_child_retain);
  // The picture is chosen before the flag flips, so the test reads the old state. The toggle lives
  // in on_click itself: assigning another handler replaces it, and that handler would have to
  // change the state and the picture.
  on_click = [this] {
    tick->set_image(ui_get_sprite(checked ? sprite_check_unchecked : sprite_check_checked));
    checked = checked ? 0 : 1;
  };
}

// Sets the state without running on_click. The picture is touched only on a real change, so the
// flag has to be tested before it is set.
void ui_checkbox_widget::check() {
  if (!checked) tick->set_image(ui_get_sprite(sprite_check_checked));
  checked = 1;
}

void ui_checkbox_widget::uncheck() {
  if (checked) tick->set_image(ui_get_sprite(sprite_check_unchecked));
  checked = 0;
}

// ---- Select widget ----

ui_select_widget* ui_select_widget::create(ui_widget* c) {
  auto* b = ui_new<ui_select_widget>();
  b->content = c;
  c->anchor = c->pivot = {0.5f, 0.5f};
  // Content of 100 by 40 at scale 1.5 gives a button, and a selection box, of 150 by 60.
  b->rect.w = scaled_w(c);
  b->rect.h = scaled_h(c);
  // The content is the background only: as a child too it would be drawn,
  // and a button inside it clicked, twice a frame.
  b->select_box = selection_box<ui_select_box_widget>(b->rect, no_fill, b);
  // Starts hidden; draw shows it once the button is hovered.
  b->select_box->visible = 0;
  b->set_background(c);
  return b;
}

void ui_select_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (hovered(this)) select_box->visible = 1;
  ui_btn_widget::draw(ctx);
}
