#pragma once
// The base folder of the game data: the storage folder with its trailing
// "/". Game files lie under base + "assets/". Set once at start-up (the
// shell's init_paths, a tool's or a test's set-up); every layer reads it
// here. Empty until set: paths are then relative to the working folder.
#include <string>

void set_base_dir(std::string dir);
const std::string& base_dir();
// base_dir() + "assets/" + relative: a game file's path.
std::string asset_path(const std::string& relative);
