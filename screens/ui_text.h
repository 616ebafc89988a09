#pragma once
// The UI text table's start and end.
#include "klvr/types.h"

void ui_text_set_language(i32 language);
void ui_text_shutdown();
