// The activity's services, as the shell sees them, over either backend.
#include "platform/backend.h"
#include "platform/platform.h"

namespace {
bool g_bridge_ready = false;
}  // namespace

std::string platform_storage_path() { return backend_storage_path(); }

int init_java_bridge() {
  if (g_bridge_ready) return 0;
  // Raised whatever becomes of the sign-in, which reports nothing back, so a failed one is not
  // repeated on the next call.
  g_bridge_ready = true;
  backend_sign_in();
  return 0;
}

void reset_java_bridge() { g_bridge_ready = false; }

void post_achievement_id(const char* service_id) {
  // The desktop backend appends this text to a std::string, which must not be given a null
  // pointer.
  backend_post_achievement(service_id ? service_id : "", false);
}

void show_achievements() { backend_show_achievements(); }

void open_scheme(const char* text) { (void)backend_open_scheme(text ? text : ""); }

int platform_feature_on() { return 1; }

f32 java_display_dpi() { return backend_display_dpi(); }
f32 java_refresh_rate() { return backend_refresh_rate(); }
i32 java_current_language() { return backend_current_language(); }

void platform_map_event(SDL_Event* event) { backend_map_event(event); }
