// A menu-sized frame as the host builds one: a background screen window,
// two scrolling groups of 75 layout-space items each, ten glyph-sized
// images per item (1500) and 100 filled rectangles; then the conversion
// into the renderer's buffers and nk_clear.
#pragma once

#include <vector>

#include "gui/nk.h"
#include "tests/gui/gui_frame.h"

namespace gui_test {

struct MenuFrame {
  nk_image glyph = nk_subimage_id(7, 256, 256, nk_rect(16, 32, 12, 16));
  nk_color white = {255, 255, 255, 255};
  nk_color panel = {30, 40, 50, 200};
  std::vector<unsigned char> vblock = std::vector<unsigned char>(0x80000);
  std::vector<unsigned char> eblock = std::vector<unsigned char>(0x20000);
  nk_buffer cmds;
  nk_convert_config config = sdl_config();
  nk_flags last_convert = 0;
  int images = 0, rects = 0;

  explicit MenuFrame(const nk_allocator* a) { nk_buffer_init(&cmds, a, 4096); }
  ~MenuFrame() { nk_buffer_free(&cmds); }
  MenuFrame(const MenuFrame&) = delete;
  MenuFrame& operator=(const MenuFrame&) = delete;

  void group(nk_context* ctx, const char* name, float x) {
    nk_layout_set_min_row_height(ctx, 0);
    nk_layout_space_push(ctx, nk_rect(x, 10, 230, 300));
    if (nk_group_begin_titled(ctx, name, name, NK_WINDOW_BACKGROUND) != 1) return;
    nk_command_buffer* out = &ctx->current->buffer;
    // One row for all items (a widget count of 1 would begin a row per item).
    nk_layout_space_begin(ctx, NK_STATIC, 0, 75);
    for (int i = 0; i < 75; ++i) {
      nk_layout_set_min_row_height(ctx, 0);
      nk_layout_space_push(ctx, nk_rect((float)(i % 5) * 44.5f, (float)(i / 5) * 19.5f, 43, 18));
      struct nk_rect r;
      if (nk_widget(&r, ctx) == NK_WIDGET_INVALID) continue;
      if (i < 50) {
        nk_fill_rect(out, r, 0, panel);
        ++rects;
      }
      for (int k = 0; k < 10; ++k) {
        nk_draw_image(out, nk_rect(r.x + 0.5f + (float)k * 3.1f, r.y + 1, 12, 16), &glyph, white);
        ++images;
      }
    }
    nk_layout_space_end(ctx);
    nk_layout_row_begin(ctx, NK_STATIC, 15 * 19.5f, 1);
    nk_layout_row_push(ctx, 5 * 44.5f);
    nk_group_scrolled_end(ctx);
  }

  // begin ... end, convert, clear.
  void run(nk_context* ctx) {
    images = rects = 0;
    nk_begin_titled(ctx, "menu", "menu", nk_rect(0, 0, 480, 320),
                    NK_WINDOW_NO_SCROLLBAR | NK_WINDOW_BACKGROUND);
    nk_layout_space_begin(ctx, NK_STATIC, 0, 2);
    group(ctx, "left", 5);
    group(ctx, "right", 245);
    nk_layout_space_end(ctx);
    nk_end(ctx);
    nk_buffer v, e;
    nk_buffer_init_fixed(&v, vblock.data(), vblock.size());
    nk_buffer_init_fixed(&e, eblock.data(), eblock.size());
    nk_buffer_clear(&cmds);
    last_convert = nk_convert(ctx, &cmds, &v, &e, &config);
    nk_clear(ctx);
  }
};

}  // namespace gui_test
