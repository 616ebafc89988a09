// CPU time of one UI frame of a 169-slot item list (the pause menu's
// longest list) in the main scroll group, with the fixture fonts and
// sprites over a GL function table that draws nothing: idle, and while the
// list scrolls every frame. The allocations counter is the heap allocations per frame
// (operator new and the GUI library's allocator).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "klvr/base_dir.h"
#include "text/fonts.h"
#include "ui/fake_gl.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/texture.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/game_services.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/slot_buttons.h"

namespace {

// Goes to malloc directly, not through operator new, so a GUI allocation is counted once. The old
// block is ignored: the GUI library copies its contents and frees it itself.
void* counted_malloc(nk_handle, void*, nk_size size) {
  count_allocation();
  return std::malloc(size);
}
void counted_free(nk_handle, void* p) { std::free(p); }

struct bench_entry {
  std::string name;
  u8 icon;
  u8 count;
};

void read_entry(const model_entry* e, ui_entry_fields* out) {
  // The widgets carry entries as model_entry pointers; here they point to bench_entry objects, so
  // this cast must match the one made where the slots are created.
  const auto* b = reinterpret_cast<const bench_entry*>(e);
  *out = {b->name, b->icon, 0, b->count};
}

constexpr i32 slot_count = 169;

struct slot_list {
  nk_context ctx;
  fake_gl::scope gl;
  std::vector<bench_entry> entries;
  ui_window_widget* window = nullptr;
  ui_main_scroll_group_widget* group = nullptr;
  f32 content_h = 0;

  slot_list() {
    const nk_allocator alloc = {{nullptr}, counted_malloc, counted_free};
    nk_init(&ctx, &alloc, nullptr);
    set_base_dir(KLVR_FIXTURE_DATA "/");
    load_fonts();
    ui_game_services g{};
    g.read_entry = read_entry;
    ui_set_game_services(&g);
    // All entries are in place before a slot takes the address of one. Adding more later could
    // move the vector's storage and leave the slots with dangling pointers. Icons run from 0 to
    // 168, which fits a u8, and every tenth entry has a count of 0.
    for (i32 i = 0; i < slot_count; ++i)
      entries.push_back({"Item number " + std::to_string(i), static_cast<u8>(i), static_cast<u8>(i % 10)});

    window = ui_window_widget::create("slot_list");
    ui_retain(window);
    window->inherit_scale = 0;
    window->rect = {0, 0, 1280, 720};
    ui_layout_space_widget* space = ui_layout_space_widget::create();
    space->rect = window->rect;
    space->color_flags = 0;
    ui_widget::add_child(window, space, ui_child_retain);
    ui_col_container_widget* column = ui_col_container_widget::create({10, 10, 10, 10, 8}, 1);
    for (const bench_entry& e : entries)
      column->add(ui_item_slot_btn_widget::create(reinterpret_cast<const model_entry*>(&e), true), {}, 9);
    // Read after the last add, when the column's height covers all slots; run() derives the scroll
    // range from it.
    content_h = column->rect.h;
    group = ui_main_scroll_group_widget::create("slots", column);
    group->rect = {100, 40, 440, 640};
    ui_widget::add_child(space, group, ui_child_retain);
    ui_drain_autorelease_pool();
    ui_btn_widget::set_input_context(&ctx);
  }
  // Widgets go first, while the services, fonts and sprites they may use still exist, and the GUI
  // context goes last. The gl member is destroyed only after this body, so the texture cache is
  // cleared with the fake GL table still in place.
  ~slot_list() {
    ui_btn_widget::set_input_context(nullptr);
    ui_release(window);
    ui_drain_autorelease_pool();
    ui_set_game_services(nullptr);
    free_fonts();
    ui_sprites_reset();
    texture_cache_clear();
    nk_free(&ctx);
  }
  void frame() {
    // An empty input pass: the frame sees no new mouse or key events.
    nk_input_begin(&ctx);
    nk_input_end(&ctx);
    ui_widget::update_and_draw(window, &ctx);
    ui_drain_autorelease_pool();
    // Drops this frame's draw commands, so the next frame starts from empty buffers; it must
    // follow the drawing.
    nk_clear(&ctx);
  }
};

void run(benchmark::State& state, bool scrolling) {
  slot_list list;
  for (int i = 0; i < 3; ++i) list.frame();  // layouts and GUI memory settle
  const u32 range = static_cast<u32>(list.content_h) - 600;
  u32 offset = 0;
  // Read after the settling frames, so building the list and first-time growth stay out of the
  // per-frame figure.
  const long before = allocations_so_far();
  for (auto _ : state) {
    if (scrolling) {
      // Moves 37 further each frame and wraps below range: with a range of 1000, 990 is followed
      // by 27. The offset thus differs from one frame to the next.
      offset = (offset + 37) % range;
      list.group->scroll_request[0] = 0;
      list.group->scroll_request[1] = offset;
    }
    list.frame();
  }
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations_so_far() - before),
                                                     benchmark::Counter::kAvgIterations);
}

void BM_slot_list169_idle(benchmark::State& state) { run(state, false); }
void BM_slot_list169_scrolling(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_slot_list169_idle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_slot_list169_scrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
