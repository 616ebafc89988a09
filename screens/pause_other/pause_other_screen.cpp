/*
 * Builds and runs a one-panel pause screen with resume, settings and quit buttons. The enter event
 * makes pause_other_enter build the widgets and return a window that carries the frame and close
 * callbacks. Those callbacks share two file-wide objects: g_pause for the widgets, g_menu for
 * focus, glyphs and actions. Each frame publishes the actions, updates the controller mode, fits
 * the layout to the window and then picks the matching resume pictures. Entering and closing both
 * clear the shared state, which also gives back the counts held on those pictures.
 */
#include "screens/pause_other/pause_other_screen.h"

#include "screens/ui_text.h"
#include "shell/achievements/achievements.h"
#include "shell/saves/snapshot.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_scale.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/menu_button.h"

namespace {

// Resume normal and hovered, then the back arrow normal and hovered.
constexpr sprite_id k_resume_sprites[4] = {sprite_resume_btn_out, sprite_resume_btn_over,
                                           sprite_back_arrow_out, sprite_back_arrow_over};
// How much higher the back arrow sits than the resume picture.
constexpr f32 k_arrow_raise = 25.0f;

struct pause_state {
  ui_window_widget* window = nullptr;
  ui_layout_space_widget* space = nullptr;
  ui_layer_widget* panel = nullptr;
  ui_image_widget* background = nullptr;
  ui_image_widget* bottom = nullptr;
  ui_image_btn_widget* resume = nullptr;
  // Each holds one count of this screen's own while the screen lives.
  ui_image_widget* images[4] = {};
  ui_main_btn_widget* settings = nullptr;
  ui_main_btn_widget* quit = nullptr;
};

pause_state g_pause;
menu_screen_state g_menu;

// Taking each pointer by reference lets the loop null it, so a second call releases nothing twice.
void release_images() {
  for (ui_image_widget*& image : g_pause.images) {
    if (image) ui_release(image);
    image = nullptr;
  }
}

void clear_state() {
  // Must precede the reset below, which would otherwise lose the pointers while their counts are
  // still held.
  release_images();
  g_pause = {};
  g_menu.focus.clear();
  g_menu.glyphs.clear();
}

// The resume button shows the back arrow, raised, in controller mode and the
// resume picture otherwise; the previous pair leaves the button first.
void show_resume_images(bool pad) {
  ui_image_btn_widget* resume = g_pause.resume;
  if (!resume) return;
  // Remembered here because the button's own fields are emptied before the children are removed.
  ui_widget* normal = resume->normal_image;
  ui_widget* hover = resume->hover_image;
  resume->normal_image = resume->hover_image = nullptr;
  ui_widget::remove_child(resume, normal);
  // One picture may serve both states, and it must then be removed only once.
  if (hover != normal) ui_widget::remove_child(resume, hover);
  const i32 first = pad ? 2 : 0;
  // This runs every frame, so in an unchanged mode the pair just removed goes straight back in. It
  // survives the gap through the counts in g_pause.images. Controller mode takes images 2 and 3,
  // otherwise 0 and 1.
  resume->set_images(g_pause.images[first], g_pause.images[first + 1]);
  resume->rect.y = pad ? -k_arrow_raise : 0.0f;
}

}  // namespace

void pause_other_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = pause_other_enter();
}

ui_window_widget* pause_other_enter() {
  // Releases whatever an earlier visit may have left before new pointers overwrite it.
  clear_state();
  g_menu.reset();

  ui_window_widget* window = make_menu_window("Pause Screen", ui_screen_pause_other, pause_other_frame,
                                              &g_pause.window, pause_other_close);
  ui_layout_space_widget* space = add_menu_space(window);
  ui_layer_widget* panel = add_menu_layer(space, 0);
  ui_image_widget* background = add_menu_background(panel, sprite_bg_game_screen);

  ui_widget_vertical_container* column = ui_widget_vertical_container::create(20, 0.5f, 0.0f);
  column->anchor = column->pivot = {0.5f, 0.5f};
  ui_main_btn_widget* settings = make_main_btn(ui_text(txt_settings), {0, 0, 383, 94});
  ui_main_btn_widget* quit = make_main_btn(ui_text(txt_quit_game), {0, 0, 383, 94});
  column->add(settings);
  column->add(quit);
  ui_widget::add_child(panel, column, ui_child_retain);

  ui_image_widget* bottom = ui_image_widget::create(ui_get_sprite(sprite_bg_game_screen_bottom));
  bottom->anchor = bottom->pivot = {0.5f, 1.0f};
  bottom->tiling = 2;
  ui_widget::add_child(panel, bottom, ui_child_retain);

  for (i32 k = 0; k < 4; ++k) {
    g_pause.images[k] = ui_image_widget::create(ui_get_sprite(k_resume_sprites[k]));
    // Only two of the four are children of the button at a time, so the other two need this count
    // to stay alive.
    ui_retain(g_pause.images[k]);
  }
  // Starts with the resume pair whatever the input mode; the first frame corrects it.
  ui_image_btn_widget* resume = make_image_btn(g_pause.images[0], g_pause.images[1]);
  resume->anchor = resume->pivot = {0.5f, 1.0f};
  panel->add_item(resume);
  add_pad_btn_glyph(glyph_sprite_b, resume, glyph_left, g_menu.glyphs, 0, 0);

  resume->on_click = [] {
    ui_pop_screen();
    menu_sound(menu_sound_cancel);
  };
  settings->on_click = [] {
    ui_push_screen(ui_screen_settings);
    menu_sound(menu_sound_confirm);
  };
  quit->on_click = [] {
    // The held snapshot and the achievements are on file before the main
    // menu opens, so that its Continue resumes this game.
    write_snapshot();
    save_achievements();
    ui_switch_screen(ui_screen_main_menu);
    menu_sound(menu_sound_confirm);
  };
  // Resume is left out of the focus column and is reached by pointer or by the back action set
  // below.
  link_focus_column({settings, quit});

  g_pause.window = window;
  g_pause.space = space;
  g_pause.panel = panel;
  g_pause.background = background;
  g_pause.bottom = bottom;
  g_pause.resume = resume;
  g_pause.settings = settings;
  g_pause.quit = quit;

  g_menu.focus.current_layer = panel;
  g_menu.focus.set(0, settings);
  bind_focus_actions(g_menu.actions, g_menu.focus);
  // Looks the button up when pressed, so g_pause.resume must be current. Going through the button
  // gives back the same result as a click, sound included.
  g_menu.actions[ui_action_back] = [] { menu_click(g_pause.resume); };
  return window;
}

void pause_other_frame() {
  // Set every frame, since another screen may install its own table in between.
  ui_set_actions(&g_menu.actions);
  mark_controller_mode(g_menu.focus, g_menu.glyphs);
  if (!g_pause.window) return;
  const bool pad = menu_joystick_mode();
  const f32 s = ui_scale(1.0f);
  menu_layout_frame(g_pause.window, g_pause.space, s);
  menu_cover_background(g_pause.background);
  if (ui_image_widget* bottom = g_pause.bottom) {
    const f32 w = bottom->image ? bottom->image->tex_w : 0;
    // The layout is already scaled by s, so s is divided out: a cover scale of 3 at s = 1.5 gives
    // 2, which shows as 3. A scale of zero or less falls back to 1.
    bottom->scale = s > 0 ? ui_cover_scale(w, 0, 1.0f) / s : 1.0f;
    bottom->visible = pad ? 1 : 0;
  }
  show_resume_images(pad);
}

void pause_other_close() {
  clear_state();
  // clear_state leaves g_menu.actions filled, and its back entry reads g_pause.resume, which is
  // now null. Withdrawing the table keeps that entry from running.
  ui_set_actions(nullptr);
}

pause_other_widgets pause_other_parts() {
  // The widget pointers are null once closed, while glyphs and focus still point at g_menu's
  // emptied lists.
  return {g_pause.resume, g_pause.settings, g_pause.quit, g_pause.bottom, &g_menu.glyphs, &g_menu.focus};
}
