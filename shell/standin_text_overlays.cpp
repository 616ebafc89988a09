// Stand-in for the fonts and the text overlays until they land: no font,
// no overlay.
#include "shell/shell_services.h"

void load_fonts() {}
void free_fonts() {}
void corner_message_reset() {}
void save_prompt_reset() {}
void credits_reset() {}
void dialogue_reset() {}
void caption_reset() {}
void item_popup_reset() {}
void oyaji_reset() {}
void corner_message_init() {}
void save_prompt_install_hooks() {}
void credits_install_hooks() {}
void dialogue_install_hooks() {}
void caption_install_hooks() {}
void item_popup_install_hooks() {}
void oyaji_install_hooks() {}
void save_prompt_shutdown() {}
void credits_shutdown() {}
void item_popup_shutdown() {}
void oyaji_shutdown() {}
void draw_game_overlays(ui_widget*, const i32*) {}
