#pragma once
// What the touch controls ask of the save prompt and of the shop and
// library windows, which lie in a layer above: the overlays fill the table
// and install it at start-up. While none is installed the calls do nothing
// and give 0.
#include "klvr/types.h"

struct overlay_touch_service {
  // Element 14 answers yes, 15 no.
  void (*save_prompt_choose)(i32 element);
  // Mode 0 press, 1 move, 2 release at window pixels (x, y): the pad bits
  // the list wants pressed.
  u32 (*oyaji_list_touch)(i32 mode, i32 x, i32 y);
  // A shop touch button (23 to 29, 33) was released on.
  void (*oyaji_touch_press)(i32 element);
};

// The table must outlive its use; nullptr removes it.
void set_overlay_touch_service(const overlay_touch_service* service);
const overlay_touch_service* installed_overlay_touch_service();
