#pragma once
// Where glyph quads go, and the default sink: widgets of this layer's own
// that draw the glyphs at absolute pixel positions.
#include "gui/nk.h"
#include "klvr/types.h"

struct ui_widget;

// `texture` is an index in the active texture set; rectangles are x0, y0,
// x1, y1 in absolute pixels (source: texels of the page image); corners
// are four x, y pairs. add_clip makes the widget that clips the glyphs
// after it (its clip replaces the enclosing one) and returns it. The
// default makes widgets of this layer's own, added with
// `text_retain_children` as the retain flag.
struct glyph_sink {
  void (*add_image)(ui_widget* parent, u32 texture, const f32 src[4], const f32 dst[4], nk_color colour);
  void (*add_quad)(ui_widget* parent, u32 texture, const f32 src[4], const f32 corners[8], nk_color colour);
  ui_widget* (*add_clip)(ui_widget* parent, const f32 rect[4]);
};
extern const glyph_sink text_default_glyph_sink;
// The retain flag of the default sink's widgets: 1 they stay in the tree,
// 0 throwaway children drawn once.
extern u8 text_retain_children;
