/*
 * Builds framed panels by looking up a style's row of sprite ids and offsets and handing the parts
 * to the nine-slice box. The footer and full windows chain several such boxes through their parent
 * pointers, each lower box hanging from the bottom edge of the one above. Composites retain these
 * boxes without making them children, so they update and draw them themselves, a parent's bounds
 * ahead of the box placed against them, and release them in their destructors. A composite's own
 * size is computed once, at creation.
 */
#include "ui/widgets/frame_box.h"

#include <algorithm>

namespace {

// Stands for a missing part: part() turns the negative id into a null picture without looking it
// up.
constexpr frame_sprite none = {-1, 0, 0};

// Rows in frame_style order.
const frame_style_sprites styles[frame_style_count] = {
    // Window.
    {-1,
     {27, -30, -14},
     {37, 14, -14},
     {29, 30, 14},
     {39, -14, 14},
     {40, 82, -14},
     {41, 14, 18},
     {42, 18, 14},
     {43, -14, 67}},
    // Window with an open bottom.
    {-1, {27, -30, -14}, {37, 14, -14}, none, none, {40, 82, -14}, {41, 14, 18}, none, {43, -14, 67}},
    // Header.
    {35,
     {27, -30, -14},
     {37, 14, -14},
     {33, 14, 23},
     {34, -14, 23},
     {40, 82, -14},
     {41, 14, 18},
     {42, 18, 14},
     {43, -14, 67}},
    // Middle.
    {-1, none, none, none, none, none, {41, 14, 0}, none, {43, -14, 0}},
    // Footer.
    {35,
     {31, -14, -23},
     {32, 14, -23},
     {29, 30, 14},
     {39, -14, 14},
     {40, 18, -14},
     {41, 14, 18},
     {42, 18, 14},
     {43, -14, 18}},
    // Separator.
    {-1, {31, -14, -23}, {32, 14, -23}, none, none, {40, 18, -14}, none, none, none},
    // Selector.
    {-1, {58, -8, -8}, {60, 8, -8}, {61, 8, 8}, {59, -8, 8}, none, none, none, none},
};

box_part part(const frame_sprite& p) {
  if (p.id < 0) return {nullptr, 0, 0};
  return {ui_get_sprite(p.id), p.dx, p.dy};
}

ui_widget* plain_content(const struct nk_rect& r) {
  ui_widget* w = ui_widget::create();
  w->rect = r;
  return w;
}

// A box of the composites: built, retained by the composite, placed
// against `parent`.
ui_box_widget* composite_box(const struct nk_rect& r, frame_style style, ui_widget* parent) {
  auto* box = ui_new<ui_box_widget>();
  build_frame(box, plain_content(r), style);
  ui_retain(box);
  box->parent = parent;
  return box;
}

// Clears the parent first, since another holder may keep the box alive after the composite is
// gone. The field is nulled through the reference, so a second call does nothing.
void release_box(ui_box_widget*& box) {
  if (!box) return;
  box->parent = nullptr;
  ui_release_child(box);
  box = nullptr;
}

}  // namespace

const frame_style_sprites& frame_style_table(frame_style style) {
  // Styles out of range are clamped: -1 gives the window row and 7 the selector row. The table
  // must keep the order of the enum.
  const i32 i = std::clamp(static_cast<i32>(style), 0, frame_style_count - 1);
  return styles[i];
}

void build_frame(ui_box_widget* box, ui_widget* content, frame_style style) {
  const frame_style_sprites& s = frame_style_table(style);
  // Corners run clockwise from the top left, then edges clockwise from the top, in both the table
  // and the call. The middle style thus passes only a right and a left edge.
  box->build(content, s.fill >= 0 ? ui_get_sprite(s.fill) : nullptr, part(s.tl), part(s.tr), part(s.br),
             part(s.bl), part(s.te), part(s.re), part(s.be), part(s.le));
}

void add_frame_backdrop(ui_box_widget* box) {
  // The box must be built already, because the size is read from its centre layer.
  const struct nk_rect& fill = box->center_layer.rect;
  ui_rect_fill* backdrop = ui_rect_fill::create({0, 0, fill.w + 4, fill.h + 4});
  backdrop->color = {0, 0, 0, 150};
  ui_widget::add_child(&box->center_layer, backdrop, ui_child_retain);
}

// Selection box.

void ui_select_box_widget::init(const struct nk_rect& r, nk_color colour) {
  // One nonzero channel is enough for a fill, so {0, 0, 0, 150} gives a dark rectangle.
  if (colour.r || colour.g || colour.b || colour.a) {
    ui_rect_fill* f = ui_rect_fill::create(r);
    f->color = colour;
    fill_rect = f;
  } else {
    fill_rect = plain_content(r);
  }
  build_frame(this, fill_rect, frame_selector);
}

// Window box.

ui_window_box_widget* ui_window_box_widget::create(const struct nk_rect& r) {
  auto* box = ui_new<ui_window_box_widget>();
  build_frame(box, plain_content(r), frame_window);
  add_frame_backdrop(box);
  return box;
}

void ui_window_box_widget::refit() {
  const frame_style_sprites& s = frame_style_table(frame_window);
  set_frame(part(s.tl), part(s.tr), part(s.br), part(s.bl), part(s.te), part(s.re), part(s.be), part(s.le),
            1);
  // The backdrop is expected as the second child of the centre layer; a widget inserted before it
  // would be resized in its place.
  if (center_layer.children.size() >= 2) {
    ui_widget* backdrop = center_layer.children[1];
    backdrop->rect = {0, 0, center_layer.rect.w + 4, center_layer.rect.h + 4};
  }
}

// Footer window box.

ui_footer_window_box_widget::~ui_footer_window_box_widget() {
  // The footer box has the top box as its parent, so it is released first.
  release_box(footer_box);
  release_box(top_box);
}

ui_footer_window_box_widget* ui_footer_window_box_widget::create(const struct nk_rect& top,
                                                                 const struct nk_rect& footer) {
  auto* w = ui_new<ui_footer_window_box_widget>();
  w->top_box = composite_box(top, frame_window_open_bottom, w);
  w->top_box->anchor = w->top_box->pivot = {0, 0};
  add_frame_backdrop(w->top_box);
  ui_box_widget* f = w->footer_box = composite_box(footer, frame_footer, w->top_box);
  // The footer's top centre meets the top box's bottom centre; taking 10 off rect.y then pulls it
  // up over that edge.
  f->anchor = {0.5f, 1.0f};
  f->pivot = {0.5f, 0.0f};
  f->rect.x += 16;
  f->rect.y -= 10;
  // The footer's offsets count: x 16 and width 300 reach 316, so a top box 320 wide decides. With
  // y -10, height 60 and a top box 200 high, the height is 250.
  w->rect.w = std::max(f->rect.x + f->rect.w, w->top_box->rect.w);
  w->rect.h = f->rect.y + f->rect.h + w->top_box->rect.h;
  return w;
}

void ui_footer_window_box_widget::draw(nk_context* ctx) {
  if (!visible) return;
  // The top box is updated first because the footer is placed against its bounds.
  ui_widget::update_and_draw(top_box, ctx);
  ui_widget::update_and_draw(footer_box, ctx);
  draw_children(ctx);
}

// Full window box.

ui_full_window_box_widget::~ui_full_window_box_widget() {
  // Released from the end of the parent chain: the footer hangs from the middle box, and that from
  // the header.
  release_box(footer_box);
  release_box(middle_box);
  release_box(header_box);
}

ui_full_window_box_widget* ui_full_window_box_widget::create(const struct nk_rect& middle,
                                                             const struct nk_rect& header,
                                                             const struct nk_rect& footer) {
  auto* w = ui_new<ui_full_window_box_widget>();
  ui_box_widget* h = w->header_box = composite_box(header, frame_header, w);
  h->anchor = h->pivot = {0, 0};
  ui_box_widget* m = w->middle_box = composite_box(middle, frame_middle, h);
  m->anchor = {0.0f, 1.0f};
  m->pivot = {0, 0};
  m->rect.x += 16;
  m->rect.y -= 10;
  add_frame_backdrop(m);
  ui_box_widget* f = w->footer_box = composite_box(footer, frame_footer, m);
  f->anchor = {0.5f, 1.0f};
  f->pivot = {0.5f, 0.0f};
  f->rect.x += 8;
  f->rect.y -= 10;
  // The footer's x offset is counted twice: a middle box at 16, 300 wide, with a footer offset of
  // 8 gives 16 + 300 + 16 = 332, used unless the header is wider. Negative y offsets shorten the
  // total height by the overlap.
  w->rect.w = std::max(h->rect.w, m->rect.x + m->rect.w + 2 * f->rect.x);
  w->rect.h = h->rect.h + (m->rect.y + m->rect.h) + (f->rect.y + f->rect.h);
  return w;
}

void ui_full_window_box_widget::draw(nk_context* ctx) {
  if (!visible) return;
  // The middle box hangs from the header: the header's bounds first, then
  // the header drawn over the middle.
  header_box->update();
  ui_widget::update_and_draw(middle_box, ctx);
  ui_widget::update_and_draw(header_box, ctx);
  // Comes after the middle box, whose fresh bounds it is placed against.
  ui_widget::update_and_draw(footer_box, ctx);
  draw_children(ctx);
}

// Top separator window box.

ui_top_separator_window_box_widget::~ui_top_separator_window_box_widget() { release_box(separator_box); }

ui_top_separator_window_box_widget* ui_top_separator_window_box_widget::create(const struct nk_rect& r) {
  auto* w = ui_new<ui_top_separator_window_box_widget>();
  ui_box_widget* s = w->separator_box = composite_box(r, frame_separator, w);
  s->anchor = s->pivot = {0, 0};
  // Only the size is taken over; the separator's offset stays in its own rect.
  w->rect.w = s->rect.w;
  w->rect.h = s->rect.h;
  return w;
}

void ui_top_separator_window_box_widget::draw(nk_context* ctx) {
  if (!visible) return;
  ui_widget::update_and_draw(separator_box, ctx);
  draw_children(ctx);
}
