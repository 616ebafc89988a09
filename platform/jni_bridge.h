#pragma once
// JNI bridge on the application's Java activity.
//
// The Android backend hands the bridge the main thread's JNI environment and
// the activity (from SDL_AndroidGetJNIEnv and SDL_AndroidGetActivity); the
// tests hand in those of a JVM of their own. The bridge looks the activity's
// class and its seven methods up once, keeps global references of the
// activity and the class, and checks every call: a missing method or a Java
// exception (cleared, with a "WARNING: " line) gives the fallback answer.
#include <jni.h>

#include "klvr/types.h"

// Binds the bridge to an activity (a global reference is kept; the caller
// keeps its own reference). The same activity again does nothing; another
// one replaces the old binding; a null env or activity unbinds. Must be
// called on the thread the env belongs to, which makes every later call.
void jni_bridge_attach(JNIEnv* env, jobject activity);
// True while an activity is bound.
bool jni_bridge_attached();

// signIn(), once per bound activity; later calls do nothing.
void jni_sign_in();
// postAchievement(id, flag).
void jni_post_achievement(const char* id, bool flag);
// showAchievements().
void jni_show_achievements();
// openScheme(text): the answer, false when there is none.
bool jni_open_scheme(const char* text);
// getDisplayDpi(), getRefreshRate(), getCurrentLanguage(); fallbacks 72 dpi,
// 60 Hz and index 1 (English).
f32 jni_display_dpi();
f32 jni_refresh_rate();
i32 jni_current_language();
