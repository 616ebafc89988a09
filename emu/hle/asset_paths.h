#pragma once
// What the file layer needs from the application around the emulation
// core besides the base folder (klvr/base_dir.h): the effective language.
// Every boot of the game sets the language source again; it is asked on
// every use, so a language change between two boots is followed.
#include "klvr/types.h"

// The effective language (0 Japanese, 1 English, ...). Without a source
// it follows the edition: 0 when is_jp_edition, else 1.
using language_source = i32 (*)();
void set_asset_language_source(language_source source);
i32 asset_language();
