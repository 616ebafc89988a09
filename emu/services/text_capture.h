#pragma once
// What the sprite-list renderer asks of the text overlays: a look at the
// game's corner-message box before the sprite entries are converted, and
// the close check after them. The text overlays fill the table and install
// it at start-up; while none is installed the renderer skips both.
#include "klvr/types.h"

struct text_capture_service {
  // Reads the game's corner window number; when it names the corner box
  // (a shaded quad on the bottom line), takes its text and marks the entry
  // hidden (flags 8). Called at the start of every render_sprite_entries;
  // gives back the value it is passed.
  u32 (*corner_message_capture)(u32 value);
  // When the game's corner close word is 1, forgets the captured box.
  // Called at the end of render_sprite_entries (not in a fill frame);
  // gives back the value it is passed.
  u32 (*corner_message_check)(u32 value);
};

// Installing a table: it must outlive its use; nullptr removes it. The
// pointer lives in this header, constant-initialized, so that installing
// needs no link to the emulation core. The units that answer install
// their tables when the application starts (install_app_services), and
// the tools and tests that run the guest install what they need.
namespace service_tables {
inline const text_capture_service* text_capture = nullptr;
}  // namespace service_tables
inline void set_text_capture_service(const text_capture_service* service) {
  service_tables::text_capture = service;
}
// The installed table, or nullptr.
inline const text_capture_service* installed_text_capture_service() { return service_tables::text_capture; }
