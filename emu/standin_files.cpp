// Stand-in for the file calls until they land: no file is found.
#include "emu/files.h"

i32 GetFileSizeNoRetry(const char*) { return -1; }
u32 DVD_OpenSeekRead(guest_addr, guest_addr, u32, u32) { return 0; }
