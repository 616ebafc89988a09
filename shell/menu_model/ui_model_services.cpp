// What the game widgets of the UI read of the shell: the place names and
// the fields of the model's entries and familiar records.
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "ui/widgets/game_services.h"

namespace {

void read_entry(const model_entry* e, ui_entry_fields* out) {
  *out = {};
  if (!e) return;
  out->name = e->name;
  out->icon = e->id;
  out->kind = e->kind;
  out->count = e->count;
}

void read_familiar(const model_familiar* f, ui_familiar_fields* out) {
  *out = {};
  if (!f) return;
  out->kind = f->kind;
  out->level = f->level;
  out->experience = f->experience;
}

}  // namespace

void install_menu_model_ui_services() {
  ui_game_services s{};
  s.get_shell_text = get_shell_text;
  s.read_entry = read_entry;
  s.read_familiar = read_familiar;
  ui_set_game_services(&s);
}
