// Stand-in for the overlay slots, data packs and asset files until they
// land: nothing to reset, no file found.
#include <cstdio>

#include "shell/shell_services.h"

void reset_overlay_slots() {}
void term_overlay_slots() {}
void init_pack_slots() {}
void term_pack_slots() {}
u32 load_file_to_guest(const char* path, guest_addr, u32, u32, u32* file_size) {
  if (file_size) *file_size = 0;
  std::printf("Missing file: \"%s\"\n", path ? path : "");
  return 0;
}
