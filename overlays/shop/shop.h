#pragma once
// The shop and library windows of the library stage (module 9): one
// high-resolution twin per game window that follows the game's records,
// the touch geometry the touch controls ask for, the drawing over the game
// picture, and the library's enemy page.
//
// Game records are kept as guest addresses and every field is read through
// the checked guest accessors: a record, table or text that lies outside
// guest memory reads as empty and is never written.
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_records.h"
#include "gui/nk.h"
#include "klvr/language.h"
#include "klvr/types.h"
#include "overlays/overlays.h"

struct ui_widget;

// Fields of the game window records that the hooks receive (byte
// offsets, 16-bit values but for the 32-bit window number).
namespace shop_record {
constexpr u32 state = game::object_state;
constexpr u32 mode = 48;
constexpr u32 number = 100;
constexpr u32 menu_scroll = 124;
constexpr u32 card_angle = 126;
constexpr u32 cursor = 128;
constexpr u32 scroll = 130;
constexpr u32 column = 132;
constexpr u32 max_scroll = 134;
}  // namespace shop_record

// The windows in drawing order.
enum oyaji_window_id : i32 {
  oyaji_menu = 0,    // main menu (post call 231)
  oyaji_item_list,   // 234
  oyaji_purchase,    // win1, 232
  oyaji_card,        // win2, the description card, 233
  oyaji_list_b,      // 235
  oyaji_list_m,      // 239, the enemy list
  oyaji_enemy_page,  // wine, 236
  oyaji_voice_list,  // winf, 237 (Japanese language only)
  oyaji_list_g,      // 238
  oyaji_window_count,
};

enum oyaji_effect : i32 { oyaji_effect_book = 1, oyaji_effect_card = 2, oyaji_effect_morph = 3 };

// List kinds (oyaji_list_kind).
enum : i32 {
  oyaji_list_none = -1,
  oyaji_list_menu = 0,
  oyaji_list_items = 1,
  oyaji_list_gems = 2,
  oyaji_list_b_kind = 3,
  oyaji_list_m_kind = 4,
  oyaji_list_enemy = 5,
  oyaji_list_voice = 6,
  oyaji_list_g_kind = 7,
};

struct oyaji_window {
  guest_addr record = 0;  // the hooked function's a0; 0 when none or unusable
  u8 visible = 0;
  i16 hook_state = 0;
  i16 state = 0;
  u8 turning = 0;
  i32 effect = oyaji_effect_book;
  f32 centre_x = 0, centre_y = 0, spine = 0, width = 0, half_height = 0;  // pixels
  f32 opening = 0;
  // Main menu: the morph's source box {x0, y0, x1, y1} and target corners
  // (top left, top right, bottom right, bottom left), pixels.
  f32 morph_box[4] = {};
  struct nk_vec2 morph_quad[4] = {};
  f32 sx = 0, sy = 0;
  i32 game_rect[4] = {};
};

struct oyaji_pulse {
  i32 phase = 0;
  i32 step = 0;
};

// Touch tracking of the current list.
struct oyaji_tracking {
  bool active = false;
  i32 window = -1;
  i32 list_kind = -1;
  i32 max_scroll = 0;
  i32 row_count = 0;
  bool two_columns = false;
  i32 start_x = 0, start_y = 0, x = 0, y = 0;
};

// The enemy page's texts.
struct oyaji_enemy_page_state {
  std::string name, number, level, hit_points;
  std::string resist[4];  // strong, immune, weak, absorb
  u8 resist_flag[4] = {};
  std::string drops[2];
  std::string experience;
  std::string lines[2];
  i32 index = -1;
};

struct oyaji_state {
  oyaji_window windows[oyaji_window_count];
  i32 window_kind = 0;
  i32 list_kind = oyaji_list_none;
  i32 pending_touch = -1;
  oyaji_pulse highlight{0, 16};  // stepped by the main-menu hook
  oyaji_pulse outline{0, 0};     // the main menu box's outline, stepped by the drawing
  u32 saved_menu_word = 0;
  bool gem_selling = false;
  i32 absolute_row = 0;
  oyaji_tracking tracking;
  i32 achievements_suspended = 0;
  i32 monster_index = -1;
  i32 picture_slot = 0;
  std::string description;  // the description card's text
  oyaji_enemy_page_state page;
};
oyaji_state& oyaji();

// ---- Hooks and post calls ----

int oyaji_on_menu();
int oyaji_on_window_hook(i32 window);
int book_window_sub();
int oyaji_on_read_monster();
int achievements_off_hook();
int achievements_on_hook();
void post_oyaji_menu();
void post_oyaji_window(i32 window);
void post_read_monster();

// ---- Queries of the touch controls (the rest in overlays/overlays.h) ----

// oyaji_list_touch gives the pad flags the list wants: 0x10 step up, 0x40
// step down, 0x20 / 0x80 change column.
u32 oyaji_list_scroll();

// The list's maximum scroll and row count as the tracking and the scroll
// marks use them; false for a kind without a list.
bool oyaji_list_table(i32 list_kind, i32* max_scroll, i32* row_count, bool* two_columns);
// The main-menu entry row of touch element 23-29 in this edition, -1 when
// it has none.
i32 oyaji_entry_row(i32 element);

// ---- Drawing ----

struct oyaji_book_shape {
  f32 cx, cy, half_height, half_width, flare;
  u32 fill, outline;
};
extern const oyaji_book_shape oyaji_book_lists, oyaji_book_purchase, oyaji_book_enemy;
void draw_flip_marker(ui_widget* target, const oyaji_book_shape& shape, bool outline, f32 opening,
                      const oyaji_window& w);
// The six corner points in pixels that draw_flip_marker uses.
void flip_marker_points(const oyaji_book_shape& shape, f32 opening, const oyaji_window& w,
                        struct nk_vec2 out[6]);
void draw_oyaji_scroll_marks(ui_widget* target, i32 list_kind);

// What the glyph callback bends: a window and, for the book page, the page
// side (0 left, 1 right).
struct oyaji_fx {
  const oyaji_window* window;
  i32 page;
};
void book_page_glyph_fx(const f32 dst[4], f32 corners[8], void* user);
void oyaji_draw_cell(ui_widget* target, const std::string& text, nk_color colour, i32 align,
                     const oyaji_window& w, const f32* clip, f32 x, f32 y, f32 max_width);

// The purchase window's comparison: the values with the item of stock
// kind 0-4 tried on (left attack, right attack, defence, then the four
// status values); guest memory and the CPU context are left as they were.
bool oyaji_try_on(u16 kind, u16 id, i32 values[7]);

// Prices: "%d", or outside the Japanese edition from 1000 up "%d %03d".
std::string oyaji_price_text(i32 value);
// Gold: "%d" in the Japanese edition, otherwise grouped by thousands with
// single spaces.
std::string oyaji_gold_text(i32 value);

// ---- The enemy page ----

bool uv_name_to_utf8(guest_addr a, std::string& out);
i32 element_list_text(std::string& out, u32 mask);
void game_item_name(std::string& out, u32 item);
void draw_enemy_page(ui_widget* target);
// The page picture: 96 x 112 RGBA pixels from video memory at (32, 256).
void oyaji_enemy_picture(std::vector<u8>& rgba);
// The Japanese page's description split (16 characters on the first line).
void split_jp_description(const std::vector<u32>& cps, std::string lines[2]);
// The other edition's: moves whole words to the second line while the
// first is wider than `width` units in the current font.
void split_description(std::vector<u32> line1, std::string lines[2], f32 width);

// ---- Texts ----

struct oyaji_labels {
  const char* menu[7];
  const char* gems[7];
  const char* sold_out;
  const char* purchase[3];  // number owned, already owned, not owned yet
  const char* attack;
  const char* defence;
  const char* left;
  const char* right;
  const char* status[4];
  const char* gold;
};
// The labels of a language (clamped to 0 to language_count - 1).
const oyaji_labels& oyaji_labels_for(i32 language);
extern const i32 oyaji_gem_prices[7];
extern const char* const oyaji_enemy_labels[language_count][11];
extern const char* const oyaji_element_names[language_count][12];
extern const u32 oyaji_element_bits[11];
// The texts that come with the game data (game tables "shop_boss_name",
// "shop_music_title", "shop_special_item", "shop_special_text",
// "shop_voice_text"), empty when absent.
std::string oyaji_boss_name(i32 language, i32 index);
std::string oyaji_music_title(i32 language, i32 index);
std::string oyaji_special_item(i32 language, i32 index);
std::string oyaji_special_text(i32 language, i32 index);
std::string oyaji_voice_text(i32 index);  // 0 the recording note, 1-8 the cast

// ---- Shared helpers ----

// Game units to window pixels with a window's scales.
struct nk_vec2 oyaji_to_px(const oyaji_window& w, f32 x, f32 y);
// The font of the overlays in game units at scale 1.0.
bool oyaji_select_font();
i32 oyaji_language();
// Marks the game window `number` and the windows chained from it (at most
// `limit`) as not drawn.
void oyaji_hide_game_windows(i32 number, i32 limit);
// The guest address of game window `number`, 0 when outside memory.
guest_addr oyaji_game_window(i32 number);
