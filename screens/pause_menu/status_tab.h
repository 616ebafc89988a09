#pragma once
// The Status tab (page 2): its builder and its tables.
#include <array>
#include "screens/pause_menu/pause_state.h"
#include "ui/widgets/containers.h"

void init_status_menu();

// The four tables (top left, bottom left, top right, bottom
// right) of the last build.
std::array<ui_multi_col_container_widget*, 4> status_tables();
