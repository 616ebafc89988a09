// A context set up as the host does it (nk_init over an allocator that
// counts), a fake font with fixed advances, input helpers and a walk over
// the frame's records.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/nk.h"

namespace gui_test {

struct Counts {
  long allocs = 0, frees = 0;
  long fail_after = -1;  // allocations that succeed before every later one fails
};
inline void* counting_alloc(nk_handle h, void*, nk_size size) {
  Counts* c = static_cast<Counts*>(h.ptr);
  if (c->fail_after >= 0 && c->allocs >= c->fail_after) return nullptr;
  c->allocs++;
  return malloc(size);
}
inline void counting_free(nk_handle h, void* p) {
  if (p) static_cast<Counts*>(h.ptr)->frees++;
  free(p);
}
inline nk_allocator counting_allocator(Counts* c) {
  nk_allocator a;
  a.userdata = nk_handle_ptr(c);
  a.alloc = counting_alloc;
  a.free = counting_free;
  return a;
}

// Every byte is 10 units wide; the font is 10 units high.
inline float fake_width(nk_handle, float, const char*, int len) { return 10.0f * (float)len; }
inline const nk_user_font* fake_font() {
  static nk_user_font f = {{nullptr}, 10.0f, fake_width, nullptr, {nullptr}};
  return &f;
}

struct Gui {
  Counts counts;
  std::unique_ptr<nk_context> owner{new nk_context()};
  nk_context* ctx = owner.get();
  bool ok = false;

  explicit Gui(const nk_user_font* font = nullptr) {
    nk_allocator a = counting_allocator(&counts);
    ok = nk_init(ctx, &a, font) == 1;
  }
  ~Gui() { nk_free(ctx); }
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // One input phase: the pointer at (x, y) and the left button state.
  void input(int x, int y, int down) {
    nk_input_begin(ctx);
    nk_input_motion(ctx, x, y);
    nk_input_button(ctx, NK_BUTTON_LEFT, x, y, down);
    nk_input_end(ctx);
  }
  void wheel(int x, int y, float dy) {
    nk_input_begin(ctx);
    nk_input_motion(ctx, x, y);
    nk_input_scroll(ctx, nk_vec2(0, dy));
    nk_input_end(ctx);
  }
  nk_panel* panel() { return ctx->current ? ctx->current->layout : nullptr; }
};

inline int free_elements(const nk_context* ctx) {
  int n = 0;
  for (const nk_page_element* e = ctx->freelist; e; e = e->next) ++n;
  return n;
}

// The frame's records in walk order.
inline std::vector<const nk_command*> walk(nk_context* ctx) {
  std::vector<const nk_command*> out;
  for (const nk_command* c = nk__begin(ctx); c; c = nk__next(ctx, c)) {
    out.push_back(c);
    if (out.size() > 100000) break;
  }
  return out;
}

// Records of one type pushed to a command buffer, in memory order.
template <typename T>
std::vector<const T*> records(const nk_command_buffer* b, nk_command_type type) {
  std::vector<const T*> out;
  const char* base = static_cast<const char*>(b->base->memory.ptr);
  for (nk_size at = b->begin; at < b->end;) {
    const nk_command* c = reinterpret_cast<const nk_command*>(base + at);
    if (c->type == (nk_uint)type) out.push_back(reinterpret_cast<const T*>(c));
    if (c->next <= at) break;
    at = c->next;
  }
  return out;
}

inline std::string text_of(const nk_command_text* t) { return std::string(t->string, t->length); }

}  // namespace gui_test
