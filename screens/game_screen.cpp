#include "screens/game_screen.h"

#include <cstring>

#include "emu/gpu/vram.h"
#include "emu/services/play_hooks.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/log.h"
#include "klvr/scoped_value.h"
#include "overlays/overlays.h"
#include "screens/game_picture.h"
#include "shell/hud/hud.h"
#include "shell/paths.h"
#include "shell/player.h"
#include "shell/viewport.h"
#include "text/text_layout.h"
#include "ui/gl.h"
#include "ui/hud_sprites.h"
#include "ui/image.h"
#include "ui/nav_input.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_scale.h"
#include "ui/widgets/core.h"

namespace {

ui_texture g_texture{};
std::vector<game_screen_image> g_images;

void add_image(const ui_texture& tex, const i32 rect[4]) {
  g_images.push_back({tex, static_cast<f32>(rect[0]), static_cast<f32>(rect[1]),
                      static_cast<f32>(rect[2] - rect[0]), static_cast<f32>(rect[3] - rect[1])});
}

void game_screen_load() {
  const std::string path = asset_path("ui/game/mask_sheet.bmp");
  image_data* mask = load_image(path.c_str(), 1);
  // Without the mask every point of a button's rectangle counts; a file
  // that is there but cannot be read is said so (a missing one is not).
  if (!mask && game_file_exists(path))
    log_warning("the touch mask \"%s\" is not a BMP picture that can be read; the touch controls answer in "
                "their whole rectangles",
                path.c_str());
  set_mask_sheet(mask);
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

// The screen's widgets: not retained here (the window tree owns them),
// cleared on close.
ui_window_widget* g_window = nullptr;
ui_layout_space_widget* g_space = nullptr;
ui_layer_widget* g_background_layer = nullptr;
ui_image_widget* g_background = nullptr;
ui_layer_widget* g_overlay_layer = nullptr;

// A throwaway image of `tex` over `rect` in the overlay layer.
void add_picture_widget(const ui_texture& tex, const i32 rect[4]) {
  if (!g_overlay_layer) return;
  // The widget owns a copy of the record: the frame's picture changes.
  ui_image_widget* img = ui_image_widget::create(new ui_texture(tex));
  img->owns_image = 1;
  img->color.a = 255;
  img->rect = {static_cast<f32>(rect[0]), static_cast<f32>(rect[1]), static_cast<f32>(rect[2] - rect[0]),
               static_cast<f32>(rect[3] - rect[1])};
  img->inherit_scale = 0;
  ui_widget::add_child(g_overlay_layer, img, 0);
}

void clear_widgets() {
  g_window = nullptr;
  g_space = nullptr;
  g_background_layer = nullptr;
  g_background = nullptr;
  g_overlay_layer = nullptr;
}

}  // namespace

const std::vector<game_screen_image>& game_screen_images() { return g_images; }
const ui_texture& game_frame_texture() { return g_texture; }

void game_screen_handler(i32 event) {
  switch (event) {
    case screen_event_load: game_screen_load(); break;
    case screen_event_enter: g_images.clear(); break;
    case screen_event_unload: game_screen_unload(); break;
    default: break;
  }
}

void game_screen_handler(screen_event* ev) {
  game_screen_handler(ev->type);
  if (ev->type == screen_event_enter) ev->window = game_screen_enter();
}

ui_window_widget* game_screen_enter() {
  clear_widgets();
  g_images.clear();
  ui_window_widget* w = ui_window_widget::create("Game Screen");
  w->screen_id = ui_screen_game;
  w->color = {0, 0, 0, 255};
  // The content starts its colours afresh: the window's black would
  // multiply them to black.
  g_space = ui_layout_space_widget::create();
  g_space->color_flags = 0;
  ui_widget::add_child(w, g_space, ui_child_retain);
  g_background_layer = ui_layer_widget::create(0);
  ui_widget::add_child(g_space, g_background_layer, ui_child_retain);
  g_background = ui_image_widget::create(ui_get_sprite(sprite_bg_game_screen));
  g_background->anchor = {0.5f, 0.5f};
  g_background->pivot = {0.5f, 0.5f};
  ui_widget::add_child(g_background_layer, g_background, ui_child_retain);
  g_overlay_layer = ui_layer_widget::create(1);
  ui_widget::add_child(g_space, g_overlay_layer, ui_child_retain);
  g_window = w;
  w->on_frame = [w] {
    const i32* v = ui_get_viewport();
    w->rect = {static_cast<f32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2] - v[0]),
               static_cast<f32>(v[3] - v[1])};
    if (g_space) {
      g_space->rect = w->rect;
      for (ui_widget* layer : g_space->children)
        if (layer->visible) layer->rect = w->rect;
    }
    if (g_background) {
      g_background->scale = ui_cover_scale(g_background->image->tex_w, g_background->image->tex_h, 1.0f);
      g_background->inherited_scale = 1.0f;
    }
    game_screen_frame();
  };
  w->on_close = game_screen_close;
  return w;
}

void game_screen_close() {
  g_images.clear();
  clear_widgets();
  ui_set_actions(nullptr);
}

ui_layer_widget* game_screen_overlay_layer() { return g_overlay_layer; }
ui_image_widget* game_screen_background() { return g_background; }

void game_screen_frame() {
  g_images.clear();
  i32 w, h;
  game_display_size(w, h);
  const bool have_picture = w > 0 && h > 0 && fill_picture(w, h);

  const i32* g = get_game_rect();
  if (g[2] <= g[0] || g[3] <= g[1]) {
    i32 box[4];
    game_placeholder_box(get_window_rect(), box);
    // A sprite of the table: a record, never null.
    ui_texture placeholder = *ui_get_sprite(sprite_bg_black);
    placeholder.region = {0.0f, 0.0f, 4.0f, 4.0f};
    add_image(placeholder, box);
    add_picture_widget(placeholder, box);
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
  add_picture_widget(pic, g);
  // The overlays' widgets (texts and dialog frames) are throwaway
  // children, drawn above the picture for this frame only.
  const klvr::scoped_value throwaway_text(text_retain_children, u8{0});
  const klvr::scoped_value throwaway_hud(hud_retain_children, u8{0});
  draw_game_overlays(g_overlay_layer, s);
}
