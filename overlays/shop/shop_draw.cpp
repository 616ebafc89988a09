// Drawing of the shop and library windows over the game picture: the main
// menu box, the book-shaped lists, the purchase window with its equipment
// comparison, the description card, and (in enemy_page.cpp) the enemy
// page. Texts follow the game's page turns and the main menu's morph.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "klvr/language.h"
#include "klvr/scoped_value.h"
#include "klvr/string_format.h"
#include "overlays/shop/shop.h"
#include "shell/controls/input.h"
#include "shell/controls/touch_controls.h"
#include "text/glyph_widgets.h"
#include "text/text_codes.h"
#include "text/text_layout.h"
#include "ui/hud_sprites.h"
#include "ui/texture_bucket.h"

namespace {

// Turns the window states kept in oyaji() into widgets: the draw functions read cursors, scroll
// positions and table rows from guest memory, lay them out in game units and convert them to
// pixels with the window's own scales. They share state, so their order matters: the item list
// writes the description that the card shows later in the same pass, and the lists set list_kind
// and the touch tracking. The font scale is shared too, so a function sets it before its texts. In
// the book windows the texts go between the page fill and the outline, and while a page turns one
// glyph callback bends them along with it.
constexpr f32 k_pi = 3.14159265358979f;
constexpr nk_color k_text = {0xC8, 0xD0, 0xD0, 0xFF};
constexpr nk_color k_dim = {0x60, 0x40, 0x68, 0xFF};
constexpr u32 k_list_fill = 0xE0400000u;  // bytes R, G, B, A from the low byte
constexpr u32 k_dark_fill = 0xE0202020u;
constexpr u32 k_outline = 0xFF808080u;
// Same byte order as the fills above: the low byte 0x40 is red and the top byte 0xFF is alpha, so
// the cursor bar is an opaque dark red.
constexpr u32 k_cursor = 0xFF000040u;
constexpr nk_color k_green = {0x00, 0xFF, 0x00, 0xFF};
constexpr nk_color k_red = {0xFF, 0x00, 0x00, 0xFF};

// Unpacks from the low byte up, so 0xE0400000 becomes red 0, green 0, blue 0x40, alpha 0xE0. A
// constant without its top byte would come out fully transparent.
nk_color colour_of(u32 c) {
  return {static_cast<u8>(c), static_cast<u8>(c >> 8), static_cast<u8>(c >> 16), static_cast<u8>(c >> 24)};
}

// A filled polygon in window pixels, drawn once.
struct oyaji_fill_widget : ui_widget {
  std::vector<f32> points;
  nk_color fill{};
  void draw(nk_context* ctx) override {
    // Six floats are three points, the least that encloses an area.
    if (ctx->current && points.size() >= 6)
      nk_fill_polygon(&ctx->current->buffer, points.data(), static_cast<int>(points.size() / 2), fill);
    ui_widget::draw(ctx);
  }
};

// The points are copied into the widget, so callers may pass arrays from their own stack. They
// must already be in window pixels.
void add_fill(ui_widget* parent, const struct nk_vec2* pts, int n, u32 colour) {
  if (!parent) return;
  oyaji_fill_widget* w = ui_new<oyaji_fill_widget>();
  w->kind = ui_kind_poly_fill;
  w->position_flags = 0;
  for (int i = 0; i < n; ++i) w->points.push_back(pts[i].x), w->points.push_back(pts[i].y);
  w->fill = colour_of(colour);
  ui_widget::add_child(parent, w, 0);
}

// A closed outline in window pixels with its own colour (the parent's
// colour does not reach it), drawn once.
struct oyaji_outline_widget : ui_widget {
  std::vector<f32> points;
  nk_color stroke{};
  f32 thickness = 1.0f;
  void draw(nk_context* ctx) override {
    // Four floats are two points, the shortest line that can be stroked.
    if (ctx->current && points.size() >= 4)
      nk_stroke_polyline(&ctx->current->buffer, points.data(), static_cast<int>(points.size() / 2), thickness,
                         stroke);
    ui_widget::draw(ctx);
  }
};

void add_outline(ui_widget* parent, const struct nk_vec2* pts, int n, u32 colour, f32 thickness) {
  // Besides an absent parent, an empty point list has to stop here, because the loop below takes
  // the index modulo n.
  if (!parent || n <= 0) return;
  oyaji_outline_widget* w = ui_new<oyaji_outline_widget>();
  w->kind = ui_kind_poly_stroke;
  w->position_flags = 0;
  // Runs one step past the end and wraps round, so the first point is stored again to close the
  // line: four corners give five points.
  for (int i = 0; i <= n; ++i) w->points.push_back(pts[i % n].x), w->points.push_back(pts[i % n].y);
  w->stroke = colour_of(colour);
  w->thickness = thickness;
  ui_widget::add_child(parent, w, 0);
}

// Takes r as two corners {x0, y0, x1, y1} in pixels, while nk_rect wants a corner and a size. What
// is to be clipped must be added to the returned widget, not to the parent.
ui_widget* add_clip(ui_widget* parent, const f32 r[4]) {
  ui_clip_widget* c = ui_clip_widget::create(nk_rect(r[0], r[1], r[2] - r[0], r[3] - r[1]));
  c->position_flags = 0;
  ui_widget::add_child(parent, c, 0);
  return c;
}

// A rectangle in game units as a quad in pixels.
void add_unit_rect(ui_widget* parent, const oyaji_window& w, f32 x0, f32 y0, f32 x1, f32 y1, u32 colour) {
  const struct nk_vec2 q[4] = {oyaji_to_px(w, x0, y0), oyaji_to_px(w, x1, y0), oyaji_to_px(w, x1, y1),
                               oyaji_to_px(w, x0, y1)};
  add_fill(parent, q, 4, colour);
}

// Fields are signed 16-bit values. A window without a record reads as 0, so its cursor and scroll
// stand at the first row and no field offset is read as an address by itself.
i16 rec16(guest_addr r, u32 off) { return r ? static_cast<i16>(guest_read16(r + off)) : 0; }
i32 read_i32(guest_addr a, bool* ok = nullptr) { return static_cast<i32>(guest_read32(a, ok)); }
i32 jp() { return is_jp_edition ? 1 : 0; }
// The edition as 0.0 or 1.0, so that a layout shift can be written as a product: 26 + 3 * fj() is
// 26, or 29 in the Japanese edition.
f32 fj() { return static_cast<f32>(jp()); }
// For products of a count and a price, which are formed in 64 bits and would otherwise be cut to
// their low 32 bits.
i32 clamp_i32(i64 v) { return static_cast<i32>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

guest_addr quantity_table() { return game_addr(game::shop_quantity_table); }
guest_addr limit_table() { return game_addr(game::shop_limit_table); }
guest_addr stock_table() { return game_addr(game::shop_stock_table); }
i32 player_gold() { return read_i32(game_addr(game::player_record) + game::record_gold); }

i32 row_word(guest_addr table, i32 index, bool* ok) {
  // A negative index, possible when a scroll value is negative, would wrap in the unsigned address
  // sum and read in front of the table. It is reported as unreadable instead, through ok, which
  // must not be null here.
  if (index < 0) {
    *ok = false;
    return 0;
  }
  return read_i32(table + 4u * static_cast<u32>(index), ok);
}

// A table whose address the Japanese edition fixes and the other edition
// keeps in a word.
guest_addr fixed_or_word(edition_addr t) { return is_jp_edition ? t.jp : guest_read32(t.other); }

// One stock row, eight bytes in guest memory: kind at 0, id at 2, price at 4. Kind 0 is a real
// kind, so a row that could not be read is told apart by ok and not by its zeros.
struct stock_entry {
  u16 kind = 0, id = 0;
  i32 price = 0;
  bool ok = false;
};
stock_entry read_stock(i32 index) {
  stock_entry s;
  if (index < 0) return s;
  const guest_addr e = stock_table() + 8u * static_cast<u32>(index);
  // One check covers the three reads below, so a row is taken whole or not at all.
  if (!guest_range_ok(e, 8)) return s;
  s.kind = guest_read16(e);
  s.id = guest_read16(e + 2);
  s.price = read_i32(e + 4);
  s.ok = true;
  return s;
}

// Name and description of a stock entry by its kind.
void stock_texts(const stock_entry& s, std::string& name, std::string* description) {
  name.clear();
  guest_addr entry = 0;
  bool dialogue = false;
  // The kind decides both the table and the size of its entries: 52 bytes for kind 0, 32 bytes for
  // kinds 1 to 4. Kind 6 takes its texts from the host's tables, and higher kinds keep an empty
  // name.
  if (s.kind == 0) {
    entry = fixed_or_word(game::item_table) + 52u * s.id;
  } else if (s.kind <= 4) {
    entry = guest_read32(game_addr(game::equipment_table_pointer)) + 32u * s.id;
  } else if (s.kind == 5) {
    // Kind 5 ignores the id and uses one fixed entry, 256 bytes into the table.
    entry = guest_read32(game_addr(game::item_entries_pointer)) + 16u * 16u;
    dialogue = true;
  } else if (s.kind == 6) {
    name = oyaji_special_item(oyaji_language(), s.id);
    if (description) *description = oyaji_special_text(oyaji_language(), s.id);
    return;
  } else {
    return;
  }
  // The entry starts with two text addresses, the name at 0 and the description at 4. If they
  // cannot be read, the name stays empty and the description is left as the caller had it, so the
  // caller clears it first.
  if (!guest_range_ok(entry, 8)) return;
  // The name of kind 5 is stored in the encoding of the game's running text, unlike the names from
  // the other two tables. Descriptions use that encoding for all of these kinds.
  if (dialogue)
    guest_game_text_to_utf8(guest_read32(entry), name, false);
  else
    guest_uv_string_to_utf8(guest_read32(entry), name);
  if (description) guest_game_text_to_utf8(guest_read32(entry + 4), *description, false);
}

void cursor_bar(ui_widget* t, const oyaji_window& w, i32 row, i32 column, bool two_columns) {
  f32 x0 = 16, x1 = 240;
  // In C++ this assigns one of the two edges: column 0 keeps the left half, 16 to 128, and another
  // column the right half, 128 to 240.
  if (two_columns) column == 0 ? x1 = 128 : x0 = 128;
  // Rows are 12 units high from 28 down, so row 2 covers 52 to 64. The row texts in the lists use
  // the same 12-unit pitch and must change together with it.
  const f32 y = 28.0f + 12.0f * static_cast<f32>(row);
  add_unit_rect(t, w, x0, y, x1, y + 12.0f, k_cursor);
}

void set_scale(f32 s) { font_set_scale(s); }

// The main menu's box outline pulse: phase + step, the step turning back
// at 0 and 256.
u32 step_outline_pulse() {
  oyaji_pulse& p = oyaji().outline;
  // A step of 0 means no pulse, which gives the steady grey outline.
  if (p.step == 0) return k_outline;
  // The colour runs from 0x80, 0x80, 0x80 at phase 0, the same grey as k_outline, down to 0x28,
  // 0x30, 0x30 at phase 256. At 256, for example, red is (32768 - 22528) >> 8 = 40.
  const u32 r = static_cast<u32>((0x8000 - 88 * p.phase) >> 8) & 0xFFu;
  const u32 g = static_cast<u32>((0x8000 - 80 * p.phase) >> 8) & 0xFFu;
  // The turn is tested before the step is added, which keeps the phase within 0 to 256. With step
  // 16 the phase reaches 256 after 16 calls, and the next call turns it back to 240.
  if (p.phase + p.step > 256 || p.phase + p.step < 0) p.step = -p.step;
  p.phase += p.step;
  return r | g << 8 | g << 16 | 0xFFu << 24;
}

void highlight_element(ui_widget* t, i32 element) {
  i32 r[4];
  oyaji_touch_rect(element, r);
  // The touch rectangle is used as window pixels, so it does not go through oyaji_to_px like the
  // other shapes.
  const struct nk_vec2 q[4] = {{static_cast<f32>(r[0]), static_cast<f32>(r[1])},
                               {static_cast<f32>(r[2]), static_cast<f32>(r[1])},
                               {static_cast<f32>(r[2]), static_cast<f32>(r[3])},
                               {static_cast<f32>(r[0]), static_cast<f32>(r[3])}};
  add_fill(t, q, 4, k_cursor);
}

// A finger lies on the touch element and presses it.
bool element_pressed(i32 element) { return (touch_element_state(element) & 3) == 3; }

// The touch element of a main-menu entry row, -1 when none.
i32 element_of_row(i32 row) {
  // Searches oyaji_entry_row backwards, so the edition's layout of the entries is kept in that one
  // function.
  for (i32 e = 23; e <= 29; ++e)
    if (oyaji_entry_row(e) == row) return e;
  return -1;
}

// ---- 1. Main menu ----

void draw_main_menu(ui_widget* t) {
  oyaji_state& s = oyaji();
  oyaji_window& w = s.windows[oyaji_menu];
  if (!w.visible || w.opening == 0.0f || !w.record) return;
  // The box is not in the hooked window's own record: its corners are read from the game window
  // five places after it, so the box follows the game's animation.
  const guest_addr g = oyaji_game_window(read_i32(w.record + shop_record::number) + 5);
  if (!g) return;
  const auto at = [&](u32 off) { return static_cast<f32>(static_cast<i16>(guest_read16(g + off))); };
  // Top left, top right, bottom right, bottom left in game units.
  f32 q[4][2] = {{at(12), at(14)}, {at(24), at(26)}, {at(48), at(50)}, {at(36), at(38)}};
  const bool touch = !joystick_mode();
  const i32 state = w.state;
  const i32 counter = rec16(w.record, shop_record::menu_scroll);
  const i32 cursor = rec16(w.record, shop_record::cursor);
  // With touch the menu shows one row fewer, so the lower corners are pulled up their own side
  // edges by the ratio of the row counts, 5 to 6 or 6 to 7 in the Japanese edition.
  if (touch && state >= 3 && state <= 9) {
    const f32 c = is_jp_edition ? 6.0f / 7.0f : 5.0f / 6.0f;
    for (int lower = 2; lower <= 3; ++lower) {
      const f32* up = q[lower == 2 ? 1 : 0];
      f32* lo = q[lower];
      lo[0] = up[0] + (lo[0] - up[0]) * c;
      // The 4-unit borders at top and bottom are taken out before scaling and put back after it.
      // With the top at 36 and the bottom at 140, the inside shrinks from 96 to 80 and the bottom
      // moves to 124, exactly one 16-unit row higher.
      lo[1] = up[1] + 4.0f + (lo[1] - 4.0f - (up[1] + 4.0f)) * c + 4.0f;
    }
  }
  if (touch && (state == 10 || state == 12)) {
    // Blends between the shortened box and the game's full box: at counter 0 the bottom is raised
    // by 16 units, one row, and at counter 24 by nothing, which meets the unshortened box of state
    // 11.
    const f32 up = static_cast<f32>(24 - counter) * 2.0f / 3.0f;
    q[2][1] -= up;
    q[3][1] -= up;
  }
  struct nk_vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = oyaji_to_px(w, q[i][0], q[i][1]);
  add_fill(t, px, 4, k_list_fill);

  if (state == 11) {
    // The pulse is started while the hook state still differs from 11 and then left to run.
    // Setting it in every pass of state 11 would hold it at phase 0.
    if (w.hook_state != 11) s.outline = {0, 16};
    if (element_pressed(33)) highlight_element(t, 33);
  } else {
    // A zero step makes step_outline_pulse return the plain outline in the other states.
    s.outline = {0, 0};
    if (state == 4) {
      // With touch, the entries under a pressing finger light up; with a pad, the entry at the
      // cursor does, using the rectangle of its touch element.
      if (touch) {
        for (i32 e = 23; e <= 29; ++e)
          if (oyaji_entry_row(e) >= 0 && element_pressed(e)) highlight_element(t, e);
      } else if (const i32 e = element_of_row(cursor); e >= 0) {
        highlight_element(t, e);
      }
    }
  }

  const oyaji_labels& labels = oyaji_labels_for(oyaji_language());
  // Must agree with the box: one row fewer with touch, one more in the Japanese edition. The
  // largest count, 7, is the size of the label array.
  const i32 count = (touch ? 5 : 6) + jp();
  const f32 left = by_edition(160.0f, 148.0f), top = by_edition(36.0f, 44.0f),
            right = by_edition(224.0f, 236.0f);
  set_scale(1.0f);
  // Two ways to make the texts follow the box. In the morph states they are laid out in a fixed
  // upright box and bent onto the quad glyph by glyph; in states 10 to 12 they stay straight,
  // start at the quad's corner and are clipped to it.
  const bool morph = state == 3 || state == 6 || state == 7 || state == 8;
  const bool scrolled = state >= 10 && state <= 12;
  f32 ox = q[0][0], oy = q[0][1];
  f32 clip[4];
  const f32* clip_p = nullptr;
  if (morph) {
    // The touch layout is 16 units shorter, the height of the row it leaves out.
    const f32 bottom = is_jp_edition ? (touch ? 140.0f : 156.0f) : (touch ? 132.0f : 148.0f);
    const struct nk_vec2 b0 = oyaji_to_px(w, left, top), b1 = oyaji_to_px(w, right, bottom);
    // The glyph callback knows just the window, so source box and target corners have to be stored
    // there before the texts are drawn. It uses them when the window's effect is
    // oyaji_effect_morph.
    w.morph_box[0] = b0.x, w.morph_box[1] = b0.y, w.morph_box[2] = b1.x, w.morph_box[3] = b1.y;
    for (int i = 0; i < 4; ++i) w.morph_quad[i] = px[i];
    ox = left, oy = top;
  } else if (scrolled) {
    f32 x0 = q[0][0], y0 = q[0][1], x1 = x0, y1 = y0;
    for (auto& c : q)
      x0 = std::min(x0, c[0]), y0 = std::min(y0, c[1]), x1 = std::max(x1, c[0]), y1 = std::max(y1, c[1]);
    // Clips to the bounds of the quad, drawn in by 4 units at the sides and 2 at top and bottom to
    // keep the rows off the outline.
    clip[0] = x0 + 4, clip[1] = y0 + 2, clip[2] = x1 - 4, clip[3] = y1 - 2;
    clip_p = clip;
    // Slides the rows up until the cursor's row is at the top: with cursor 2 and counter 24 the
    // shift is 3 + 32 = 35 units, two rows and a small margin.
    oy -= static_cast<f32>(counter) * 3.0f / 24.0f + static_cast<f32>(cursor * counter) * 16.0f / 24.0f;
  }
  const bool quad_empty = [&] {
    f32 x0 = px[0].x, y0 = px[0].y, x1 = x0, y1 = y0;
    for (const struct nk_vec2& p : px)
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    return x1 <= x0 || y1 <= y0;
  }();
  // A morph onto a quad without width or height would squash the rows into a line, so the texts
  // are left out until it has an area.
  if (!(morph && quad_empty)) {
    oyaji_fx fx{&w, 0};
    for (i32 row = 0; row < count; ++row) {
      const char* text = labels.menu[row];
      // A missing label ends the menu, so the labels of a language must stand without gaps.
      if (!text) break;
      const f32 x = ox + 8.0f - 2.0f * fj(), y = oy + 2.0f + 3.0f * fj() + 16.0f * static_cast<f32>(row);
      if (morph)
        text_draw_utf8_fx(t, text, k_text, nullptr, book_page_glyph_fx, &fx, x, y);
      else
        text_draw_utf8(t, text, k_text, text_align_left, clip_p, x, y);
    }
  }
  // Drawn after the texts so that it lies over them. The call also advances the pulse, so it
  // belongs here once per pass; w.sx makes the line one game unit wide.
  add_outline(t, px, 4, step_outline_pulse(), w.sx);
}

// ---- 2. Item list ----

void draw_item_list(ui_widget* t) {
  oyaji_state& s = oyaji();
  oyaji_window& w = s.windows[oyaji_item_list];
  if (!w.visible) return;
  const bool gems = s.gem_selling;
  // While the page turns no list is current; the kind is set once the page lies flat.
  s.list_kind = w.turning ? oyaji_list_none : (gems ? oyaji_list_gems : oyaji_list_items);
  draw_flip_marker(t, oyaji_book_lists, false, w.opening, w);
  const i32 cursor = rec16(w.record, shop_record::cursor), scroll = rec16(w.record, shop_record::scroll);
  // The bar also needs the state and the hook state to agree, so it is absent while the two
  // differ.
  const bool bar = (w.state == 3 || w.state == 5) && w.state == w.hook_state;
  if (bar) cursor_bar(t, w, cursor, 0, false);
  const oyaji_labels& labels = oyaji_labels_for(oyaji_language());
  set_scale(0.8f);
  const f32 y0 = 26.0f + 3.0f * fj();
  if (gems) {
    for (i32 i = 0; i < 7; ++i) {
      bool ok_q = false, ok_l = false;
      const i32 c = row_word(quantity_table(), i, &ok_q);
      const i32 limit = row_word(limit_table(), i, &ok_l);
      // A row is left out when either table cannot be read, rather than shown with zeros.
      if (!ok_q || !ok_l) continue;
      // Dimmed when both table values are 0, that is with none counted in either table.
      const nk_color colour = c != 0 || limit != 0 ? k_text : k_dim;
      const f32 y = y0 + 12.0f * static_cast<f32>(i);
      oyaji_draw_cell(t, labels.gems[i], colour, text_align_left, w, nullptr, 20, y, 0);
      oyaji_draw_cell(t, string_format("\xC3\x97%d", c), colour, text_align_left, w, nullptr, 136, y, 0);
      // The price shown is for the whole quantity: 3 pieces at 1500 show 4500.
      oyaji_draw_cell(t, oyaji_price_text(clamp_i32(i64{c} * oyaji_gem_prices[i])), colour, text_align_right,
                      w, nullptr, 235, y, 0);
    }
    if (bar) {
      // Cleared first, so that an unreadable entry gives an empty card and not the previous text.
      // Without a cursor bar the last description stays.
      s.description.clear();
      const guest_addr table = fixed_or_word(game::equipment_table);
      // The seven rows correspond to equipment entries 63 to 69, so cursor 2 describes entry 65. A
      // negative cursor is sorted out by the test below, before the address is used.
      const guest_addr e = table + 32u * static_cast<u32>(63 + cursor);
      if (cursor >= 0 && guest_range_ok(e, 8))
        guest_game_text_to_utf8(guest_read32(e + 4), s.description, false);
    }
  } else {
    const i32 gold = player_gold();
    for (i32 row = 0; row < 7; ++row) {
      const i32 index = scroll + row;
      const stock_entry e = read_stock(index);
      bool ok_q = false;
      const i32 c = row_word(quantity_table(), index, &ok_q);
      if (!e.ok || !ok_q) continue;
      // Dimmed when sold out or when a single piece costs more than the player's gold. The total
      // shown at the right does not count here.
      const nk_color colour = c != 0 && gold >= e.price ? k_text : k_dim;
      std::string name;
      const bool current = bar && row == cursor;
      if (current) s.description.clear();
      // The description is fetched just for the row under the bar. draw_card shows it later in the
      // same pass.
      stock_texts(e, name, current ? &s.description : nullptr);
      const f32 y = y0 + 12.0f * static_cast<f32>(row);
      oyaji_draw_cell(t, name, colour, text_align_left, w, nullptr, 20, y, 0);
      if (c != 0) {
        oyaji_draw_cell(t, string_format("\xC3\x97%d", c), colour, text_align_left, w, nullptr, 136, y, 0);
        oyaji_draw_cell(t, oyaji_price_text(clamp_i32(i64{c} * e.price)), colour, text_align_right, w,
                        nullptr, 235, y, 0);
      } else {
        oyaji_draw_cell(t, labels.sold_out, colour, text_align_left, w, nullptr, 136, y, 0);
      }
    }
  }
  draw_flip_marker(t, oyaji_book_lists, true, w.opening, w);
  if (!w.turning && !gems) draw_oyaji_scroll_marks(t, oyaji_list_items);
}

// ---- 3. Purchase window ----

// The values the comparison shows: left attack, right attack, defence,
// then the four status values (base + bonus).
struct equip_values {
  i32 v[7] = {};
};

// The saved span is the one copy that try_on restores from. It has to contain the equipment slots
// that try_on writes and the values the game derives from them; a field outside it would not be
// put back.
constexpr u32 k_saved_from = game::record_base_status;  // base values ... defence
constexpr u32 k_saved_size = game::record_try_on_end - game::record_base_status;

equip_values read_values(guest_addr p) {
  equip_values e;
  e.v[0] = read_i32(p + game::record_attack_left);
  e.v[1] = read_i32(p + game::record_attack_right);
  e.v[2] = read_i32(p + game::record_defence);
  for (u32 n = 0; n < 4; ++n)
    e.v[3 + n] = static_cast<i32>(static_cast<u32>(read_i32(p + game::record_base_status + 4 * n)) +
                                  static_cast<u32>(read_i32(p + game::record_status_bonus + 4 * n)));
  return e;
}

i64 total(const equip_values& e) {
  // Seven 32-bit values can exceed 32 bits, so the sum is kept in 64.
  i64 t = 0;
  for (i32 x : e.v) t += x;
  return t;
}

// Tries the item on: the slots and status are saved, the item put into
// the slot of its kind, the game's status function run, the new values
// read, and everything restored and recomputed. The CPU context is saved
// and restored around the guest calls. False when the record is outside
// memory or the guest call fails.
bool try_on(u16 kind, u16 id, equip_values& out) {
  // Filled before the checks, so a caller that gets false for a bad kind or record still holds the
  // current values.
  out = read_values(game_addr(game::player_record));
  const guest_addr p = game_addr(game::player_record);
  // A host pointer straight into guest memory: the copies to and from it below change the live
  // record.
  u8* live = guest_span(p + k_saved_from, k_saved_size);
  if (!live || kind > 4) return false;
  u8 saved[k_saved_size];
  std::memcpy(saved, live, k_saved_size);
  cpu_context ctx;
  mips_save_context(ctx);
  const guest_addr status = game_addr(game::status_routine);
  bool ok = true;
  const auto attempt = [&](std::initializer_list<u32> slots) {
    // Starts from the saved record again, so the second attempt of kind 4 does not still wear the
    // item from the first.
    std::memcpy(live, saved, k_saved_size);
    for (u32 off : slots) guest_write32(p + off, id);
    // The call stands left of && so that it runs even after an earlier one failed; ok stays false
    // once a call has failed.
    ok = mips_call(status) && ok;
    mips_restore_context(ctx);
    // Has to be read here, while the item is still in place; the record is put back later.
    return read_values(p);
  };
  if (kind == 0) {
    // Kind 0 is tried in both hand slots at once, so both attack values show it.
    out = attempt({game::record_hand0, game::record_hand0 + 4});
  } else if (kind <= 3) {
    // Kinds 1 to 3 have one slot each, one word apart from the first: kind 3 goes to offset 8.
    out = attempt({game::record_armour + 4u * (kind - 1u)});
  } else {
    // Kind 4 fits two slots, so both are tried and the one with the higher sum of the seven values
    // is shown. A tie keeps the first.
    const equip_values a = attempt({game::record_armour + 4 * 3});
    const equip_values b = attempt({game::record_armour + 4 * 4});
    out = total(b) > total(a) ? b : a;
  }
  std::memcpy(live, saved, k_saved_size);
  // Runs the game's calculation once more on the original equipment, so that values it may keep
  // outside the saved span match it again.
  ok = mips_call(status) && ok;
  mips_restore_context(ctx);
  // The record comes back exactly as it was, whatever the recomputation did.
  std::memcpy(live, saved, k_saved_size);
  return ok;
}

void draw_purchase(ui_widget* t) {
  oyaji_state& s = oyaji();
  oyaji_window& w = s.windows[oyaji_purchase];
  if (!w.visible) return;
  const oyaji_labels& labels = oyaji_labels_for(oyaji_language());
  draw_flip_marker(t, oyaji_book_purchase, false, w.opening, w);
  const bool gems = s.gem_selling;
  const i32 row = s.absolute_row;
  const f32 j = fj();
  set_scale(0.8f);
  bool ok = false;
  const i32 limit = row_word(limit_table(), row, &ok);
  // Stock and limit tables are indexed by the same absolute row, and both must be readable before
  // anything is shown for a stock item.
  const stock_entry e = read_stock(row);
  const f32 y = 169.0f + 2.0f * j;
  if (gems) {
    oyaji_draw_cell(t, labels.purchase[0], k_text, text_align_left, w, nullptr, 148, y, 0);
    if (ok) oyaji_draw_cell(t, string_format("%d", limit), k_text, text_align_right, w, nullptr, 236, y, 0);
  } else if (e.ok && ok) {
    if (e.kind > 4) {
      // Kinds above 4 are owned or not owned, so a text takes the place of the count: limit 0
      // means already owned.
      oyaji_draw_cell(t, limit == 0 ? labels.purchase[1] : labels.purchase[2], k_text, text_align_left, w,
                      nullptr, 148, y, 0);
    } else {
      oyaji_draw_cell(t, labels.purchase[0], k_text, text_align_left, w, nullptr, 148, y, 0);
      // The limit counts what can still be bought, so the number owned is the rest up to 99: limit
      // 96 shows 3. In gem selling the table's value is shown as it is.
      oyaji_draw_cell(t, string_format("%d", 99 - limit), k_text, text_align_right, w, nullptr, 236, y, 0);
    }
  }

  const equip_values now = read_values(game_addr(game::player_record));
  // Starts equal to the current values, so kinds that cannot be tried on show a level arrow and
  // the same number twice.
  equip_values next = now;
  const bool compare = !gems && e.ok && e.kind <= 4 && try_on(e.kind, e.id, next);

  set_scale(1.2f);
  oyaji_draw_cell(t, labels.attack, k_text, text_align_left, w, nullptr, 136, 120 + j, 0);
  oyaji_draw_cell(t, labels.defence, k_text, text_align_left, w, nullptr, 136, 134 + j, 0);
  set_scale(0.8f);
  const f32 lx = is_jp_edition ? 181.0f : 167.0f;
  oyaji_draw_cell(t, labels.left, k_green, text_align_left, w, nullptr, lx, is_jp_edition ? 121.0f : 119.0f,
                  0);
  oyaji_draw_cell(t, labels.right, k_red, text_align_left, w, nullptr, lx, is_jp_edition ? 131.0f : 129.0f,
                  0);
  // Shows the first three values: left attack, right attack and defence, 10 units apart.
  for (i32 i = 0; i < 3; ++i) {
    const f32 ry = 119.0f + 2.0f * j + 10.0f * static_cast<f32>(i);
    oyaji_draw_cell(t, string_format("%d", now.v[i]), k_text, text_align_right, w, nullptr, 208, ry, 0);
    // Selling gems changes no equipment, so just the current value is shown.
    if (gems) continue;
    const i32 n = next.v[i];
    const char* arrow = n > now.v[i] ? "\xE2\x86\x97" : n < now.v[i] ? "\xE2\x86\x98" : "\xE2\x86\x92";
    oyaji_draw_cell(t, arrow, k_text, text_align_centre, w, nullptr, 214, ry, 0);
    oyaji_draw_cell(t, string_format("%d", n), k_text, text_align_right, w, nullptr, 236, ry, 0);
  }
  if (compare) {
    for (i32 n = 0; n < 4; ++n) {
      // Unsigned subtraction wraps where a signed one could overflow.
      const i32 d = static_cast<i32>(static_cast<u32>(next.v[3 + n]) - static_cast<u32>(now.v[3 + n]));
      if (d == 0) continue;
      // The four status values form two columns and two rows: value 3 goes to the right column, x
      // 196, in the second row. An unchanged value leaves its place empty, and the others do not
      // move up.
      const f32 x = 136.0f + 60.0f * static_cast<f32>(n & 1);
      const f32 sy = 149.0f + 2.0f * j + 10.0f * static_cast<f32>(n >> 1);
      oyaji_draw_cell(t, labels.status[n], k_text, text_align_left, w, nullptr, x, sy, 0);
      oyaji_draw_cell(t, string_format("%+d", d), k_text, text_align_right, w, nullptr, x + 40.0f, sy, 0);
    }
  }
  oyaji_draw_cell(t, labels.gold, k_text, text_align_left, w, nullptr, 148, 179 + 2 * j, 0);
  oyaji_draw_cell(t, oyaji_gold_text(player_gold()), k_text, text_align_right, w, nullptr, 236, 179 + 2 * j,
                  0);
  draw_flip_marker(t, oyaji_book_purchase, true, w.opening, w);
}

// ---- 4. Description card ----

void draw_card(ui_widget* t) {
  oyaji_state& s = oyaji();
  oyaji_window& w = s.windows[oyaji_card];
  if (!w.visible || !w.record) return;
  // The card's corners come from the game window four places after the hooked one, and in the main
  // menu five.
  const guest_addr g = oyaji_game_window(read_i32(w.record + shop_record::number) + 4);
  if (!g) return;
  const auto at = [&](u32 off) { return static_cast<f32>(static_cast<i16>(guest_read16(g + off))); };
  // The clip is the game picture itself, so a card that the game moves past the edge does not show
  // beside it.
  const f32 clip_px[4] = {static_cast<f32>(w.game_rect[0]), static_cast<f32>(w.game_rect[1]),
                          static_cast<f32>(w.game_rect[2]), static_cast<f32>(w.game_rect[3])};
  ui_widget* c = add_clip(t, clip_px);
  // The game's corners drawn in by 4 units at the left and right, in ring order.
  const struct nk_vec2 q[4] = {oyaji_to_px(w, at(12) + 4, at(14)), oyaji_to_px(w, at(24) - 4, at(26)),
                               oyaji_to_px(w, at(48) - 4, at(50)), oyaji_to_px(w, at(36) + 4, at(38))};
  add_fill(c, q, 4, k_dark_fill);
  set_scale(1.0f);
  const f32 x = (at(12) + at(36) + 16.0f) / 2.0f;
  // Centres the text line on the left edge: with its corners at 200 and 232 the middle is 216,
  // less 9 is 207, then comes the edition's shift. Averaging both corners lets the text follow a
  // tilted card.
  const f32 y = (at(14) + at(38) - 18.0f) / 2.0f + (is_jp_edition ? 2.0f : -1.0f);
  oyaji_draw_cell(c, s.description, k_text, text_align_left, w, nullptr, x, y, 0);
  add_outline(c, q, 4, k_outline, w.sx);
}

// ---- The book-shaped lists ----

// A list window of list kind `kind` when it is shown: the book's pages,
// the rows (drawn by `rows`), the book's outline and the scroll marks
// (while the page turns too, unless `marks_turning` is false).
template <typename Rows>
void draw_book_list(ui_widget* t, i32 window, i32 kind, bool marks_turning, Rows&& rows) {
  oyaji_state& s = oyaji();
  oyaji_window& w = s.windows[window];
  if (!w.visible) return;
  // Set even while the page turns, unlike in the item list. If several windows are visible, the
  // one drawn last decides.
  s.list_kind = kind;
  draw_flip_marker(t, oyaji_book_lists, false, w.opening, w);
  rows(w);
  draw_flip_marker(t, oyaji_book_lists, true, w.opening, w);
  if (marks_turning || !w.turning) draw_oyaji_scroll_marks(t, kind);
}

// ---- 5. List b ----

void draw_list_b(ui_widget* t) {
  draw_book_list(t, oyaji_list_b, oyaji_list_b_kind, false, [t](const oyaji_window& w) {
    const i32 cursor = rec16(w.record, shop_record::cursor), scroll = rec16(w.record, shop_record::scroll);
    if (w.state == 3) cursor_bar(t, w, cursor, 0, false);
    set_scale(0.8f);
    const i32 gold = player_gold();
    const i32 language = oyaji_language();
    for (i32 row = 0; row < 7; ++row) {
      const i32 index = scroll + row;
      const guest_addr e = game_addr(game::library_rows) + 8u * static_cast<u32>(index);
      // Tested before the address is used, since a negative index has already wrapped in the sum
      // above.
      if (index < 0 || !guest_range_ok(e, 8)) continue;
      const i16 flags = static_cast<i16>(guest_read16(e));
      const u16 id = guest_read16(e + 2);
      const i32 price = read_i32(e + 4);
      const f32 y = 26.0f + 12.0f * static_cast<f32>(row) + 3.0f * fj();
      if (flags != 0) {
        const nk_color colour = gold < price ? k_dim : k_text;
        // The Japanese names are looked up by the id in the row, the other languages by the row's
        // position in the list.
        const std::string name = oyaji_boss_name(language, language == language_japanese ? id : index);
        oyaji_draw_cell(t, name, colour, text_align_left, w, nullptr, 20, y, 0);
        // Bit 1 of the flags hides the price, and so does a price below 1.
        if (!(flags & 2) && price >= 1)
          oyaji_draw_cell(t, oyaji_price_text(price), colour, text_align_right, w, nullptr, 236, y, 0);
      } else {
        // A row with flags 0 keeps its place with dashes, so its name is not given away.
        oyaji_draw_cell(t, "––––––––––––––", k_dim, text_align_left, w, nullptr, 20, y, 0);
        oyaji_draw_cell(t, "––––––", k_dim, text_align_right, w, nullptr, 236, y, 0);
      }
    }
  });
}

// ---- 6. List g ----

void draw_list_g(ui_widget* t) {
  draw_book_list(t, oyaji_list_g, oyaji_list_g_kind, true, [t](const oyaji_window& w) {
    const i32 cursor = rec16(w.record, shop_record::cursor), scroll = rec16(w.record, shop_record::scroll);
    if (w.state == 3 || w.state == 4) cursor_bar(t, w, cursor, 0, false);
    set_scale(0.8f);
    for (i32 row = 0; row < 7; ++row) {
      const f32 y = 26.0f + 12.0f * static_cast<f32>(row) + 3.0f * fj();
      // The index is not checked here: a missing title comes back empty, and oyaji_draw_cell draws
      // nothing for an empty text.
      oyaji_draw_cell(t, oyaji_music_title(oyaji_language(), scroll + row), k_text, text_align_left, w,
                      nullptr, 20, y, 0);
    }
  });
}

// ---- 7. List m, the enemy list ----

void draw_list_m(ui_widget* t) {
  draw_book_list(t, oyaji_list_m, oyaji_list_m_kind, true, [t](const oyaji_window& w) {
    const i32 cursor = rec16(w.record, shop_record::cursor), scroll = rec16(w.record, shop_record::scroll),
              column = rec16(w.record, shop_record::column);
    if (w.state == 3) cursor_bar(t, w, cursor, column, true);
    set_scale(0.8f);
    const guest_addr enemies = guest_read32(game_addr(game::enemy_records_pointer));
    for (i32 cell = 0; cell < 14; ++cell) {
      // Two cells share a row, so one scroll step moves by two slots: scroll 3 and cell 5 give
      // slot 11, in the right column of the third row.
      const i32 slot = 2 * scroll + cell;
      bool ok = false;
      const u16 id =
          slot >= 0 ? guest_read16(game_addr(game::enemy_ids) + 2u * static_cast<u32>(slot), &ok) : 0;
      // 0xFFFF ends the enemy table, so the cells after it are not looked at; an unreadable slot
      // ends the list as well.
      if (!ok || id == 0xFFFF) break;
      const f32 x = cell % 2 == 0 ? 20.0f : 132.0f;
      const f32 y = 26.0f + 3.0f * fj() + 12.0f * static_cast<f32>(cell / 2);
      // The seen bits are numbered by slot, not by enemy id: slot 11 is bit 3 of byte 1.
      const u8 seen = guest_read8(game_addr(game::enemy_seen_bits) + static_cast<u32>(slot) / 8);
      if ((seen >> (slot % 8)) & 1) {
        std::string name;
        const guest_addr r = enemies + 40u * id;
        if (guest_range_ok(r, 40)) uv_name_to_utf8(guest_read32(r), name);
        // The width limit of 108 makes long names shrink to stay within their column, which is 112
        // units wide.
        oyaji_draw_cell(t, name, k_text, text_align_left, w, nullptr, x, y, 108);
      } else {
        oyaji_draw_cell(t, "–––––––––––––", k_dim, text_align_left, w, nullptr, x, y, 108);
      }
    }
  });
}

// ---- 8. Voice list ----

void draw_voice_list(ui_widget* t) {
  if (oyaji_language() != language_japanese) return;
  draw_book_list(t, oyaji_voice_list, oyaji_list_voice, true, [t](const oyaji_window& w) {
    const i32 cursor = rec16(w.record, shop_record::cursor), column = rec16(w.record, shop_record::column);
    // The names start three rows below the top, under the note, so the bar is moved by the same
    // three rows: cursor 0 is at 64, where the first name's line at 65 falls.
    if (w.state == 3) cursor_bar(t, w, cursor + 3, column, true);
    if (font_select("HeiSei", text_units_game)) {
      set_scale(1.1f);
      oyaji_draw_cell(t, oyaji_voice_text(0), k_text, text_align_centre, w, nullptr, 128, 38, 0);
      set_scale(0.8f);
      for (i32 line = 0; line < 8; ++line)
        oyaji_draw_cell(t, oyaji_voice_text(1 + line), k_text, text_align_left, w, nullptr,
                        line % 2 == 0 ? 20.0f : 132.0f, 65.0f + 12.0f * static_cast<f32>(line / 2), 0);
    }
    // Put back whether or not the other font could be selected, since the font stays in force for
    // what is drawn next.
    oyaji_select_font();
  });
}

}  // namespace

// Centre, half height, half width and flare in game units. Fully open, the lists span x 12 to 244
// and y 26 to 114, which holds the seven rows that end at 112.
const oyaji_book_shape oyaji_book_lists = {128, 70, 44, 116, 32, k_list_fill, k_outline};
const oyaji_book_shape oyaji_book_purchase = {186, 157, 38, 58, 24, k_dark_fill, k_outline};
const oyaji_book_shape oyaji_book_enemy = {128, 124, 96, 116, 64, k_dark_fill, k_outline};

bool oyaji_try_on(u16 kind, u16 id, i32 values[7]) {
  equip_values e;
  const bool ok = try_on(kind, id, e);
  // Copied on failure too, so the return value has to be tested before the numbers are taken as a
  // comparison.
  std::memcpy(values, e.v, sizeof e.v);
  return ok;
}

std::string oyaji_price_text(i32 value) {
  // The lower group is padded to three digits: 1005 becomes "1 005". Negative values fall through
  // to the plain form.
  if (!is_jp_edition && value >= 1000) return string_format("%d %03d", value / 1000, value % 1000);
  return string_format("%d", value);
}

std::string oyaji_gold_text(i32 value) {
  if (is_jp_edition || value < 1000) return string_format("%d", value);
  if (value < 1000000) return string_format("%d %03d", value / 1000, value % 1000);
  // The middle group is value / 1000 % 1000, so 1234567 gives "1 234 567".
  return string_format("%d %03d %03d", value / 1000000, value / 1000 % 1000, value % 1000);
}

void book_page_glyph_fx(const f32 dst[4], f32 corners[8], void* user) {
  const f32 in[8] = {dst[0], dst[1], dst[2], dst[1], dst[2], dst[3], dst[0], dst[3]};
  // The upright glyph is written first, so a missing window, an unknown effect or an empty morph
  // box leaves it undistorted. Corners run top left, top right, bottom right, bottom left.
  std::memcpy(corners, in, sizeof in);
  const oyaji_fx* fx = static_cast<const oyaji_fx*>(user);
  if (!fx || !fx->window) return;
  const oyaji_window& w = *fx->window;
  for (int i = 0; i < 4; ++i) {
    f32& x = corners[2 * i];
    f32& y = corners[2 * i + 1];
    switch (w.effect) {
      case oyaji_effect_book: {
        const f32 s = std::sin(w.opening * k_pi / 2.0f);
        // A closed book has no width, so the glyph is reduced to a point and does not show.
        if (s <= 0.0f) {
          x = w.centre_x, y = w.centre_y;
          break;
        }
        const f32 dx = x - w.centre_x;
        f32 k = w.width != 0.0f ? std::fabs(dx / w.width) : 0.0f;
        // Glyphs that reach over the spine get a negative factor, which carries the slant of their
        // own page on in a straight line. Without it they would kink at the spine.
        if ((dx > 0 && fx->page == 0) || (dx < 0 && fx->page == 1)) k = -k;
        // Pages lean more the further they are from the spine. At opening 1/3, s is 0.5; with
        // width 100, a corner 50 right and 20 below the centre moves to 25 right and, by 0.5 * 20
        // * 0.5, to 25 below.
        const f32 ny = y + (1.0f - s) * (y - w.centre_y) * k;
        x = w.centre_x + s * dx;
        y = ny;
        break;
      }
      case oyaji_effect_card: {
        // Here an opening of 0 is the upright card and 1 the edge-on one, whose height has shrunk
        // to nothing.
        const f32 c = std::cos(w.opening * k_pi / 2.0f);
        const f32 dx = x - w.centre_x;
        const f32 t = w.width != 0.0f ? dx * w.opening / w.width : 0.0f;
        const f32 term = w.spine * t;
        // The sign test parts corners above and below the centre. With spine 20, width 100,
        // opening 0.5 and a corner 50 out, the term is 5: below the centre it lands at 45, above
        // at 55. This uses the old y, so x must be set before y.
        x = dx * (y - w.centre_y) * t >= 0.0f ? w.centre_x + dx - term : w.centre_x + dx + term;
        y = w.centre_y + (y - w.centre_y) * c;
        break;
      }
      case oyaji_effect_morph: {
        const f32* b = w.morph_box;
        const f32 bw = b[2] - b[0], bh = b[3] - b[1];
        const struct nk_vec2* q = w.morph_quad;
        if (bw == 0.0f || bh == 0.0f) break;
        const f32 fu = (x - b[0]) / bw, fv = (y - b[1]) / bh;
        // Bilinear weights of the four target corners, which add up to 1: the middle of the box
        // gets 0.25 of each. fu and fv are taken before x and y are overwritten.
        const f32 w0 = (1 - fu) * (1 - fv), w1 = fu * (1 - fv), w2 = fu * fv, w3 = (1 - fu) * fv;
        x = w0 * q[0].x + w1 * q[1].x + w2 * q[2].x + w3 * q[3].x;
        y = w0 * q[0].y + w1 * q[1].y + w2 * q[2].y + w3 * q[3].y;
        break;
      }
      default: break;
    }
  }
}

void oyaji_draw_cell(ui_widget* target, const std::string& text, nk_color colour, i32 align,
                     const oyaji_window& w, const f32* clip, f32 x, f32 y, f32 max_width) {
  if (text.empty()) return;
  const f32 saved = font_get_scale();
  if (max_width > 0.0f) {
    const f32 width = text_width_utf8(text.c_str());
    // Shrinks relative to the scale in force: at 0.8, a text 135 wide with a limit of 108 is drawn
    // at 0.64.
    if (width > max_width) font_set_scale(saved * max_width / width);
  }
  if (w.turning) {
    const f32 width = text_width_utf8(text.c_str());
    // The bending draw call takes a left edge and no alignment, so the edge is worked out here
    // from the width after any shrinking.
    const f32 x0 = align == text_align_centre ? x - width / 2.0f : align == text_align_right ? x - width : x;
    oyaji_fx fx{&w, 0};
    // The page side matters for the book effect alone, and the positive scale is needed for the
    // division below.
    if (w.effect == oyaji_effect_book && w.sx > 0.0f) {
      const f32 left = oyaji_to_px(w, x0, 0).x, right = oyaji_to_px(w, x0 + width, 0).x;
      if (left >= w.centre_x) {
        fx.page = 1;
        text_draw_utf8_fx(target, text.c_str(), colour, clip, book_page_glyph_fx, &fx, x0, y);
      } else if (right <= w.centre_x) {
        text_draw_utf8_fx(target, text.c_str(), colour, clip, book_page_glyph_fx, &fx, x0, y);
      } else {
        // The spine in game units: with the picture starting at pixel 100, a scale of 3 and the
        // centre at 484, it is 128.
        const f32 cu = (w.centre_x - static_cast<f32>(w.game_rect[0])) / w.sx;
        // A text across the spine is drawn twice, once per page with that page's bend, and each
        // half is cut at the spine so that no part shows twice. These halves stand in for the clip
        // argument.
        const f32 halves[2][4] = {{0, 0, cu, 240}, {cu, 0, 256, 240}};
        for (i32 page = 0; page < 2; ++page) {
          fx.page = page;
          text_draw_utf8_fx(target, text.c_str(), colour, halves[page], book_page_glyph_fx, &fx, x0, y);
        }
      }
    } else {
      text_draw_utf8_fx(target, text.c_str(), colour, clip, book_page_glyph_fx, &fx, x0, y);
    }
  } else if (w.opening > 0.0f) {
    text_draw_utf8(target, text.c_str(), colour, align, clip, x, y);
  }
  // Undoes the shrinking, so the next cell starts from the scale its function has set.
  font_set_scale(saved);
}

void flip_marker_points(const oyaji_book_shape& b, f32 opening, const oyaji_window& w,
                        struct nk_vec2 out[6]) {
  // Opening 0 to 1 gives f 0 to 1. As the pages widen the flare at their outer edges shrinks to 0:
  // the lists at opening 1/3 are 58 units wide per page with outer edges from y 10 to 130, while
  // the spine stays at 26 to 114.
  const f32 f = std::sin(opening * k_pi / 2.0f);
  const f32 flare = (1.0f - f) * b.flare;
  out[0] = oyaji_to_px(w, b.cx - f * b.half_width, b.cy - b.half_height - flare);
  out[1] = oyaji_to_px(w, b.cx, b.cy - b.half_height);
  out[2] = oyaji_to_px(w, b.cx + f * b.half_width, b.cy - b.half_height - flare);
  out[3] = oyaji_to_px(w, b.cx + f * b.half_width, b.cy + b.half_height + flare);
  out[4] = oyaji_to_px(w, b.cx, b.cy + b.half_height);
  out[5] = oyaji_to_px(w, b.cx - f * b.half_width, b.cy + b.half_height + flare);
}

void draw_flip_marker(ui_widget* target, const oyaji_book_shape& b, bool outline, f32 opening,
                      const oyaji_window& w) {
  struct nk_vec2 p[6];
  flip_marker_points(b, opening, w, p);
  if (outline) {
    hud_add_polyline(target, p, 6, b.outline, w.sx);
    return;
  }
  // Both pages share the spine edge, points 1 and 4, so they meet without a gap at each stage of
  // the turn.
  const struct nk_vec2 left[4] = {p[0], p[1], p[4], p[5]};
  const struct nk_vec2 right[4] = {p[1], p[2], p[3], p[4]};
  hud_add_color_quad(target, left, b.fill, nullptr);
  hud_add_color_quad(target, right, b.fill, nullptr);
}

void draw_oyaji_scroll_marks(ui_widget* target, i32 list_kind) {
  i32 max_scroll = 0, count = 0;
  bool two = false;
  // The stock and gem lists share one window. The menu and the enemy page have no marks and give
  // -1.
  const i32 window = list_kind == oyaji_list_items || list_kind == oyaji_list_gems ? oyaji_item_list
                     : list_kind == oyaji_list_b_kind                              ? oyaji_list_b
                     : list_kind == oyaji_list_m_kind                              ? oyaji_list_m
                     : list_kind == oyaji_list_voice                               ? oyaji_voice_list
                     : list_kind == oyaji_list_g_kind                              ? oyaji_list_g
                                                                                   : -1;
  if (window < 0 || !oyaji_list_table(list_kind, &max_scroll, &count, &two)) return;
  oyaji_state& s = oyaji();
  const oyaji_window& w = s.windows[window];
  oyaji_tracking& t = s.tracking;
  // Not just drawing: this tells the tracking which list is current and how far it scrolls, so a
  // list that skips this call leaves the former values there.
  t.window = window, t.list_kind = list_kind, t.max_scroll = max_scroll, t.row_count = count,
  t.two_columns = two;
  const i32 scroll = rec16(w.record, shop_record::scroll);
  const u32 colour = oyaji_pulse_color();
  // The upper mark shows when there are rows above, the lower one when the maximum is not yet
  // reached, so a list that fits shows neither.
  if (scroll >= 1) {
    const struct nk_vec2 up[3] = {oyaji_to_px(w, 128, 22), oyaji_to_px(w, 131, 28), oyaji_to_px(w, 125, 28)};
    add_outline(target, up, 3, colour, w.sx);
  }
  if (scroll < max_scroll) {
    const struct nk_vec2 down[3] = {oyaji_to_px(w, 128, 118), oyaji_to_px(w, 125, 112),
                                    oyaji_to_px(w, 131, 112)};
    add_outline(target, down, 3, colour, w.sx);
  }
}

void draw_oyaji_menus(ui_widget* target) {
  // Leaves before the bucket is pushed, so push and pop stay paired.
  if (!target) return;
  bucket_push("librarian_bucket");
  // Both guards need names: an unnamed temporary would end at once, before the windows below are
  // drawn.
  const klvr::scoped_value throwaway_hud(hud_retain_children, u8{0});
  const klvr::scoped_value throwaway_text(text_retain_children, u8{0});
  if (oyaji_select_font()) {
    draw_main_menu(target);
    draw_item_list(target);
    draw_purchase(target);
    draw_card(target);
    draw_list_b(target);
    draw_list_g(target);
    draw_list_m(target);
    draw_voice_list(target);
    // The lists leave their own scale behind, so the overlay font is selected afresh for the enemy
    // page.
    oyaji_select_font();
    draw_enemy_page(target);
  }
  // The marks hold for one pass: a window has to be reported again before the next drawing or it
  // disappears. This also runs when the font was not available, but must stay after the drawing,
  // which reads them.
  for (oyaji_window& w : oyaji().windows) w.visible = 0, w.turning = 0;
  bucket_pop();
}
