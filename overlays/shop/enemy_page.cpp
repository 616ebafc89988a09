// The library's enemy page: when the game reads an enemy's entry the post
// call builds the page's texts in the player's language and copies the
// enemy's picture out of video memory; the enemy-page window draws them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/hle/syscalls.h"
#include "klvr/language.h"
#include "klvr/log.h"
#include "klvr/string_format.h"
#include "overlays/shop/shop.h"
#include "text/text_codes.h"
#include "text/text_layout.h"
#include "ui/hud_sprites.h"
#include "ui/texture_bucket.h"

namespace {

constexpr f32 k_pi = 3.14159265358979f;
// The size serves the video memory copy, the upload and the source rectangle of the draw, which
// have to agree.
constexpr i32 k_pic_w = 96, k_pic_h = 112;
constexpr nk_color k_text = {0xC8, 0xD0, 0xD0, 0xFF};
constexpr nk_color k_flagged = {0x00, 0xFF, 0x00, 0xFF};
constexpr nk_color k_none = {0xC8, 0x80, 0x50, 0xFF};
constexpr u32 k_space = 0x20;
// Enemy indices beyond this are not looked up (the list has fewer).
constexpr i32 k_max_index = 0x10000;
// A name without its end marker is cut here.
constexpr u32 k_max_name = 256;

guest_addr enemy_ids() { return game_addr(game::enemy_ids); }

// The text at entry `index` of a table of 4-byte text addresses.
guest_addr text_at(guest_addr table, i32 index) { return guest_read32(table + 4u * static_cast<u32>(index)); }

// The room left in guest memory limits the decoder; with none, out stays empty.
void decode(guest_addr text, std::vector<u32>& out) {
  out.clear();
  const u32 room = guest_room(text);
  if (room) game_text_to_codepoints(guest_ptr(text), room, out);
}

std::string utf8_of(const std::vector<u32>& cps) {
  std::string s;
  codepoints_to_utf8(cps, s, false);
  return s;
}

}  // namespace

// Decodes a name stored as one-byte glyph cells, holding the latest character back so that a
// following mark can be merged into it. False means only that nothing is readable at the address;
// an empty name still returns true.
bool uv_name_to_utf8(guest_addr a, std::string& out) {
  out.clear();
  const u32 room = std::min(guest_room(a), k_max_name);
  if (!room) return false;
  const u8* p = guest_ptr(a);
  std::vector<u32> cps;
  u32 pending = 0;
  bool have = false;
  for (u32 i = 0; i < room; ++i) {
    const u8 b = p[i];
    if (b == 0xFF) {
      // 0xFF followed by 0, or as the last readable byte, ends the name. Followed by anything else
      // it is a prefix, and the next byte, consumed here, is the cell of a mark.
      if (i + 1 >= room || p[i + 1] == 0) break;
      const u32 mark = uv_to_unicode(p[++i], true);
      // A mark with no character before it yields 0, which ends the name below.
      pending = have ? combine_kana_mark(pending, mark) : 0;
      have = true;
    } else {
      u32 c = uv_to_unicode(b, true);
      if (c == 0xFFFFFFFFu) c = missing_glyph_char;
      if (have) cps.push_back(pending);
      pending = c;
      have = true;
    }
    // Characters before the zero are already in cps, so they are kept.
    if (have && pending == 0) break;
  }
  if (have && pending != 0) cps.push_back(pending);
  codepoints_to_utf8(cps, out, false);
  return true;
}

// Lists the elements whose bits are set in mask, in the order of the name table, with commas
// except in Japanese. With none set, out gets the table's twelfth entry and the result is 0, which
// the draw pass uses to pick the colour.
i32 element_list_text(std::string& out, u32 mask) {
  const i32 language = oyaji_language();
  out.clear();
  bool any = false;
  for (i32 e = 0; e < 11; ++e) {
    if (!((mask >> oyaji_element_bits[e]) & 1)) continue;
    if (any && language != language_japanese) out += ", ";
    out += oyaji_element_names[language][e];
    any = true;
  }
  if (!any) out = oyaji_element_names[language][11];
  return any ? 1 : 0;
}

// Runs the game's own routine on the emulated processor to find the name. The registers are saved
// around it because the interrupted game code still needs them, and v0 must be read before the
// restore overwrites it. If the call fails, out stays empty.
void game_item_name(std::string& out, u32 item) {
  out.clear();
  cpu_context ctx;
  mips_save_context(ctx);
  mips_set_reg(MIPS_A0, item);
  const bool ok = mips_call(game_addr(game::item_name_routine));
  const guest_addr name = mips_get_reg(MIPS_V0);
  if (ok) uv_name_to_utf8(name, out);
  mips_restore_context(ctx);
}

// Splits at a fixed 16 characters without looking for a word boundary: 20 characters give 16 and
// 4. Trailing spaces are dropped from the first line only.
void split_jp_description(const std::vector<u32>& cps, std::string lines[2]) {
  std::vector<u32> first(cps.begin(), cps.begin() + std::min<size_t>(cps.size(), 16));
  std::vector<u32> second;
  if (cps.size() > 16) second.assign(cps.begin() + 16, cps.end());
  while (!first.empty() && first.back() == k_space) first.pop_back();
  lines[0] = utf8_of(first);
  lines[1] = utf8_of(second);
}

// Moves the last word of the first line to the front of the second until the first fits. If "AB CD
// EF" is too wide, EF moves and "AB CD" is measured again; if that is still too wide, CD goes in
// front, giving "AB" and "CD EF". The second line is not measured. Widths come from the selected
// font, so one must be selected beforehand.
void split_description(std::vector<u32> line1, std::string lines[2], f32 width) {
  std::vector<u32> line2;
  while (!line1.empty() && text_measure(line1).right > width) {
    size_t space = line1.size();
    while (space > 0 && line1[space - 1] != k_space) --space;
    if (space == 0) break;  // one word wider than the line: it stays
    if (!line2.empty()) line2.insert(line2.begin(), k_space);
    line2.insert(line2.begin(), line1.begin() + static_cast<std::ptrdiff_t>(space), line1.end());
    line1.resize(space - 1);
  }
  lines[0] = utf8_of(line1);
  lines[1] = utf8_of(line2);
}

// Copies the 96 by 112 picture from video memory at x 32, y 256 into RGBA, top row first.
void oyaji_enemy_picture(std::vector<u8>& rgba) {
  rgba.assign(static_cast<size_t>(k_pic_w) * k_pic_h * 4, 0);
  for (i32 y = 0; y < k_pic_h; ++y) {
    u16 row[k_pic_w];
    vram_read_row({32, 256 + y}, row, k_pic_w);
    for (i32 x = 0; x < k_pic_w; ++x) {
      const u16 v = row[x];
      u8* o = &rgba[(static_cast<size_t>(y) * k_pic_w + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const u32 ch = (v >> (5 * c)) & 31u;
        // Repeating the top bits in the low ones stretches 5 bits over the full range: 31 becomes
        // 255, 16 becomes 132 and 0 stays 0. Red sits in the lowest five bits.
        o[c] = static_cast<u8>(ch << 3 | ch >> 2);
      }
      // The pixel's top bit is ignored, so every pixel is opaque, including those of colour 0.
      o[3] = 255;
    }
  }
}

int oyaji_on_read_monster() {
  // The index is taken now, since an argument register need not survive until the post call builds
  // the page.
  oyaji().monster_index = static_cast<i32>(mips_get_reg(MIPS_A0));
  add_post_syscall(240);
  return 0;
}

void post_read_monster() {
  oyaji_state& s = oyaji();
  oyaji_enemy_page_state& page = s.page;
  // Clearing first means that an early return below leaves an empty page instead of the previous
  // enemy's texts.
  page = {};
  const i32 index = s.monster_index;
  page.index = index;
  if (index < 0 || index >= k_max_index) return;
  bool ok = false;
  const u16 id = guest_read16(enemy_ids() + 2u * static_cast<u32>(index), &ok);
  // Records are 40 bytes long and chosen by the id from the list, not by the list index: id 3
  // starts 120 bytes in. The range check below covers the whole record before its fields are read.
  const guest_addr r = guest_read32(game_addr(game::enemy_records_pointer)) + 40u * id;
  if (!ok || !guest_range_ok(r, 40)) {
    log_warning_once("post_read_monster(): no enemy record for entry %d", index);
    return;
  }
  const i32 language = oyaji_language();
  const char* const* labels = oyaji_enemy_labels[language];
  const auto h16 = [&](u32 off) { return static_cast<i16>(guest_read16(r + off)); };

  uv_name_to_utf8(guest_read32(r), page.name);
  // Entries count from 0 but are shown from 1.
  page.number = string_format(labels[0], static_cast<u32>(index + 1));
  const guest_addr window = s.windows[oyaji_enemy_page].record;
  // The level is shown only when the page's window has a record whose halfword at 48 is not zero;
  // otherwise a fixed label takes its place.
  if (window && guest_read16(window + 48) != 0)
    page.level = string_format(labels[1], static_cast<u32>(guest_read16(r + 22)));
  else
    page.level = labels[2];
  // 9999 is the highest value printed as a number; from 10000 on a label replaces it.
  const i32 hp = h16(4);
  page.hit_points = hp < 10000 ? string_format(labels[3], hp) : std::string(labels[4]);

  std::vector<u8> rgba;
  oyaji_enemy_picture(rgba);
  // The page is drawn from this uploaded copy, not from video memory. Slot 0 means no picture, and
  // the draw pass tests for it too.
  if (s.picture_slot) bucket_upload("librarian_bucket", s.picture_slot, rgba.data(), k_pic_w, k_pic_h, 0);

  // The order must match labels 5 to 8, because the draw pass pairs label 5 + i with result i.
  const u32 masks[4] = {16, 18, 14, 20};  // strong, immune, weak, absorb
  for (int i = 0; i < 4; ++i)
    page.resist_flag[i] = static_cast<u8>(element_list_text(page.resist[i], guest_read16(r + masks[i])));

  // The first drop is looked up even when its number is 0, while a second drop of 0 leaves its
  // text empty.
  game_item_name(page.drops[0], guest_read16(r + 28));
  if (const u16 second = guest_read16(r + 26)) game_item_name(page.drops[1], second);
  page.experience = string_format(labels[10], static_cast<u32>(guest_read16(r + 24)));

  std::vector<u32> cps;
  if (is_jp_edition) {
    // Here the constant is the address of the text table itself. In the other editions it is the
    // address of a pointer to the table, hence the extra read, and the description comes in two
    // parts.
    decode(text_at(game::enemy_descriptions_jp, index), cps);
    split_jp_description(cps, page.lines);
  } else {
    std::vector<u32> second;
    decode(text_at(guest_read32(game::enemy_descriptions_other_first), index), cps);
    decode(text_at(guest_read32(game::enemy_descriptions_other_second), index), second);
    // Keeps the last word of the first part from running into the second, without doubling a space
    // that is already there.
    if (!second.empty() && (cps.empty() || cps.back() != k_space)) cps.push_back(k_space);
    cps.insert(cps.end(), second.begin(), second.end());
    // Splitting needs glyph widths, so without the font the whole description goes into the first
    // line.
    if (oyaji_select_font())
      split_description(std::move(cps), page.lines, 224.0f);
    else
      page.lines[0] = utf8_of(cps);
  }
}

void draw_enemy_page(ui_widget* t) {
  oyaji_state& s = oyaji();
  const oyaji_window& w = s.windows[oyaji_enemy_page];
  if (!w.visible || w.opening == 0.0f) return;
  const oyaji_enemy_page_state& page = s.page;
  // Lowers the heading, level, hit point and description lines in the Japanese edition; the
  // resistance and drop column has its own positions instead.
  const f32 j2 = is_jp_edition ? 2.0f : 0.0f;
  s.list_kind = oyaji_list_enemy;
  draw_flip_marker(t, oyaji_book_enemy, false, w.opening, w);

  // The picture, bent with the left page.
  if (s.picture_slot) {
    const i32 src[4] = {0, 0, k_pic_w, k_pic_h};
    // The area spans 96 by 112 window units, one for each picture pixel.
    const struct nk_vec2 a = oyaji_to_px(w, 20, 68), b = oyaji_to_px(w, 116, 180);
    struct nk_vec2 q[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    // Only the sign matters here. An opening of 0.5 gives about 0.71 and bends the picture, while
    // a negative opening would collapse it to the window's centre.
    const f32 sn = std::sin(w.opening * k_pi / 2.0f);
    // The effect is set on a copy so that the shared window keeps its own.
    oyaji_window bent = w;
    bent.effect = oyaji_effect_book;
    oyaji_fx fx{&bent, 0};
    if (sn > 0.0f) {
      // Each corner moves as the matching glyph corner would.
      const f32 dst[4] = {a.x, a.y, b.x, b.y};
      f32 c[8];
      book_page_glyph_fx(dst, c, &fx);
      for (int i = 0; i < 4; ++i) q[i] = {c[2 * i], c[2 * i + 1]};
    } else {
      for (struct nk_vec2& p : q) p = {w.centre_x, w.centre_y};
    }
    hud_add_bucket_quad(t, static_cast<u32>(s.picture_slot), src, q, 0xFFFFFFFFu);
  }

  const char* const* labels = oyaji_enemy_labels[oyaji_language()];
  const auto cell = [&](const std::string& text, nk_color c, i32 align, f32 x, f32 y, f32 max_w = 0) {
    oyaji_draw_cell(t, text, c, align, w, nullptr, x, y, max_w);
  };
  const auto resist_colour = [&](int i) { return page.resist_flag[i] ? k_flagged : k_none; };
  // A font scale holds for the cells that follow it, so moving a cell across one of these calls
  // changes its size.
  font_set_scale(1.0f);
  cell(page.name, k_text, text_align_left, 16, 28 + j2);
  cell(page.number, k_text, text_align_right, 240, 28 + j2);
  font_set_scale(0.8f);
  cell(page.level, k_text, text_align_left, 36, 48 + j2);
  cell(page.hit_points, k_text, text_align_left, 76, 48 + j2);
  // The Japanese layout puts each resistance beside its label, with the drops limited to a width
  // of 96. The other layout puts the value 10 units below the label, so its rows are 22 apart
  // instead of 19.
  if (is_jp_edition) {
    font_set_scale(1.0f);
    const f32 ys[4] = {50, 69, 88, 107};
    for (int i = 0; i < 4; ++i) {
      cell(labels[5 + i], k_text, text_align_left, 136, ys[i]);
      cell(page.resist[i], resist_colour(i), text_align_left, 168, ys[i]);
    }
    cell(labels[9], k_text, text_align_left, 136, 126);
    font_set_scale(0.9f);
    cell(page.drops[0], k_text, text_align_left, 140, 141, 96);
    cell(page.drops[1], k_text, text_align_left, 140, 153, 96);
    font_set_scale(1.0f);
    cell(page.experience, k_text, text_align_left, 136, 168);
  } else {
    font_set_scale(0.8f);
    const f32 ys[4] = {48, 70, 92, 114};
    for (int i = 0; i < 4; ++i) {
      cell(labels[5 + i], k_text, text_align_left, 136, ys[i]);
      cell(page.resist[i], resist_colour(i), text_align_left, 140, ys[i] + 10);
    }
    cell(labels[9], k_text, text_align_left, 136, 136);
    cell(page.drops[0], k_text, text_align_left, 140, 146);
    cell(page.drops[1], k_text, text_align_left, 140, 156);
    cell(page.experience, k_text, text_align_left, 136, 170);
  }
  font_set_scale(1.0f);
  cell(page.lines[0], k_text, text_align_left, 16, 184 + j2);
  cell(page.lines[1], k_text, text_align_left, 16, 200 + j2);
  draw_flip_marker(t, oyaji_book_enemy, true, w.opening, w);
}
