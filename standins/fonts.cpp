// Stand-in for the fonts until they land: no font is loaded.
#include "text/fonts.h"

void load_fonts() {}
void free_fonts() {}
