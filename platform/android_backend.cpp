// Android backend: the storage path from SDL's glue, the activity's methods
// through the JNI bridge on the activity that SDL holds.
#ifdef __ANDROID__
#include <SDL.h>
#include <SDL_system.h>

#include "platform/backend.h"
#include "platform/jni_bridge.h"
#include "platform/platform.h"

namespace {
// Binds the bridge on first use, on the main thread.
void bind() {
  if (jni_bridge_attached()) return;
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  jni_bridge_attach(env, activity);
  if (env && activity) env->DeleteLocalRef(activity);
}
}  // namespace

std::string backend_storage_path() {
  const char* p = SDL_AndroidGetExternalStoragePath();
  return p ? p : "";
}

void backend_sign_in() {
  bind();
  jni_sign_in();
}

void backend_post_achievement(const char* service_id, bool flag) {
  bind();
  jni_post_achievement(service_id, flag);
}

void backend_show_achievements() {
  bind();
  jni_show_achievements();
}

bool backend_open_scheme(const char* text) {
  bind();
  return jni_open_scheme(text);
}

f32 backend_display_dpi() {
  bind();
  return jni_display_dpi();
}

f32 backend_refresh_rate() {
  bind();
  return jni_refresh_rate();
}

i32 backend_current_language() {
  bind();
  return jni_current_language();
}

void backend_map_event(SDL_Event*) {}
#endif
