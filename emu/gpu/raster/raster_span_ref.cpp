// The reference span table, and darken, which has only the one form.
#include "emu/gpu/raster/raster_span_ref.h"

// Instantiates the literal per-pixel template for each drawable kind and mode, and implements
// darken as a scalar loop beside it.
const span_fn span_fn_table_ref[span_kinds][blend_modes] = {
    {},
    KLVR_SPAN_ROW(span_ref, 1),
    KLVR_SPAN_ROW(span_ref, 2),
    {},
    KLVR_SPAN_ROW(span_ref, 4),
    KLVR_SPAN_ROW(span_ref, 5),
    KLVR_SPAN_ROW(span_ref, 6),
    {},
};

void darken_span(const raster_span& s, i32 skip, i32 count) {
  using namespace span_ref_rules;
  u16* d = span_row(s, skip);
  for (i32 i = 0; i < count; ++i) {
    u16 t = s.texels[i];
    if (t == 0) continue;
    u16 b = d[i];
    // Texel channel 31 gives black; 0 still dims slightly, as (31 * 31) >> 5 = 30. Bit 15 ends up
    // clear.
    d[i] = pack((ch(b, 0) * (31 - ch(t, 0))) >> 5, (ch(b, 5) * (31 - ch(t, 5))) >> 5,
                (ch(b, 10) * (31 - ch(t, 10))) >> 5);
  }
}
