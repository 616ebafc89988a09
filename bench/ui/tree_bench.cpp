// CPU time of one UI frame for a tree of 500 widgets: the widget walk
// (update and draw into the GUI library's command buffers) alone, and with
// the conversion into vertices and indices that the renderer uploads.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "ui/renderer.h"
#include "ui/screen_manager.h"

namespace {

// Draws its own rectangle before the base class draws the children, so children appear on top. The
// panel's at_x and at_y turn the widget's bounds into window coordinates.
struct fill_widget : ui_widget {
  void draw(nk_context* ctx) override {
    const nk_panel* p = ctx->current->layout;
    nk_fill_rect(&ctx->current->buffer, nk_rect(bounds.x + p->at_x, bounds.y + p->at_y, bounds.w, bounds.h),
                 0, effective_color);
    ui_widget::draw(ctx);
  }
};

struct space_widget : ui_widget {
  void draw(nk_context* ctx) override {
    // Widgets position themselves, so the layout space is static with no height of its own, and
    // INT_MAX sets no practical limit on how many go in. Begin and end must enclose the children's
    // drawing.
    nk_layout_space_begin(ctx, NK_STATIC, 0, INT_MAX);
    ui_widget::draw(ctx);
    nk_layout_space_end(ctx);
  }
};

// A window with a layout space of 50 rows, each a container of 9 filled
// rectangles: 1 + 1 + 50 + 450 = 502 widgets.
struct frame_fixture {
  nk_context ctx;
  ui_window_widget* window;
  // Allocated once at the renderer's own sizes, so converting writes into existing memory instead
  // of timing an allocation.
  void* vertices = std::malloc(ui_renderer_vertex_bytes);
  void* indices = std::malloc(ui_renderer_index_bytes);
  nk_buffer cmds;
  nk_convert_config config;
  // Byte offsets within one vertex: two position floats at 0, two texture floats at 8, four colour
  // bytes at 16. That makes 20 bytes, which vertex_size must match. It is static because config
  // keeps only a pointer to it.
  static inline const nk_draw_vertex_layout_element layout[] = {
      {NK_VERTEX_POSITION, NK_FORMAT_FLOAT, 0},
      {NK_VERTEX_TEXCOORD, NK_FORMAT_FLOAT, 8},
      {NK_VERTEX_COLOR, NK_FORMAT_R8G8B8A8, 16},
      NK_VERTEX_LAYOUT_END,
  };

  frame_fixture() {
    const nk_allocator alloc = {{nullptr}, nk_malloc, nk_mfree};
    nk_init(&ctx, &alloc, nullptr);
    nk_buffer_init(&cmds, &alloc, 4096);
    std::memset(&config, 0, sizeof config);
    config.global_alpha = 1.0f;
    config.line_AA = config.shape_AA = NK_ANTI_ALIASING_ON;
    config.circle_segment_count = config.arc_segment_count = config.curve_segment_count = 22;
    // Shapes without a picture are drawn with this texture and coordinate. The id only has to be a
    // value, as nothing here is sent to a GPU.
    config.null.texture.id = 1;
    config.null.uv = {0.5f, 0.5f};
    config.vertex_layout = layout;
    config.vertex_size = 20;
    config.vertex_alignment = 4;

    window = ui_window_widget::create("bench");
    ui_retain(window);
    window->inherit_scale = 0;
    window->rect = {0, 0, 1920, 1080};
    window->color = {0, 0, 0, 255};
    space_widget* space = ui_new<space_widget>();
    space->rect = window->rect;
    space->color_flags = 0;
    ui_widget::add_child(window, space, ui_child_retain);
    for (int row = 0; row < 50; ++row) {
      ui_widget* line = ui_widget::create();
      // Rows are 20 apart and 18 high, so the last spans 980 to 998 and stays inside the 1080
      // window. Likewise the ninth rectangle ends at 1780 of 1900.
      line->rect = {10, static_cast<f32>(20 * row), 1900, 18};
      ui_widget::add_child(space, line, ui_child_retain);
      for (int i = 0; i < 9; ++i) {
        fill_widget* f = ui_new<fill_widget>();
        f->rect = {static_cast<f32>(200 * i), 0, 180, 18};
        f->anchor = {0, 0.5f};
        f->pivot = {0, 0.5f};
        // The largest values are 49 * 5 = 245 and 8 * 28 = 224, so neither cast wraps.
        f->color = {static_cast<nk_byte>(row * 5), static_cast<nk_byte>(i * 28), 200, 255};
        ui_widget::add_child(line, f, ui_child_retain);
      }
    }
    ui_drain_autorelease_pool();
  }
  ~frame_fixture() {
    ui_release(window);
    nk_buffer_free(&cmds);
    nk_free(&ctx);
    std::free(vertices);
    std::free(indices);
  }
  void walk() { ui_widget::update_and_draw(window, &ctx); }
  // Must run between walk() and nk_clear, since it reads the commands that walk() recorded.
  // Setting up both fixed buffers anew makes each conversion write from their start.
  void convert() {
    nk_buffer vbuf, ebuf;
    nk_buffer_init_fixed(&vbuf, vertices, ui_renderer_vertex_bytes);
    nk_buffer_init_fixed(&ebuf, indices, ui_renderer_index_bytes);
    benchmark::DoNotOptimize(nk_convert(&ctx, &cmds, &vbuf, &ebuf, &config));
  }
};

void BM_tree500_update_and_draw(benchmark::State& state) {
  frame_fixture f;
  for (auto _ : state) {
    f.walk();
    // Part of the timed loop: without it the context would not be reset for the next walk.
    nk_clear(&f.ctx);
  }
}

void BM_tree500_update_draw_convert(benchmark::State& state) {
  frame_fixture f;
  for (auto _ : state) {
    f.walk();
    f.convert();
    nk_clear(&f.ctx);
  }
}

BENCHMARK(BM_tree500_update_and_draw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tree500_update_draw_convert)->Unit(benchmark::kMicrosecond);

}  // namespace
