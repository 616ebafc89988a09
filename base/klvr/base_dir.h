#pragma once
// The base folder of the game data: the storage folder with its trailing
// "/". Game files lie under base + "assets/". Set once at start-up (the
// shell's init_paths, a tool's or a test's set-up); every layer reads it
// here. Empty until set: paths are then relative to the working folder.
// Also the names of the per-edition and per-language folders under it, so
// that every layer spells them the same way.
#include <string>

void set_base_dir(std::string dir);
const std::string& base_dir();
// base_dir() + "assets/" + relative: a game file's path.
std::string asset_path(const std::string& relative);

// The edition folder: "jp" for the Japanese edition's files, "eu" for the
// other's (modules "pspbin/jp/", texture packs "pack/jp/", ...).
const char* edition_folder(bool jp);
// The language folder that the asset path mapping and the music's second
// look-up put before a file name: "/jp" for Japanese, "/en" for every other
// language.
const char* language_folder(bool japanese);
