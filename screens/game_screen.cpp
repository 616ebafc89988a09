#include "screens/game_screen.h"

#include <climits>
#include <cstring>

#include "emu/gpu/vram.h"
#include "emu/services/play_hooks.h"
#include "klvr/string_format.h"
#include "overlays/overlays.h"
#include "screens/game_picture.h"
#include "shell/hud/hud.h"
#include "shell/paths.h"
#include "shell/player.h"
#include "shell/viewport.h"
#include "ui/gl.h"
#include "ui/image.h"
#include "ui/screen_manager.h"
#include "ui/ui_scale.h"

namespace {

ui_texture g_texture{};
std::vector<game_screen_image> g_images;

void add_image(const ui_texture& tex, const i32 rect[4]) {
  g_images.push_back({tex, static_cast<f32>(rect[0]), static_cast<f32>(rect[1]),
                      static_cast<f32>(rect[2] - rect[0]), static_cast<f32>(rect[3] - rect[1])});
}

void game_screen_load() {
  const std::string path = string_format("%s%sassets/%s", get_base_dir(), "", "ui/game/mask_sheet.bmp");
  set_mask_sheet(load_image(path.c_str(), 1));
  hud_set_mask_query(mask_sheet_hit);
  if (ui_texture_id(g_texture) == 0) {
    GLuint name = 0;
    ui_gl().glGenTextures(1, &name);
    ui_texture_set_id(g_texture, name);
  }
}

void game_screen_unload() {
  hud_set_mask_query(nullptr);
  set_mask_sheet(nullptr);
  ui_delete_texture(g_texture);
}

// Fills the picture buffer for a w x h display: black while frames are
// skipped, else the converted display image. False when it cannot grow.
bool fill_picture(i32 w, i32 h) {
  const u64 bytes = static_cast<u64>(w) * static_cast<u64>(h) * 2;
  u8* pixels = game_frame_grow(bytes);
  if (!pixels) return false;
  if (consume_skip_frame(false))
    std::memset(pixels, 0, bytes);
  else
    convert_display(render_target(0), render_target_stride, w, h, reinterpret_cast<u16*>(pixels));
  return true;
}

// Where a rectangle in window pixels goes in the current window's command
// buffer: moved by the panel's layout cursor and scroll.
struct nk_rect panel_rect(nk_context* ctx, const struct nk_rect& b) {
  const nk_panel* p = ctx->current->layout;
  const f32 sx = p->offset_x ? static_cast<f32>(*p->offset_x) : 0.0f;
  const f32 sy = p->offset_y ? static_cast<f32>(*p->offset_y) : 0.0f;
  return nk_rect(b.x + p->at_x - sx, b.y + p->at_y - sy, b.w, b.h);
}

// The free-placement row the screen's content is drawn in.
struct game_layout_space : ui_widget {
  void draw(nk_context* ctx) override {
    nk_layout_space_begin(ctx, NK_STATIC, 0, INT_MAX);
    ui_widget::draw(ctx);
    nk_layout_space_end(ctx);
  }
};

// This frame's pictures, in order; a record without a texture is the grey
// placeholder box.
struct game_picture_layer : ui_widget {
  void draw(nk_context* ctx) override {
    if (!ctx || !ctx->current) return;
    nk_command_buffer* out = &ctx->current->buffer;
    for (const game_screen_image& im : g_images) {
      const struct nk_rect r = panel_rect(ctx, nk_rect(im.x, im.y, im.w, im.h));
      if (ui_texture_id(im.tex) == 0) {
        nk_fill_rect(out, r, 0, nk_rgba(0x40, 0x40, 0x40, 0xFF));
        continue;
      }
      nk_image img;
      static_assert(sizeof img == sizeof im.tex, "ui_texture is the image descriptor");
      std::memcpy(&img, &im.tex, sizeof img);
      nk_draw_image(out, r, &img, nk_rgba(255, 255, 255, 255));
    }
    ui_widget::draw(ctx);
  }
};

}  // namespace

const std::vector<game_screen_image>& game_screen_images() { return g_images; }
const ui_texture& game_frame_texture() { return g_texture; }

void game_screen_handler(i32 event) {
  switch (event) {
    case 0: game_screen_load(); break;
    case 1: g_images.clear(); break;
    case 4: game_screen_unload(); break;
    default: break;
  }
}

void game_screen_handler(screen_event* ev) {
  game_screen_handler(ev->type);
  if (ev->type == screen_event_enter) ev->window = game_screen_enter();
}

ui_window_widget* game_screen_enter() {
  ui_window_widget* w = ui_window_widget::create("game");
  w->screen_id = game_screen_id;
  w->color = {0, 0, 0, 255};
  // The content starts its colours afresh: the window's black would
  // multiply them to black.
  ui_widget* space = ui_new<game_layout_space>();
  space->color_flags = 0;
  ui_widget::add_child(w, space, ui_child_retain);
  ui_widget* pictures = ui_new<game_picture_layer>();
  ui_widget::add_child(space, pictures, ui_child_retain);
  w->on_frame = [w, space, pictures] {
    const i32* v = ui_get_viewport();
    w->rect = {static_cast<f32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2] - v[0]),
               static_cast<f32>(v[3] - v[1])};
    space->rect = w->rect;
    pictures->rect = w->rect;
    game_screen_frame();
  };
  w->on_close = game_screen_close;
  return w;
}

void game_screen_close() { g_images.clear(); }

void game_screen_frame() {
  g_images.clear();
  i32 w, h;
  game_display_size(w, h);
  const bool have_picture = w > 0 && h > 0 && fill_picture(w, h);

  const i32* g = get_game_rect();
  if (g[2] <= g[0] || g[3] <= g[1]) {
    i32 box[4];
    game_placeholder_box(get_window_rect(), box);
    ui_texture placeholder{};
    placeholder.region = {0.0f, 0.0f, 4.0f, 4.0f};
    add_image(placeholder, box);
    return;
  }
  if (!have_picture) return;

  const gl_functions& gl = ui_gl();
  const texture_params params = {
      w, h, texture_rgb565, GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
  // Rows of an odd width are 2 bytes short of a 4-byte boundary.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  ui_upload_texture(g_texture, game_frame_pixels().pixels, params);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  i32 s[4];
  game_picture_source(w, h, w == 256 && h == 240 ? get_touch_layout(true) : 0, s);
  ui_texture pic = g_texture;
  pic.tex_w = static_cast<f32>(w);
  pic.tex_h = static_cast<f32>(h);
  pic.region = {static_cast<f32>(s[0]), static_cast<f32>(s[1]), static_cast<f32>(s[2] - s[0]),
                static_cast<f32>(s[3] - s[1])};
  add_image(pic, g);
  draw_game_overlays(nullptr, s);
}
