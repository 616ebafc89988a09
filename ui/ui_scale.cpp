/*
 * Converts reference-size lengths to the current viewport, which is asked from the installed
 * source on each call. ui_scale fits inside the viewport, ui_cover_scale fills it.
 */
#include "ui/ui_scale.h"

#include <algorithm>

namespace {

const i32* empty_viewport() {
  static const i32 rect[4] = {0, 0, 0, 0};
  return rect;
}

ui_viewport_source viewport_source = empty_viewport;

struct viewport_size {
  f32 w, h;
};

viewport_size viewport() {
  const i32* r = ui_get_viewport();
  // The rectangle holds edges, not a size: left, top, right, bottom.
  return {static_cast<f32>(r[2] - r[0]), static_cast<f32>(r[3] - r[1])};
}

}  // namespace

void ui_set_viewport_source(ui_viewport_source source) { viewport_source = source ? source : empty_viewport; }

const i32* ui_get_viewport() { return viewport_source(); }

f32 ui_scale(f32 v) {
  const viewport_size vp = viewport();
  return v * std::min(vp.w / ui_reference_w, vp.h / ui_reference_h);
}

// Takes the larger ratio so no gap remains: a 640x480 picture in a 1280x720 viewport has ratios 2
// and 1.5, and 2 makes it 1280x960.
f32 ui_cover_scale(f32 tw, f32 th, f32 v) {
  const viewport_size vp = viewport();
  const f32 reference = std::max(vp.w / ui_reference_w, vp.h / ui_reference_h);
  const f32 rw = tw > 0.0f ? vp.w / tw : 0.0f;
  f32 factor;
  if (th > 0.0f) {
    const f32 rh = vp.h / th;
    if (rw > 0.0f && rh > 0.0f)
      factor = std::max(rw, rh);
    else if (rh > 0.0f)
      factor = rh;
    else if (rw > 0.0f)
      factor = rw;
    else
      factor = reference;
  } else {
    factor = rw > 0.0f ? rw : reference;
  }
  return factor * v;
}
