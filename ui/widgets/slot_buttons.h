#pragma once
// Framed slot buttons that show one record of the game: a memory-card save,
// an inventory or equipment item, a relic, a familiar. All share the
// main-button frame, a glow strip with the picture on the left, texts on
// the right, and a white selection box that lights up while hovered and
// turns red while the slot is the selected one.
#include "ui/widgets/button.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/game_services.h"
#include "ui/widgets/label.h"

// The texts a save slot shows.
struct save_slot_texts {
  std::string name, place, level, gold, time, completion;
};
save_slot_texts save_slot_texts_of(const save_slot_header& h);

// The shared parts: frame, selection box, content area.
struct ui_slot_parts {
  ui_widget* frame = nullptr;  // the button's background
  ui_select_box_white_widget* select_box = nullptr;
  ui_widget* content = nullptr;
};

struct ui_save_slot_btn_widget : ui_btn_widget {
  ui_select_box_white_widget* select_box = nullptr;
  ui_label_widget* name_label = nullptr;
  ui_label_widget* place_label = nullptr;
  i32 slot_index = -1;
  u8 selected = 0;

  void draw(nk_context* ctx) override;
  void build(const save_slot_header* header);
  // Shows `header` (read while building; null gives an empty framed slot).
  static ui_save_slot_btn_widget* create(const save_slot_header* header);
};

struct ui_item_slot_btn_widget : ui_btn_widget {
  const model_entry* entry = nullptr;  // not owned
  ui_widget* content = nullptr;
  ui_label_widget* name_label = nullptr;
  ui_select_box_white_widget* select_box = nullptr;
  u8 selected = 0;
  u8 usable = 1;

  void update() override;
  void draw(nk_context* ctx) override;
  void init(const model_entry* e, bool show_count, f32 x, f32 y, f32 w, f32 h);
  // Replaces the picture and texts.
  void set_item(const model_entry* e, bool show_count);
  static ui_item_slot_btn_widget* create(const model_entry* e, bool show_count);
};

struct ui_relic_slot_btn_widget : ui_item_slot_btn_widget {
  ui_image_widget* marker = nullptr;  // child of the frame
  u8 marker_shown = 0;

  void draw(nk_context* ctx) override;
  static ui_relic_slot_btn_widget* create(const model_entry* e);
};

struct ui_familiar_slot_btn_widget : ui_btn_widget {
  const model_familiar* familiar = nullptr;  // not owned
  ui_select_box_white_widget* select_box = nullptr;
  ui_label_widget* name_label = nullptr;
  ui_label_widget* level_label = nullptr;
  ui_label_widget* experience_label = nullptr;
  u8 selected = 0;

  void draw(nk_context* ctx) override;
  void build(const model_familiar* f);
  static ui_familiar_slot_btn_widget* create(const model_familiar* f);
};

// What a familiar slot of familiar kind `kind` shows: its name and the
// words before its level and its experience (kana words for kinds 5 and 6
// in Japanese).
struct familiar_slot_words {
  std::string name, level, experience;
};
familiar_slot_words familiar_slot_words_of(u8 kind);

// The highlight rule of all slot buttons: box shown while selected or
// hovered, red while selected, its fill white while hovered.
void slot_highlight(ui_select_box_white_widget* box, bool selected, bool hovered);
