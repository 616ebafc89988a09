#pragma once
// The nine-slice box: a content widget framed by a tiled centre, four
// edges that repeat along their length and four corners that may stick out
// of the content area. The box grows by what sticks out and shifts its
// inner layers so that the content keeps its place.
#include "ui/widgets/core.h"

// A frame picture and its offset from its anchor corner (unscaled); a null
// texture is left out of the size sums and draws nothing.
struct box_part {
  ui_texture* texture;
  f32 dx, dy;
};

struct ui_box_widget : ui_widget {
  // Drawn in this order, before the box's own children.
  ui_widget center_layer, content_layer, edge_layer, corner_layer, extra_layer;
  // Top, right, bottom, left edge; top-left, top-right, bottom-right,
  // bottom-left corner: the offsets of the last layout.
  struct nk_vec2 part_offsets[8] = {};

  ui_box_widget();
  void draw(nk_context* ctx) override;

  void build(ui_widget* content, ui_texture* centre, const box_part& tl, const box_part& tr,
             const box_part& br, const box_part& bl, const box_part& te, const box_part& re,
             const box_part& be, const box_part& le);
  // Lays the existing centre and edges out again for the current size of
  // `content_layer`; corners are not touched. Bit 0 of `flags`: recompute
  // the margins (else they are 0).
  void set_frame(const box_part& tl, const box_part& tr, const box_part& br, const box_part& bl,
                 const box_part& te, const box_part& re, const box_part& be, const box_part& le, u32 flags);

  static ui_box_widget* create(ui_widget* content, ui_texture* centre, const box_part& tl, const box_part& tr,
                               const box_part& br, const box_part& bl, const box_part& te, const box_part& re,
                               const box_part& be, const box_part& le);

 private:
  ui_widget* layers(i32 i);
  void store_offsets(const box_part* parts[8]);
  void place_edges(const box_part* parts[8], ui_image_widget* edges[4], f32 w, f32 h);
  void finish(const box_part* parts[8], bool margins, f32 w, f32 h);
};
