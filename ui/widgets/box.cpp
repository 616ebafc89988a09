/*
 * Frames a content widget with nine pictures spread over embedded layers that act as children of
 * the box without being in its `children` vector. `build` fills the layers once; both it and
 * `set_frame` then go through `place_edges`, which fits the edges between the corners, and
 * `finish`, which grows the box by what sticks out and shifts the layers back by the same amount.
 * Sizes are settled in those calls, so a later change of the content's size shows in the frame
 * after another `set_frame`. Each frame `draw` walks the layers against the bounds the box's own
 * update has just computed.
 */
#include "ui/widgets/box.h"

#include <algorithm>

namespace {

f32 region_w(const box_part& p) { return p.texture ? p.texture->region.w : 0.0f; }
f32 region_h(const box_part& p) { return p.texture ? p.texture->region.h : 0.0f; }

// Parts in the order of `part_offsets`.
enum { TE, RE, BE, LE, TL, TR, BR, BL };

// The layer takes its own count, so the picture outlives the drain that drops the creator's count.
ui_image_widget* frame_image(ui_widget* layer, ui_texture* tex) {
  // A part without a picture shows the empty sprite (no warning: boxes leave parts out on purpose).
  ui_image_widget* img = ui_image_widget::create(tex ? tex : ui_empty_sprite());
  ui_widget::add_child(layer, img, ui_child_retain);
  return img;
}

void set_anchor(ui_widget* w, f32 x, f32 y) {
  w->anchor = {x, y};
  w->pivot = {x, y};
}

}  // namespace

// The layers are members, not pool entries, and are never released by count: they die with the
// box, and their destructors release the pictures. The parent link is what lets them inherit the
// box's bounds, colour and scale.
ui_box_widget::ui_box_widget() {
  kind = ui_kind_box;
  for (i32 i = 0; i < 5; ++i) layers(i)->parent = this;
}

ui_widget* ui_box_widget::layers(i32 i) {
  ui_widget* all[5] = {&center_layer, &content_layer, &edge_layer, &corner_layer, &extra_layer};
  return all[i];
}

void ui_box_widget::store_offsets(const box_part* parts[8]) {
  for (i32 i = 0; i < 8; ++i) part_offsets[i] = {parts[i]->dx, parts[i]->dy};
}

// Each sum is how far a corner reaches into the content area, and an edge spans what is left plus
// 2 units of overlap at both ends. With w = 200 and 20-wide top corners at dx -5 and 5, both reach
// in 15, so the top edge is 200 - 15 - 15 + 4 = 174 wide. Its start is the part's own dx less 2,
// so that dx has to include the corner's reach: 15 here gives 13 to 187.
void ui_box_widget::place_edges(const box_part* p[8], ui_image_widget* edges[4], f32 w, f32 h) {
  const box_part &tl = *p[TL], &tr = *p[TR], &br = *p[BR], &bl = *p[BL];
  const f32 tl_r = tl.texture ? region_w(tl) + tl.dx : 0, tl_b = tl.texture ? region_h(tl) + tl.dy : 0;
  const f32 tr_r = tr.texture ? region_w(tr) - tr.dx : 0, tr_b = tr.texture ? region_h(tr) + tr.dy : 0;
  const f32 br_r = br.texture ? region_w(br) - br.dx : 0, br_b = br.texture ? region_h(br) - br.dy : 0;
  const f32 bl_r = bl.texture ? region_w(bl) + bl.dx : 0, bl_b = bl.texture ? region_h(bl) - bl.dy : 0;
  ui_image_widget *te = edges[0], *re = edges[1], *be = edges[2], *le = edges[3];
  set_anchor(te, 0, 0);
  // The thickness comes from the widget's image, not from the part, whose texture may be null.
  te->rect = {p[TE]->dx - 2, p[TE]->dy, w - tl_r - tr_r + 4, te->image->region.h};
  te->tiling = 2;
  // Anchor and pivot 1 put the picture's right side on the content's right edge, so dx counts from
  // there.
  set_anchor(re, 1, 0);
  re->rect = {p[RE]->dx, p[RE]->dy - 2, re->image->region.w, h - tr_b - br_b + 4};
  re->tiling = 1;
  set_anchor(be, 0, 1);
  be->rect = {p[BE]->dx - 2, p[BE]->dy, w - bl_r - br_r + 4, be->image->region.h};
  be->tiling = 2;
  set_anchor(le, 0, 0);
  le->rect = {p[LE]->dx, p[LE]->dy - 2, le->image->region.w, h - tl_b - bl_b + 4};
  le->tiling = 1;
}

// Left and top margins are 0 or negative, hence the subtractions. With a left corner at dx -5, a
// right one at 5 and w = 200, the layers move to x = 5 and the box becomes 200 + 5 + 5 = 210 wide.
void ui_box_widget::finish(const box_part* p[8], bool margins, f32 w, f32 h) {
  f32 l = 0, t = 0, r = 0, b = 0;
  if (margins) {
    l = std::min({0.0f, p[TL]->dx, p[BL]->dx, p[LE]->dx});
    t = std::min({0.0f, p[TL]->dy, p[TR]->dy, p[TE]->dy});
    r = std::max({0.0f, p[TR]->dx, p[BR]->dx, p[RE]->dx});
    b = std::max(p[BE]->dy, std::min(p[BR]->dy, std::max(0.0f, p[BL]->dy)));
  }
  // Layers keep the content's size, not the grown one, because the anchors of the pictures are
  // fractions of the layer.
  for (i32 i = 0; i < 5; ++i) {
    layers(i)->rect = {rect.x - l, rect.y - t, w, h};
    layers(i)->parent = this;
  }
  rect.w = w + r - l;
  rect.h = h + b - t;
}

// Call this once per box: it appends pictures without clearing the layers. Null content gives a
// frame around a 0 x 0 area.
void ui_box_widget::build(ui_widget* content, ui_texture* centre, const box_part& tl, const box_part& tr,
                          const box_part& br, const box_part& bl, const box_part& te, const box_part& re,
                          const box_part& be, const box_part& le) {
  // The array follows the enum, edges first, while the parameters start with the corners.
  const box_part* parts[8] = {&te, &re, &be, &le, &tl, &tr, &br, &bl};
  store_offsets(parts);
  f32 w = 0, h = 0;
  if (content) {
    content->rect.x = content->rect.y = 0;
    content->anchor = content->pivot = {0, 0};
    // The content's own scale is folded in here because the layers around it do not carry it.
    w = content->rect.w * content->scale;
    h = content->rect.h * content->scale;
    ui_widget::add_child(&content_layer, content, ui_child_retain);
  }
  rect = {0, 0, w, h};
  ui_image_widget* c = frame_image(&center_layer, centre);
  c->rect = {0, 0, w, h};
  c->tiling = 2;
  const struct {
    const box_part* part;
    f32 ax, ay;
  } corners[4] = {{&tl, 0, 0}, {&tr, 1, 0}, {&br, 1, 1}, {&bl, 0, 1}};
  // Using one point as anchor and pivot pins matching corners together: a 20-wide top-right
  // picture with dx 5 on a 200-wide layer spans 185 to 205.
  for (const auto& k : corners) {
    ui_image_widget* img = frame_image(&corner_layer, k.part->texture);
    set_anchor(img, k.ax, k.ay);
    img->rect.x = k.part->dx;
    img->rect.y = k.part->dy;
  }
  // Braced initialisers run left to right, so the layer's children end up top, right, bottom,
  // left, the order `set_frame` reads them in.
  ui_image_widget* edges[4] = {frame_image(&edge_layer, te.texture), frame_image(&edge_layer, re.texture),
                               frame_image(&edge_layer, be.texture), frame_image(&edge_layer, le.texture)};
  place_edges(parts, edges, w, h);
  finish(parts, true, w, h);
}

// The corner parts still matter here for edge lengths and margins. Textures passed in are used for
// measuring and do not replace the pictures already shown.
void ui_box_widget::set_frame(const box_part& tl, const box_part& tr, const box_part& br, const box_part& bl,
                              const box_part& te, const box_part& re, const box_part& be, const box_part& le,
                              u32 flags) {
  const box_part* parts[8] = {&te, &re, &be, &le, &tl, &tr, &br, &bl};
  store_offsets(parts);
  content_layer.rect.x = content_layer.rect.y = 0;
  content_layer.anchor = content_layer.pivot = {0, 0};
  const f32 w = content_layer.rect.w * content_layer.scale, h = content_layer.rect.h * content_layer.scale;
  rect = {0, 0, w, h};
  if (!center_layer.children.empty()) {
    ui_widget* c = center_layer.children[0];
    c->anchor = c->pivot = {0, 0};
    c->rect.w = w;
    c->rect.h = h;
    // The kind is checked before the cast, since `tiling` exists on image widgets and not on a
    // plain one.
    if (c->kind == ui_kind_image) static_cast<ui_image_widget*>(c)->tiling = 2;
  }
  // The first four children must still be the image widgets made by `build`; the cast does not
  // check their kind.
  if (edge_layer.children.size() >= 4) {
    ui_image_widget* edges[4];
    for (i32 i = 0; i < 4; ++i) edges[i] = static_cast<ui_image_widget*>(edge_layer.children[i]);
    place_edges(parts, edges, w, h);
  }
  finish(parts, flags & 1, w, h);
}

void ui_box_widget::draw(nk_context* ctx) {
  if (!visible) return;
  for (i32 i = 0; i < 5; ++i) ui_widget::update_and_draw(layers(i), ctx);
  draw_children(ctx);
}

ui_box_widget* ui_box_widget::create(ui_widget* content, ui_texture* centre, const box_part& tl,
                                     const box_part& tr, const box_part& br, const box_part& bl,
                                     const box_part& te, const box_part& re, const box_part& be,
                                     const box_part& le) {
  auto* b = ui_new<ui_box_widget>();
  b->build(content, centre, tl, tr, br, bl, te, re, be, le);
  return b;
}
