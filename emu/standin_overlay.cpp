// Stand-in for the overlay loader until it lands: every slot is empty
// unless a test says otherwise.
#include "emu/overlay.h"

namespace {
i32 g_slot_overlay[7] = {-1, -1, -1, -1, -1, -1, -1};
}

i32 get_slot_overlay(u32 slot) { return slot >= 1 && slot <= 6 ? g_slot_overlay[slot] : -1; }

// Test seam: what get_slot_overlay answers for a slot.
void standin_set_slot_overlay(u32 slot, i32 overlay) {
  if (slot >= 1 && slot <= 6) g_slot_overlay[slot] = overlay;
}

u32 slot_of_address(guest_addr a) {
  static const guest_addr jp[6] = {0x090CC600u, 0x091C9380u, 0x09225F80u,
                                   0x0925BC00u, 0x09265080u, 0x09268000u};
  static const guest_addr other[6] = {0x090DC980u, 0x09237680u, 0x092A6200u,
                                      0x092E7600u, 0x092F2E00u, 0x092F6C00u};
  const guest_addr* b = is_jp_edition ? jp : other;
  for (u32 s = 6; s >= 1; --s)
    if (a >= b[s - 1]) return s;
  return 0;
}

void load_overlay(i32, guest_addr, u32) {}
