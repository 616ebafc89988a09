// Stand-in for the touch controls until they land.
#include "shell/shell_services.h"

void reset_touch_controls() {}
