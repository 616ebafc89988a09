/*
 * Turns a text_list_spec into a widget tree and records it in the caller's text_list_screen, so
 * screens share this code but not their state. text_list_build stacks the paragraphs from the top
 * down, frames them and binds the actions; what a click on Ok does is left to the caller to set
 * afterwards. The caller then runs text_list_frame for each frame and text_list_clear on closing.
 * The actions keep the address of the focus inside the screen object, so that object must not move
 * while they are in use.
 */
#include "screens/text_list_screen.h"

#include "screens/ui_text.h"
#include "ui/screen_manager.h"
#include "ui/ui_scale.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/wrap_label.h"

namespace {

// Used both as the space above, between and below the paragraphs and as their inset from the
// sides.
constexpr f32 k_gap = 40.0f / 3.0f;
constexpr f32 k_line_height = 40.0f;
constexpr f32 k_scroll_step = 0.05f;

}  // namespace

f32 paragraph_anchor_x(i32 style, f32 keep) {
  switch (style) {
    case 0: return 0.0f;
    case 1: return 0.5f;
    case 2: return 1.0f;
    default: return keep;
  }
}

// Anchors 0, 0.5 and 1 give 13.333, 0 and -13.333, so the inset points inwards from either edge.
f32 paragraph_x(f32 a) { return (2 * a - 1) * -k_gap; }

void text_list_build(text_list_screen& s, const text_list_spec& desc) {
  text_list_clear(s);
  ui_window_widget* window =
      make_menu_window(desc.window_name, desc.screen_id, desc.on_frame, &s.window, desc.on_close);
  ui_layout_space_widget* space = add_menu_space(window);
  ui_layer_widget* layer = add_menu_layer(space, 0);

  ui_layout_space_widget* content = ui_layout_space_widget::create();
  ui_main_scroll_group_widget* group = ui_main_scroll_group_widget::create(desc.group_name, content);
  group->layout.free_mode = space->free_mode;
  group->rect = {0, 0, 1400, 800};
  group->anchor = group->pivot = {0.5f, 0.5f};

  f32 y = k_gap;
  for (const menu_paragraph& p : *desc.paragraphs) {
    ui_label_wrap_widget* w = ui_label_wrap_widget::create(p.text);
    w->max_size = {group->rect.w - 50, k_line_height};
    // Laid out at once, because the wrapped height is needed below to place the next paragraph.
    w->layout();
    const f32 a = paragraph_anchor_x(p.style, w->anchor.x);
    // A style outside 0 to 2 leaves the label's own anchor and pivot alone; its x offset still
    // follows from that anchor.
    if (p.style >= 0 && p.style <= 2) w->anchor = w->pivot = {a, 0.0f};
    w->rect.x = paragraph_x(a);
    w->rect.y = y;
    ui_widget::add_child(content, w, ui_child_retain);
    // A first paragraph 80 high at scale 1 starts at 13.333, so the next one starts at 106.667.
    y += w->rect.h * w->scale + k_gap;
  }
  // y already includes the gap after the last paragraph; an empty list is one gap high.
  content->rect = {0, 0, group->rect.w, y};

  ui_footer_window_box_widget* box =
      ui_footer_window_box_widget::create({0, 0, 1400, 800}, {0, 0, 1400, 105});
  box->anchor = box->pivot = {0.5f, 0.5f};
  box->rect.y += 30;
  ui_widget::add_child(menu_box_content(box->top_box), group, ui_child_retain);
  ui_widget::add_child(layer, box, ui_child_retain);

  ui_label_widget* title = ui_label_widget::create(desc.title);
  title->anchor = {0.5f, 0.0f};
  title->pivot = {0.5f, 1.0f};
  title->color = {255, 255, 255, 255};
  title->max_size = {box->rect.w, 105};
  ui_widget::add_child(box, title, ui_child_retain);

  ui_valid_btn_widget* ok = make_valid_btn(ui_text(txt_ok), 0, 0, valid_btn_w, valid_btn_h);
  ok->anchor = ok->pivot = {0.5f, 0.5f};
  ok->label->set_font_scale(valid_btn_text_scale().scale);
  ui_widget::add_child(menu_box_content(box->footer_box), ok, ui_child_retain);

  s.window = window;
  s.space = space;
  s.layer = layer;
  s.group = group;
  s.content = content;
  s.ok = ok;
  s.focus.current_layer = layer;
  s.focus.set(0, ok);
  clear_actions(s.actions);
  // Captured as a pointer to the member, so the actions see the live focus and not a copy of it.
  screen_focus* focus = &s.focus;
  s.actions[ui_action_left] = [focus] { focus->move(ui_action_left); };
  s.actions[ui_action_right] = [focus] { focus->move(ui_action_right); };
  s.actions[ui_action_up_held] = [group] { group->scroll_by(true, k_scroll_step); };
  s.actions[ui_action_down_held] = [group] { group->scroll_by(false, k_scroll_step); };
  s.actions[ui_action_confirm] = [focus] { focus->confirm(); };
  // Copies the function as it is now; a confirm action assigned later would not change Back.
  s.actions[ui_action_back] = s.actions[ui_action_confirm];
}

void text_list_frame(text_list_screen& s) {
  ui_set_actions(&s.actions);
  mark_controller_mode(s.focus, {});
  if (!s.window) return;
  menu_layout_frame(s.window, s.space, ui_scale(1.0f));
  s.group->layout.rect = s.window->rect;
}

// Leaves s.actions as it is; text_list_build empties the table before binding it again.
void text_list_clear(text_list_screen& s) {
  s.window = nullptr;
  s.space = nullptr;
  s.layer = nullptr;
  s.group = nullptr;
  s.content = nullptr;
  s.ok = nullptr;
  s.focus.clear();
}
