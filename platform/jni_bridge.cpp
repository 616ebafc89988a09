// JNI calls on the activity, each one checked.
#include "platform/jni_bridge.h"

#include <cstdio>

#include "klvr/log.h"
#include "platform/platform.h"

namespace {

// These values index both k_methods and java_bridge::ids, so the order here must match the table's
// rows. m_count stays last because it sizes both arrays.
enum method_index {
  m_sign_in,
  m_post_achievement,
  m_show_achievements,
  m_open_scheme,
  m_display_dpi,
  m_refresh_rate,
  m_current_language,
  m_count
};

struct method_name {
  const char* name;
  const char* signature;
};

// Each signature must agree with the Call...Method variant used on its id:
// "(Ljava/lang/String;Z)V" takes a String and a boolean and returns nothing, hence CallVoidMethod.
constexpr method_name k_methods[m_count] = {
    {"signIn", "()V"},
    {"postAchievement", "(Ljava/lang/String;Z)V"},
    {"showAchievements", "()V"},
    {"openScheme", "(Ljava/lang/String;)Z"},
    {"getDisplayDpi", "()F"},
    {"getRefreshRate", "()F"},
    {"getCurrentLanguage", "()I"},
};

// The default values are the unbound state, which release() restores in one assignment.
struct java_bridge {
  JNIEnv* env = nullptr;
  jobject activity = nullptr;  // global reference
  jclass cls = nullptr;        // global reference
  jmethodID ids[m_count] = {};
  // Part of the binding, so attaching another activity allows one more sign-in.
  bool signed_in = false;
};

java_bridge g_bridge;

// True (after clearing it) when the last JNI call left a Java exception.
bool threw(JNIEnv* env, const char* what) {
  // A pending exception has to be cleared before most other JNI calls may be made.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  log_warning("Java exception in %s.", what);
  return true;
}

// Deletes the references through the stored env, so it must run on that env's thread and before a
// new env is stored.
void release() {
  java_bridge& b = g_bridge;
  if (b.env) {
    if (b.cls) b.env->DeleteGlobalRef(b.cls);
    if (b.activity) b.env->DeleteGlobalRef(b.activity);
  }
  b = java_bridge{};
}

// The env and method id of a bound method, or false when there is none.
bool method(method_index m, JNIEnv*& env, jmethodID& id) {
  // Both outputs are written even when the result is false, so callers use them only after true.
  env = g_bridge.env;
  id = g_bridge.ids[m];
  return env && g_bridge.activity && id;
}

// A Java string of text (a local reference), or null after a failure.
jstring make_string(JNIEnv* env, const char* text, const char* what) {
  jstring s = env->NewStringUTF(text ? text : "");
  // threw() comes first so that an exception is cleared even when the string is null.
  if (threw(env, what) || !s) return nullptr;
  return s;
}

}  // namespace

void jni_bridge_attach(JNIEnv* env, jobject activity) {
  java_bridge& b = g_bridge;
  // IsSameObject is needed because a local and a global reference to one object may differ as
  // pointers. Returning here also keeps signed_in.
  if (env && activity && env == b.env && b.activity && env->IsSameObject(activity, b.activity)) return;
  release();
  if (!env || !activity) return;

  jclass local_cls = env->GetObjectClass(activity);
  if (threw(env, "GetObjectClass") || !local_cls) return;
  // Stored before the global references are made, because release() needs it to delete whichever
  // one succeeded if the other fails.
  b.env = env;
  b.activity = env->NewGlobalRef(activity);
  b.cls = static_cast<jclass>(env->NewGlobalRef(local_cls));
  // Dropped before the check below, so success and failure both let go of it.
  env->DeleteLocalRef(local_cls);
  if (threw(env, "NewGlobalRef") || !b.activity || !b.cls) {
    release();
    return;
  }
  for (int m = 0; m < m_count; ++m) {
    b.ids[m] = env->GetMethodID(b.cls, k_methods[m].name, k_methods[m].signature);
    // A failed lookup leaves an exception pending. Clearing it lets the loop go on, so one missing
    // method disables only itself.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      b.ids[m] = nullptr;
    }
    if (!b.ids[m]) log_warning("activity method %s %s not found.", k_methods[m].name, k_methods[m].signature);
  }
}

bool jni_bridge_attached() { return g_bridge.env && g_bridge.activity; }

void jni_sign_in() {
  JNIEnv* env;
  jmethodID id;
  if (g_bridge.signed_in || !method(m_sign_in, env, id)) return;
  // Set before the call, so a sign-in that throws is not tried again for this binding.
  g_bridge.signed_in = true;
  env->CallVoidMethod(g_bridge.activity, id);
  threw(env, "signIn");
}

void jni_post_achievement(const char* text, bool flag) {
  JNIEnv* env;
  jmethodID id;
  if (!method(m_post_achievement, env, id)) return;
  jstring s = make_string(env, text, "postAchievement");
  if (!s) return;
  env->CallVoidMethod(g_bridge.activity, id, s, static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
  threw(env, "postAchievement");
  // Otherwise the local reference would last until native code returns to Java, and repeated posts
  // would pile up.
  env->DeleteLocalRef(s);
}

void jni_show_achievements() {
  JNIEnv* env;
  jmethodID id;
  if (!method(m_show_achievements, env, id)) return;
  env->CallVoidMethod(g_bridge.activity, id);
  threw(env, "showAchievements");
}

bool jni_open_scheme(const char* text) {
  JNIEnv* env;
  jmethodID id;
  if (!method(m_open_scheme, env, id)) return false;
  jstring s = make_string(env, text, "openScheme");
  if (!s) return false;
  jboolean r = env->CallBooleanMethod(g_bridge.activity, id, s);
  // The returned value means nothing after an exception, so threw() is tested before r.
  bool ok = !threw(env, "openScheme") && r == JNI_TRUE;
  env->DeleteLocalRef(s);
  return ok;
}

namespace {
f32 call_float(method_index m, f32 fallback) {
  JNIEnv* env;
  jmethodID id;
  if (!method(m, env, id)) return fallback;
  jfloat r = env->CallFloatMethod(g_bridge.activity, id);
  return threw(env, k_methods[m].name) ? fallback : static_cast<f32>(r);
}
}  // namespace

f32 jni_display_dpi() { return call_float(m_display_dpi, default_display_dpi); }
f32 jni_refresh_rate() { return call_float(m_refresh_rate, default_refresh_rate); }

i32 jni_current_language() {
  JNIEnv* env;
  jmethodID id;
  if (!method(m_current_language, env, id)) return default_language_index;
  jint r = env->CallIntMethod(g_bridge.activity, id);
  return threw(env, "getCurrentLanguage") ? default_language_index : static_cast<i32>(r);
}
