#pragma once
// File calls of the game: sizes and reads of files under the assets folder.
#include "emu/guest_memory.h"

// System call 11: size in bytes of the file that stands for a game path,
// or -1 when none is found.
i32 GetFileSizeNoRetry(const char* path);
// System call 12: reads count bytes from offset of the file for the game
// path at guest address path into guest memory at dest; the count read.
u32 DVD_OpenSeekRead(guest_addr path, guest_addr dest, u32 offset, u32 count);
