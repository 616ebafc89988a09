/*
 * Builds the framed slots that present saves, items, relics and familiars, and keeps their
 * highlight up to date. Every slot starts from one frame builder that yields a selection box and a
 * content area; a glow strip on the left of that area carries the picture, and its scaled width
 * decides where the texts begin. Record values are turned into labels at build time, so a slot
 * shows a later change only when it is filled again. Each draw first sets the selection box from
 * the selected flag and hover state, then runs the base button draw.
 */
#include "ui/widgets/slot_buttons.h"

#include <cctype>

#include "klvr/language.h"
#include "klvr/string_format.h"
#include "ui/ui_host.h"
#include "ui/widgets/box.h"
#include "ui/widgets/glyphs.h"

namespace {

// UI texts.
enum : u32 {
  // The familiar names are consecutive from text_first_familiar, so kind 5 reads text 101.
  text_experience = 49,
  text_gold = 51,
  text_time = 54,
  text_level = 95,
  text_first_familiar = 96,
  text_name = 117,
  text_place = 118,
};

constexpr i32 area_pictures = 16;
// The room count that makes 100.0% in the completion text.
constexpr f32 all_rooms = 942;

constexpr nk_color white_fill = {255, 255, 255, 20};

// Gives an empty string for a missing text, so callers can pass the result to a %s or a
// std::string without a null check.
const char* text(u32 id) {
  const char* t = ui_game().ui_text(id);
  return t ? t : "";
}

// Applies the widget's own scale only; the scale of its parents is not included.
f32 scaled_w(const ui_widget* w) { return w->rect.w * w->scale; }
f32 scaled_h(const ui_widget* w) { return w->rect.h * w->scale; }

// Using one point as both anchor and pivot aligns the same spot of child and parent: {0, 1} puts
// bottom-left on bottom-left. The child's rect.x and rect.y then act as an offset from there, so a
// negative y lifts it off the bottom edge.
void put(ui_widget* parent, ui_widget* child, struct nk_vec2 point) {
  child->anchor = child->pivot = point;
  ui_widget::add_child(parent, child, ui_child_retain);
}

ui_label_widget* label(ui_widget* parent, const std::string& t, struct nk_vec2 point, struct nk_vec2 max,
                       f32 x, f32 y) {
  ui_label_widget* l = ui_label_widget::create(t);
  l->max_size = max;
  l->rect.x = x;
  l->rect.y = y;
  put(parent, l, point);
  return l;
}

// Frame, selection box and content area over `r` for `btn`.
ui_slot_parts slot_frame(ui_btn_widget* btn, const struct nk_rect& r) {
  ui_slot_parts p;
  ui_widget* inner = ui_widget::create();
  inner->rect = r;
  const auto part = [](sprite_id id, f32 dx, f32 dy) { return box_part{ui_get_sprite(id), dx, dy}; };
  ui_box_widget* frame = ui_box_widget::create(
      inner, ui_get_sprite(sprite_main_btn_fill), part(36, -14, -14), part(37, 14, -14), part(38, 14, 14),
      part(39, -14, 14), part(40, 18, -14), part(41, 14, 18), part(42, 18, 14), part(43, -14, 18));
  // Must precede the selection box, which is sized from the button's rectangle.
  btn->set_background(frame);
  p.frame = frame;
  p.select_box = ui_new<ui_select_box_white_widget>();
  p.select_box->init(btn->rect, white_fill);
  put(frame, p.select_box, {0.5f, 0.5f});
  p.content = ui_widget::create();
  // Lies over the frame's centre layer, so children placed in it keep inside the border pieces.
  p.content->rect = {frame->center_layer.rect.x, frame->center_layer.rect.y, r.w, r.h};
  ui_widget::add_child(frame, p.content, ui_child_retain);
  return p;
}

// The glow strip at the content area's left edge, as high as the area.
ui_image_widget* slot_glow(ui_widget* content) {
  ui_image_widget* glow = ui_image_widget::create(ui_get_sprite(sprite_slot_btn_glow));
  // The check avoids a division by zero for a picture without height. A strip 90 high in an area
  // of 180 gets scale 2.
  if (glow->rect.h > 0) glow->scale = content->rect.h / glow->rect.h;
  put(content, glow, {0.0f, 0.5f});
  return glow;
}

// `picture` centred on the glow, `height` high.
void glow_picture(ui_image_widget* glow, ui_image_widget* picture, f32 height) {
  if (picture->rect.h > 0) picture->scale = height / picture->rect.h;
  put(glow, picture, {0.5f, 0.5f});
}

}  // namespace

// ---- Save texts ----

save_slot_texts save_slot_texts_of(const save_slot_header& h) {
  save_slot_texts t;
  std::string name = h.name;
  // The cast to unsigned char is required, because toupper is undefined for negative values other
  // than EOF. It works byte by byte, so it does not upper-case multi-byte characters.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  t.name = string_format("%s: %s", text(text_name), name);
  std::string place;
  // A negative place skips the lookup, and a failed lookup discards whatever it wrote; the line
  // then shows the word for the place with nothing after the colon.
  if (h.place < 0 || !ui_game().get_shell_text(h.place, place)) place.clear();
  t.place = string_format("%s: %s", text(text_place), place);
  t.level = string_format("%s: %d", text(text_level), h.level);
  t.gold = string_format("%s: %d", text(text_gold), h.gold);
  t.time = string_format("%s: %s", text(text_time), play_time_text(h.hours, h.minutes, h.seconds));
  // 471 rooms give 471000 / 942 / 10 = 50.0%. There is no upper limit, so a count above 942 reads
  // as more than 100%.
  const f32 percent = static_cast<f32>(h.rooms) * 1000.0f / all_rooms / 10.0f;
  t.completion = string_format("%.1f%%", static_cast<double>(percent));
  return t;
}

// ---- Highlight ----

void slot_highlight(ui_select_box_white_widget* box, bool selected, bool hovered) {
  if (!box) return;
  if (!(selected || hovered)) {
    box->visible = 0;
    return;
  }
  // Colour, alpha and flags are all written again on each call, because the box may have been left
  // in another state by the previous draw.
  box->visible = 1;
  const u8 gb = selected ? 0 : 255;
  box->color.r = 255;
  box->color.g = gb;
  box->color.b = gb;
  if (box->fill_rect) box->fill_rect->color.a = selected ? 60 : 20;
  // Without the inherit flags the fill keeps its own white, so a slot both selected and hovered
  // has a red box with a white fill; otherwise the fill follows the box's colour.
  box->content_layer.color_flags = hovered ? 0u : u32{ui_color_inherit_rgb | ui_color_inherit_alpha};
}

namespace {
bool is_hovered(const ui_btn_widget* b) { return (b->state & btn_state_hover) != 0; }
}  // namespace

// ---- Save slot ----

ui_save_slot_btn_widget* ui_save_slot_btn_widget::create(const save_slot_header* header) {
  auto* b = ui_new<ui_save_slot_btn_widget>();
  b->build(header);
  return b;
}

void ui_save_slot_btn_widget::build(const save_slot_header* header) {
  const ui_slot_parts parts = slot_frame(this, {0, 0, 765, 180});
  select_box = parts.select_box;
  // An empty slot keeps its frame and selection box, but name_label and place_label stay null.
  if (!header) return;
  const save_slot_header& h = *header;
  const save_slot_texts t = save_slot_texts_of(h);
  ui_widget* content = parts.content;
  ui_image_widget* glow = slot_glow(content);
  // A picture number outside the atlas's 16 areas shows none.
  if (h.area >= 0 && h.area < area_pictures)
    glow_picture(glow, make_animated_icon(sprite_first_area + h.area, area_pictures, 3, 10), 80);
  const f32 glow_w = scaled_w(glow), glow_h = scaled_h(glow);
  // With a glow 180 high, each of the two lines gets (90 - 10) / 2 = 40: the name starts at 5, the
  // place at 50, and both end by the middle at 90.
  const struct nk_vec2 name_max = {content->rect.w - glow_w - 10, (glow_h * 0.5f - 10) * 0.5f};
  name_label = label(content, t.name, {0, 0}, name_max, glow_w, 5);
  name_label->font_size = 75;
  place_label = label(content, t.place, {0, 0}, name_max, glow_w, name_label->rect.y + 5 + name_max.y);
  place_label->font_size = 75;
  // The lower half holds two rows measured up from the bottom. For a glow of 180 the row height is
  // 85 / 2.5 = 34; the lower row ends 5 above the edge and the upper one 41.5 above it, which
  // leaves 2.5 between them.
  const f32 h2 = (glow_h * 0.5f - 5) / 2.5f;
  const struct nk_vec2 small = {(content->rect.w - glow_w - 20) * 0.5f, h2};
  ui_label_widget* level = label(content, t.level, {0, 1}, small, glow_w, -h2 - 7.5f);
  label(content, t.gold, {0, 1}, small, glow_w, -5);
  // Second column, 5 past the first; the two columns together end 15 before the right edge of the
  // content area.
  const f32 right = level->rect.x + small.x + 5;
  label(content, t.time, {0, 1}, small, right, level->rect.y);
  label(content, t.completion, {0, 1}, small, right, -5);
}

void ui_save_slot_btn_widget::draw(nk_context* ctx) {
  if (!visible) return;
  slot_highlight(select_box, selected, is_hovered(this));
  ui_btn_widget::draw(ctx);
}

// ---- Item slot ----

ui_item_slot_btn_widget* ui_item_slot_btn_widget::create(const model_entry* e, bool show_count) {
  auto* b = ui_new<ui_item_slot_btn_widget>();
  b->init(e, show_count, 0, 0, 383, 94);
  return b;
}

void ui_item_slot_btn_widget::init(const model_entry* e, bool show_count, f32 x, f32 y, f32 w, f32 h) {
  // The content area has to be stored before set_item, which clears and refills it.
  const ui_slot_parts parts = slot_frame(this, {x, y, w, h});
  select_box = parts.select_box;
  content = parts.content;
  set_item(e, show_count);
}

void ui_item_slot_btn_widget::set_item(const model_entry* e, bool show_count) {
  entry = e;
  // The label is a child of the content area, so the pointer is dropped before the children are
  // cleared and cannot outlive it.
  name_label = nullptr;
  ui_widget::clear_children(content);
  ui_entry_fields f;
  ui_game().read_entry(e, &f);
  // For kinds other than 0, 1 and 2 the icon is already the sprite id; those three use it as an
  // index from the first sprite of their group.
  sprite_id picture = f.icon;
  bool count_shown = show_count;
  switch (f.kind) {
    case 0:
      picture = sprite_first_weapon + f.icon;
      // Icon 0 never shows a count here, even when the caller asks for one; the armour case also
      // excludes 26, 48 and 57.
      count_shown = show_count && f.icon != 0;
      break;
    case 1:
      picture = sprite_first_armour + f.icon;
      count_shown = show_count && f.icon != 0 && f.icon != 26 && f.icon != 48 && f.icon != 57;
      break;
    case 2: picture = sprite_first_relic + f.icon; break;
    default: break;
  }
  ui_image_widget* glow = slot_glow(content);
  glow_picture(glow, ui_image_widget::create(ui_get_sprite(picture)), 150);
  const f32 glow_w = scaled_w(glow), glow_h = scaled_h(glow);
  name_label = label(content, f.name, {0, 0.5f}, {content->rect.w - glow_w - 10, glow_h}, glow_w + 5, 0);
  if (count_shown && f.count != 0) {
    // Not placed with put, because anchor and pivot differ: the label's bottom-right corner is
    // pinned 10 left of the glow's right edge, so a longer count grows to the left over the
    // picture.
    ui_label_widget* count = ui_label_widget::create(string_format("x%d", int{f.count}));
    count->max_size = {glow_w / 3, glow_h / 3};
    count->rect.x = glow_w - 10;
    count->anchor = {0, 1};
    count->pivot = {1, 1};
    ui_widget::add_child(content, count, ui_child_retain);
  }
}

void ui_item_slot_btn_widget::update() {
  // The base update goes first so that the colour chosen from usable is the one that stands. The
  // usable flag selects only the colour here.
  ui_btn_widget::update();
  color = usable ? enabled_color : disabled_color;
  update_color();
}

void ui_item_slot_btn_widget::draw(nk_context* ctx) {
  if (!visible) return;
  slot_highlight(select_box, selected, is_hovered(this));
  ui_btn_widget::draw(ctx);
}

// ---- Relic slot ----

ui_relic_slot_btn_widget* ui_relic_slot_btn_widget::create(const model_entry* e) {
  auto* b = ui_new<ui_relic_slot_btn_widget>();
  b->init(e, false, 0, 0, 450, 115);
  b->marker = ui_image_widget::create(ui_get_sprite(sprite_check_btn_checker));
  b->marker->color = {255, 0, 0, 255};
  // Attached to the frame and not to the content area, so set_item can replace the picture and
  // texts without removing the marker.
  put(b->background, b->marker, {1, 1});
  return b;
}

void ui_relic_slot_btn_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (marker) marker->visible = marker_shown ? 1 : 0;
  ui_item_slot_btn_widget::draw(ctx);
}

// ---- Familiar slot ----

familiar_slot_words familiar_slot_words_of(u8 kind) {
  familiar_slot_words w;
  // An unknown kind leaves the name empty, while the level and experience words are still filled
  // in.
  if (kind < model_familiar_count) w.name = text(text_first_familiar + kind);
  const bool kana = ui_get_host().get_language() == language_japanese && (kind == 5 || kind == 6);
  w.level = kana ? "\xE3\x82\x8C\xE3\x81\xB9\xE3\x82\x8B" : text(text_level);
  w.experience =
      kana ? "\xE3\x81\x91\xE3\x81\x84\xE3\x81\x91\xE3\x82\x93\xE3\x81\xA1" : text(text_experience);
  return w;
}

ui_familiar_slot_btn_widget* ui_familiar_slot_btn_widget::create(const model_familiar* f) {
  auto* b = ui_new<ui_familiar_slot_btn_widget>();
  b->build(f);
  return b;
}

void ui_familiar_slot_btn_widget::build(const model_familiar* fam) {
  familiar = fam;
  const ui_slot_parts parts = slot_frame(this, {0, 0, 450, 115});
  select_box = parts.select_box;
  ui_familiar_fields f;
  ui_game().read_familiar(fam, &f);
  ui_widget* content = parts.content;
  ui_image_widget* glow = slot_glow(content);
  // Guards the sprite index: an unknown kind gets the glow without a picture, and its level and
  // experience are still shown.
  const bool known = f.kind < model_familiar_count;
  if (known)
    glow_picture(glow, ui_image_widget::create(ui_get_sprite(sprite_first_familiar + f.kind)), glow->rect.h);
  const f32 glow_w = scaled_w(glow);
  // Two rows, each half the glow high, centred h / 2 above and below the middle. With a glow of
  // 115, h is 57.5 and the centres lie 28.75 either side, so the rows meet without overlapping.
  const f32 h = scaled_h(glow) * 0.5f;
  const struct nk_vec2 name_max = {content->rect.w - glow_w - 10, h};
  const familiar_slot_words words = familiar_slot_words_of(f.kind);
  name_label = label(content, words.name, {0, 0.5f}, name_max, glow_w + 5, -h / 2);
  // These pointers refer into words, which must stay alive until both labels have been formatted.
  const char* level_word = words.level.c_str();
  const char* experience_word = words.experience.c_str();
  // Level and experience share the lower row, each with half the name's width; experience starts
  // half.x further right.
  const struct nk_vec2 half = {name_max.x * 0.5f, h};
  level_label =
      label(content, string_format("%s: %d", level_word, f.level), {0, 0.5f}, half, glow_w + 5, h / 2);
  experience_label = label(content, string_format("%s: %d", experience_word, f.experience), {0, 0.5f}, half,
                           glow_w + 5 + half.x, h / 2);
}

void ui_familiar_slot_btn_widget::draw(nk_context* ctx) {
  if (!visible) return;
  slot_highlight(select_box, selected, is_hovered(this));
  ui_btn_widget::draw(ctx);
}
