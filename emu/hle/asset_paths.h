#pragma once
// What the file layer needs from the application around the emulation
// core: the base folder of the game data and the effective language. The
// shell sets both at start-up (the language source once; it is asked on
// every use, so a language change between two boots is followed).
#include <string>

#include "klvr/types.h"

// The storage folder with its trailing "/" (the shell's base_dir). Game
// paths map to base + "assets/" + path. Empty until set: paths are then
// relative to the working folder.
void set_asset_base_dir(std::string dir);
const std::string& asset_base_dir();

// The effective language (0 Japanese, 1 English, ...). Without a source
// it follows the edition: 0 when is_jp_edition, else 1.
using language_source = i32 (*)();
void set_asset_language_source(language_source source);
i32 asset_language();
