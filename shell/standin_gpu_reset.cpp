// Stand-in for the graphics library's boot reset until it lands.
#include "shell/shell_services.h"

void gpu_reset() {}
