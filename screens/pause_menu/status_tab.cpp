// The Status tab: the character's name, level, condition, experience,
// money, rooms, kills, play time, HP, MP, hearts and attributes over the
// portrait, read-only. The values are the model's status texts, fetched
// once while the page is built; refresh_stats_panel rewrites the eleven
// that equipment, relics and familiars change.
#include "screens/pause_menu/status_tab.h"

#include <string>
#include <vector>

#include "screens/pause_menu/pause_menu.h"
#include "screens/ui_text.h"
#include "ui/sprite.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/frame_box.h"

namespace {

constexpr f32 k_cell_w = 200, k_cell_h = 65;
constexpr f32 k_att_w = 150;
constexpr ui_text_id k_att_label = txt_att;

// A row: the label (a UI text, or a literal when text is 0) and the value
// id (0: no value, an empty cell).
struct status_row {
  ui_text_id label;
  i32 value;
};

struct status_table {
  struct nk_vec2 position;
  struct nk_vec2 corner;  // anchor and pivot
  std::vector<status_row> rows;
};

// The name row's label is the same literal in every language.
constexpr const char* k_name = "TAVREL";

const status_table k_tables[4] = {
    {{20, 30}, {0, 0}, {{0, 0}, {txt_level, stat_level}, {txt_condition, stat_condition}}},
    {{20, -30},
     {0, 1},
     {{txt_exp, stat_experience},
      {txt_next, stat_next},
      {txt_gold, stat_gold},
      {txt_rooms, stat_rooms},
      {txt_kills, stat_kills},
      {txt_time, stat_time}}},
    {{-20, 30}, {1, 0}, {{txt_hp, stat_hp}, {txt_mp, stat_mp}, {txt_heart, stat_hearts}}},
    {{-20, -30},
     {1, 1},
     {{txt_str, stat_str},
      {txt_con, stat_str + 1},
      {txt_int_stat, stat_str + 2},
      {txt_lck, stat_str + 3},
      {txt_r, stat_attack_right},
      {txt_l, stat_attack_left},
      {txt_def, stat_defence}}},
};

ui_label_widget* cell_label(const std::string& text, f32 w) {
  ui_label_widget* l = ui_label_widget::create(text);
  l->rect.w = w;
  l->rect.h = k_cell_h;
  l->max_size = {w, k_cell_h};
  return l;
}

std::array<ui_multi_col_container_widget*, 4> g_tables = {};

}  // namespace

void init_status_menu() {
  const game_state_model& m = pause_menu_model();
  ui_layer_widget* page = add_pause_page(pause_page_status);

  ui_widget* panel = ui_widget::create();
  panel->rect = pause_panel_rect;

  ui_image_widget* portrait = ui_image_widget::create(ui_get_sprite(sprite_status_portrait));
  portrait->anchor = portrait->pivot = {0.5f, 0.5f};
  ui_widget::add_child(panel, portrait, ui_child_retain);

  i32 kept = 0;
  for (const status_table& t : k_tables) {
    ui_multi_col_container_widget* table = ui_multi_col_container_widget::create(2);
    table->equal_widths = 1;
    table->columns[1]->set_layout({0, 0, 0, 0, 0}, 2);
    const bool attributes = &t == &k_tables[3];
    for (const status_row& row : t.rows) {
      const std::string label_text = row.label ? std::string(ui_text(row.label)) : std::string(k_name);
      const std::string value_text = row.value ? get_stat_text(m, row.value) : std::string();
      if (attributes && row.value == stat_attack_right) {
        // "ATT" stands in the label column between the "R" and "L" rows.
        ui_col_container_widget* col = table->columns[0];
        ui_label_widget* att = cell_label(ui_text(k_att_label), k_att_w);
        att->rect.x = col->cursor.x;
        att->rect.y = col->cursor.y + k_cell_h / 2;
        att->anchor = att->pivot = {0, 0};
        ui_widget::add_child(col, att, ui_child_retain);
      }
      const bool attack = attributes && (row.value == stat_attack_right || row.value == stat_attack_left);
      ui_col_offset label_offset;
      if (attack) label_offset.x = k_att_w + 10;
      table->add(0, cell_label(label_text, k_cell_w), label_offset, ui_col_align_default);
      if (value_text.empty()) {
        table->add_space(1, {0, k_cell_h, 0}, true);
        continue;
      }
      ui_label_widget* value = cell_label(value_text, k_cell_w);
      table->add(1, value, {}, ui_col_align_default);
      // The condition, HP, MP, HEART and every attribute value are kept.
      const bool keep = row.value == stat_condition || &t == &k_tables[2] || attributes;
      if (keep && kept < status_value_label_count) pause_shared.status_value_labels[kept++] = value;
    }
    g_tables[static_cast<size_t>(&t - k_tables)] = table;
    table->rect.x = t.position.x;
    table->rect.y = t.position.y;
    table->anchor = table->pivot = t.corner;
    ui_widget::add_child(panel, table, ui_child_retain);
  }

  ui_window_box_widget* frame = ui_window_box_widget::create({0, 0, pause_panel_rect.w, pause_panel_rect.h});
  frame->anchor = frame->pivot = {0.5f, 0.5f};
  ui_widget::add_child(menu_box_content(frame), panel, ui_child_retain);
  ui_widget::add_child(page, frame, ui_child_retain);

  pause_shared.page_focus[pause_page_status] = pause_resume_button();
}

std::array<ui_multi_col_container_widget*, 4> status_tables() { return g_tables; }
