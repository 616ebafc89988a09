// A context with one window begun this frame, and a conversion into the
// renderer's buffers, for tests and benchmarks of the drawing path.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "gui/nk.h"

namespace gui_test {

inline const nk_draw_vertex_layout_element kSdlLayout[] = {
    {NK_VERTEX_POSITION, NK_FORMAT_FLOAT, 0},
    {NK_VERTEX_TEXCOORD, NK_FORMAT_FLOAT, 8},
    {NK_VERTEX_COLOR, NK_FORMAT_R8G8B8A8, 16},
    NK_VERTEX_LAYOUT_END,
};

inline nk_convert_config sdl_config() {
  nk_convert_config c;
  memset(&c, 0, sizeof c);
  c.global_alpha = 1.0f;
  c.line_AA = NK_ANTI_ALIASING_ON;
  c.shape_AA = NK_ANTI_ALIASING_ON;
  c.circle_segment_count = 22;
  c.arc_segment_count = 22;
  c.curve_segment_count = 22;
  c.null.texture = nk_handle_id(99);
  c.null.uv = nk_vec2(0.5f, 0.5f);
  c.vertex_layout = kSdlLayout;
  c.vertex_size = sizeof(nk_sdl_vertex);
  c.vertex_alignment = 4;
  return c;
}

struct Frame {
  std::unique_ptr<nk_context> ctx{new nk_context()};
  nk_window win{};

  Frame() {
    nk_buffer_init_default(&ctx->memory);
    nk_style_default(ctx.get());
    nk_draw_list_init(&ctx->draw_list);
    ctx->seq = 1;
    win.seq = 1;
    win.buffer.base = &ctx->memory;
    win.buffer.use_clipping = NK_CLIPPING_ON;
    win.buffer.clip = nk_get_null_rect();
    win.buffer.begin = win.buffer.end = win.buffer.last = ctx->memory.allocated;
    ctx->begin = ctx->end = &win;
    ctx->count = 1;
  }
  ~Frame() { nk_buffer_free(&ctx->memory); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  nk_command_buffer* out() { return &win.buffer; }
};

struct Converted {
  nk_flags flags = 0;
  std::vector<nk_draw_command> cmds;
  std::vector<unsigned char> vertex_bytes;
  std::vector<nk_draw_index> indices;
  nk_uint vertex_count = 0, element_count = 0;

  nk_sdl_vertex vertex(size_t i) const {
    nk_sdl_vertex v;
    memcpy(&v, vertex_bytes.data() + i * sizeof v, sizeof v);
    return v;
  }
  size_t vertices() const { return vertex_bytes.size() / sizeof(nk_sdl_vertex); }
};

// Converts the frame into fixed vertex and element blocks of the given sizes
// (the renderer's sizes by default) and a draw-command buffer (fixed over
// cmd_bytes when not 0, else dynamic from a first block of cmd_first
// bytes), then clears the draw list.
inline Converted convert(Frame& f, const nk_convert_config& config, size_t vtx_bytes = 0x80000,
                         size_t elem_bytes = 0x20000, size_t cmd_bytes = 0, size_t cmd_first = 4096) {
  std::vector<unsigned char> vblock(vtx_bytes + 1), eblock(elem_bytes + 1), cblock(cmd_bytes + 1);
  nk_buffer cmds, vbuf, ebuf;
  if (cmd_bytes) {
    nk_buffer_init_fixed(&cmds, cblock.data(), cmd_bytes);
  } else {
    const nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
    nk_buffer_init(&cmds, &a, cmd_first);
  }
  nk_buffer_init_fixed(&vbuf, vblock.data(), vtx_bytes);
  nk_buffer_init_fixed(&ebuf, eblock.data(), elem_bytes);
  Converted r;
  r.flags = nk_convert(f.ctx.get(), &cmds, &vbuf, &ebuf, &config);
  for (const nk_draw_command* c = nk__draw_begin(f.ctx.get(), &cmds); c;
       c = nk__draw_next(c, &cmds, f.ctx.get()))
    r.cmds.push_back(*c);
  r.vertex_bytes.assign(vblock.data(), vblock.data() + vbuf.allocated);
  r.indices.resize(ebuf.allocated / sizeof(nk_draw_index));
  if (ebuf.allocated) memcpy(r.indices.data(), eblock.data(), ebuf.allocated);
  r.vertex_count = f.ctx->draw_list.vertex_count;
  r.element_count = f.ctx->draw_list.element_count;
  nk_draw_list_clear(&f.ctx->draw_list);
  nk_buffer_free(&cmds);
  return r;
}

}  // namespace gui_test
