// Stand-in for the card image and the suspend snapshot until they land:
// nothing is read or written.
#include "shell/shell_services.h"

void load_saves() {}
void term_memory_card() {}
void write_snapshot() {}
