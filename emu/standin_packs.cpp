// Stand-in for the data packs until they land: every read is finished at
// once and holds nothing.
#include "emu/packs.h"

u32 pack_library_call(u32 n, u32, u32) {
  switch (n) {
    case 193: case 200: case 206: case 213: case 220: return 1;  // *_IsReadFinish
    default: return 0;
  }
}
