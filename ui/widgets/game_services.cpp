/*
 * Keeps one shared table of callbacks that widgets reach through ui_game. It starts out filled
 * with defaults, and the setter ignores null slots, so a widget can call through any slot without
 * testing it first.
 */
#include "ui/widgets/game_services.h"

namespace {

const char* no_text(u32) { return ""; }
bool no_place(i32, std::string& out) {
  out.clear();
  return false;
}
void no_entry(const model_entry*, ui_entry_fields* out) { *out = {}; }
void no_familiar(const model_familiar*, ui_familiar_fields* out) { *out = {}; }

constexpr ui_game_services defaults = {no_text, no_place, no_entry, no_familiar};
ui_game_services installed = defaults;

}  // namespace

void ui_set_game_services(const ui_game_services* s) {
  if (!s) {
    installed = defaults;
    return;
  }
  // Several layers can install in turn: a null slot keeps what an earlier call put there, not the
  // default.
  if (s->ui_text) installed.ui_text = s->ui_text;
  if (s->get_shell_text) installed.get_shell_text = s->get_shell_text;
  if (s->read_entry) installed.read_entry = s->read_entry;
  if (s->read_familiar) installed.read_familiar = s->read_familiar;
}

const ui_game_services& ui_game() { return installed; }
