// The span table of the implementation in use, and the choice itself.
#include "emu/gpu/raster/raster_private.h"

namespace {

// Maps a span kind and blend mode to a drawing function, taken from the table that g_impl picks.
// Null means there is no rule for the pair, and raster_tile then draws nothing.
raster_impl g_impl = raster_impl::fast;

span_fn select_from(const span_fn (&table)[span_kinds][blend_modes], span_fn darken, u32 kind, u32 mode) {
  if (mode >= blend_modes) return nullptr;
  // Rows left empty in the tables, such as kind 3, give null here too.
  if (kind < span_kinds) return table[kind][mode];
  if (kind == 12 && mode == 3) return darken;
  return nullptr;
}

}  // namespace

span_fn select_span_fn(u32 kind, u32 mode) {
  if (g_impl == raster_impl::fast) return select_from(span_fn_table_fast, darken_span_fast, kind, mode);
  return select_from(span_fn_table_ref, darken_span, kind, mode);
}
span_fn select_span_fn_reference(u32 kind, u32 mode) {
  return select_from(span_fn_table_ref, darken_span, kind, mode);
}

void raster_select(raster_impl impl) { g_impl = impl; }
raster_impl raster_selected() { return g_impl; }
