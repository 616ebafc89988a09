/*
 * Builds framed text buttons from two tables of sprite ids, one for the menu frame and one for the
 * confirm frame. The make functions allocate a button and call its init, which hands the matching
 * table to a shared builder; that builder makes the frame the button's background and hangs a
 * selection box and a label on it. From then on each draw copies the hover state into the
 * selection box's visibility before the button itself is drawn. Selector and label are null until
 * init has run.
 */
#include "ui/widgets/menu_button.h"

namespace {

const frame_style_sprites main_frame = {
    main_btn_fill_sprite, {36, -14, -14}, {37, 14, -14}, {38, 14, 14},  {39, -14, 14},
    {40, 18, -14},        {41, 14, 18},   {42, 18, 14},  {43, -14, 18},
};
const frame_style_sprites valid_frame = {
    valid_btn_fill_sprite, {45, -12, -12}, {46, 12, -12}, {47, 12, 12},  {48, -12, 12},
    {49, 18, -12},         {50, 10, 16},   {51, 18, 12},  {52, -10, 16},
};

// The tables hold ids, so the texture is looked up each time a button is built, not when the
// tables are initialised.
box_part part(const frame_sprite& p) { return {ui_get_sprite(p.id), p.dx, p.dy}; }

// The build both kinds share; returns through the two out fields.
void init_framed_button(ui_btn_widget* btn, const frame_style_sprites& f, const struct nk_rect& rect,
                        const std::string& text, ui_texture* fill, ui_select_box_white_widget** selector,
                        ui_label_widget** label) {
  ui_widget* content = ui_widget::create();
  content->rect = rect;
  ui_box_widget* frame = ui_box_widget::create(content, fill, part(f.tl), part(f.tr), part(f.br), part(f.bl),
                                               part(f.te), part(f.re), part(f.be), part(f.le));
  // The button takes the frame's rectangle, which the build puts at the
  // origin; callers place the button afterwards.
  btn->set_background(frame);

  // The box takes its size from the button's rectangle, so this has to come after set_background.
  auto* sel = ui_new<ui_select_box_white_widget>();
  sel->init(btn->rect, {255, 255, 255, 20});
  sel->color_flags = 0;  // not the button's enabled or disabled colour
  sel->anchor = sel->pivot = {0.5f, 0.5f};
  ui_widget::add_child(frame, sel, ui_child_retain);
  *selector = sel;

  ui_label_widget* l = ui_label_widget::create(text);
  // The label may fill the whole button rectangle but not grow past it; equal anchor and pivot of
  // 0.5 keep it centred at whatever size it ends up.
  l->max_size = {rect.w, rect.h};
  l->anchor = l->pivot = {0.5f, 0.5f};
  ui_widget::add_child(frame, l, ui_child_retain);
  *label = l;
}

}  // namespace

const frame_style_sprites& main_btn_frame() { return main_frame; }
const frame_style_sprites& valid_btn_frame() { return valid_frame; }

void ui_main_btn_flex_widget::init(const struct nk_rect& rect, const std::string& text, ui_texture* fill) {
  init_framed_button(this, main_frame, rect, text, fill, &selector, &label);
}

void ui_main_btn_flex_widget::draw(nk_context* ctx) {
  if (!visible) return;
  // Set before the base draw so that the box follows the hover state in the same frame.
  if (selector) selector->visible = (state & btn_state_hover) ? 1 : 0;
  ui_btn_widget::draw(ctx);
}

void ui_valid_btn_flex_widget::init(const struct nk_rect& rect, const std::string& text, ui_texture* fill) {
  init_framed_button(this, valid_frame, rect, text, fill, &selector, &label);
}

void ui_valid_btn_flex_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (selector) selector->visible = (state & btn_state_hover) ? 1 : 0;
  ui_btn_widget::draw(ctx);
}

ui_main_btn_widget* make_main_btn(const std::string& text, const struct nk_rect& rect) {
  auto* b = ui_new<ui_main_btn_widget>();
  b->init(rect, text, ui_get_sprite(main_btn_fill_sprite));
  return b;
}

ui_main_btn_red_selector_widget* make_main_btn_red_selector(const std::string& text,
                                                            const struct nk_rect& rect) {
  auto* b = ui_new<ui_main_btn_red_selector_widget>();
  b->init(rect, text, ui_get_sprite(main_btn_fill_sprite));
  // Needs init to have run, since it creates the selector. Only the alpha of the fill is changed
  // here, from the builder's 20 to 60.
  b->selector->color = {255, 0, 0, 255};
  b->selector->fill_rect->color.a = 60;
  return b;
}

ui_main_btn_thin_widget* make_main_btn_thin(const std::string& text) {
  auto* b = ui_new<ui_main_btn_thin_widget>();
  b->init({0, 0, 383, 56}, text, ui_get_sprite(main_btn_fill_sprite));
  return b;
}

ui_valid_btn_widget* make_valid_btn(const std::string& text, f32 x, f32 y, f32 w, f32 h) {
  auto* b = ui_new<ui_valid_btn_widget>();
  b->init({x, y, w, h}, text, ui_get_sprite(valid_btn_fill_sprite));
  return b;
}
