// Stand-in for the UI text table's start and end: both do nothing.
#include "screens/ui_text.h"

void ui_text_set_language(i32) {}
void ui_text_shutdown() {}
