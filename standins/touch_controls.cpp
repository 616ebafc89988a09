// Stand-in for the touch controls until they land.
#include "shell/controls/input.h"

void reset_touch_controls() {}
