#pragma once
// One GUI context with one window, for tests that read the command stream a
// widget tree appends: `frame` begins the window, draws the tree inside a
// free-placement row as the screen window does, ends the window and copies
// the records out. `keep` holds a widget in a retained root for several
// frames.
#include <cstring>
#include <vector>

#include "gui/nk.h"
#include "ui/widget.h"

struct gui_frame {
  nk_context ctx{};
  struct record {
    u32 type;
    std::vector<unsigned char> bytes;  // the whole record
    template <typename T>
    const T& as() const {
      return *reinterpret_cast<const T*>(bytes.data());
    }
  };
  struct nk_rect window = {0, 0, 1024, 512};

  gui_frame() {
    const nk_allocator alloc = {{nullptr}, nk_malloc, nk_mfree};
    nk_init(&ctx, &alloc, nullptr);
    ctx.style.window.padding = {0, 0};
    ctx.style.window.spacing = {0, 0};
  }
  ~gui_frame() {
    ui_drain_autorelease_pool();
    nk_free(&ctx);
  }
  gui_frame(const gui_frame&) = delete;
  gui_frame& operator=(const gui_frame&) = delete;

  // Input for the next frame: pointer at (x, y), left button down or up.
  void input(f32 x, f32 y, bool down) {
    nk_input_begin(&ctx);
    nk_input_motion(&ctx, static_cast<int>(x), static_cast<int>(y));
    nk_input_button(&ctx, NK_BUTTON_LEFT, static_cast<int>(x), static_cast<int>(y), down ? 1 : 0);
    nk_input_end(&ctx);
  }

  std::vector<record> frame(ui_widget* root) {
    std::vector<record> out;
    // Only what the tree appends: not the window's own background, frame
    // and scissors.
    nk_size start = 0, stop = 0;
    if (nk_begin_titled(&ctx, "test", "test", window, NK_WINDOW_NO_SCROLLBAR)) {
      nk_layout_space_begin(&ctx, NK_STATIC, 0, 1);
      start = ctx.current->buffer.end;
      ui_widget::update_and_draw(root, &ctx);
      stop = ctx.current->buffer.end;
      nk_layout_space_end(&ctx);
    }
    nk_end(&ctx);
    const auto* base = static_cast<const unsigned char*>(ctx.memory.memory.ptr);
    for (const nk_command* c = nk__begin(&ctx); c; c = nk__next(&ctx, c)) {
      const auto* p = reinterpret_cast<const unsigned char*>(c);
      const auto at = static_cast<nk_size>(p - base);
      if (at < start || at >= stop) continue;
      record r{c->type, {}};
      r.bytes.assign(p, p + record_size(c));
      out.push_back(r);
    }
    nk_clear(&ctx);
    return out;
  }
  static std::vector<record> of_type(const std::vector<record>& all, u32 type) {
    std::vector<record> out;
    for (const record& r : all)
      if (r.type == type) out.push_back(r);
    return out;
  }

 private:
  static std::size_t record_size(const nk_command* c) {
    switch (c->type) {
      case NK_COMMAND_SCISSOR: return sizeof(nk_command_scissor);
      case NK_COMMAND_RECT: return sizeof(nk_command_rect);
      case NK_COMMAND_RECT_FILLED: return sizeof(nk_command_rect_filled);
      case NK_COMMAND_POLYGON: {
        const auto* poly = reinterpret_cast<const nk_command_polygon*>(c);
        const std::size_t n = poly->point_count ? poly->point_count : 1;
        return sizeof(nk_command_polygon) + (n - 1) * sizeof(nk_vec2i);
      }
      case NK_COMMAND_POLYGON_FILLED: {
        const auto* poly = reinterpret_cast<const nk_command_polygon_filled*>(c);
        const std::size_t n = poly->point_count ? poly->point_count : 1;
        return sizeof(nk_command_polygon_filled) + (n - 1) * sizeof(nk_vec2i);
      }
      case NK_COMMAND_IMAGE: return sizeof(nk_command_image);
      case NK_COMMAND_QUAD: return sizeof(nk_command_quad);
      default: return sizeof(nk_command);
    }
  }
};

// A retained root holding `child` (retained), to draw for several frames;
// the test releases it.
inline ui_widget* keep(ui_widget* child) {
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  ui_widget::add_child(root, child, ui_child_retain);
  return root;
}
