#pragma once
// What each backend (desktop or Android) supplies to platform.h. Private to
// platform/.
#include <string>

#include "klvr/types.h"

std::string backend_storage_path();
void backend_sign_in();
void backend_post_achievement(const char* service_id, bool flag);
void backend_show_achievements();
bool backend_open_scheme(const char* text);
f32 backend_display_dpi();
f32 backend_refresh_rate();
i32 backend_current_language();
union SDL_Event;
void backend_map_event(SDL_Event* event);
