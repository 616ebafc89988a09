// The JNI bridge inside a real JVM, on the small activities of java/.
#include "platform/jni_bridge.h"

#include <gtest/gtest.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The JVM keeps blocks of its own until the process ends; only those are
// not reported as leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
#endif

namespace {

// One JVM per test program (a process cannot make a second one).
JNIEnv* test_env() {
  // The static local runs the lambda once. A failure is remembered as well: null is returned from
  // then on and each fixture test skips.
  static JNIEnv* env = [] {
    // The options hold a bare pointer into this string, so it has to live until JNI_CreateJavaVM
    // returns.
    std::string class_path = std::string("-Djava.class.path=") + JAVA_CLASS_DIR;
    JavaVMOption options[2];
    options[0].optionString = class_path.data();
    // Reduces the JVM's use of operating system signals, leaving more of them to the test program.
    options[1].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the JVM does not know makes the creation fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* e = nullptr;
    // The JNIEnv belongs to the thread that creates the JVM, so the tests must use it on that same
    // thread. The cast below gives both returns one type, which the lambda's deduced return type
    // requires.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args) != JNI_OK)
      return static_cast<JNIEnv*>(nullptr);
    return e;
  }();
  return env;
}

class JniBridge : public testing::Test {
 protected:
  void SetUp() override {
    env = test_env();
    if (!env) {
      GTEST_SKIP() << "the JVM could not be created in this process";
    }
  }
  // GoogleTest calls this even when SetUp skipped, hence the check of env. Detaching comes first,
  // so an exception left pending by the detach itself is reported too.
  void TearDown() override {
    jni_bridge_attach(nullptr, nullptr);
    if (env) {
      EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    }
  }

  // Returns a local reference that the caller deletes; no Java frame returns here to free it. If
  // the class is not found, null is returned and the Java exception stays pending, which TearDown
  // reports as well.
  jobject make(const char* cls_name) {
    jclass cls = env->FindClass(cls_name);
    EXPECT_NE(cls, nullptr) << cls_name;
    if (!cls) return nullptr;
    jobject o = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    env->DeleteLocalRef(cls);
    return o;
  }
  // A field ID is not a reference: it stays valid after the local class reference is deleted, as
  // long as the class is loaded.
  jfieldID field(jobject o, const char* name, const char* sig) {
    jclass cls = env->GetObjectClass(o);
    jfieldID f = env->GetFieldID(cls, name, sig);
    env->DeleteLocalRef(cls);
    return f;
  }
  // "I" is the JNI signature of an int and "Z" that of a boolean; a wrong one makes GetFieldID
  // fail with a pending exception.
  int int_field(jobject o, const char* name) { return env->GetIntField(o, field(o, name, "I")); }
  bool bool_field(jobject o, const char* name) {
    return env->GetBooleanField(o, field(o, name, "Z")) == JNI_TRUE;
  }
  void set_bool_field(jobject o, const char* name, bool v) {
    env->SetBooleanField(o, field(o, name, "Z"), v ? JNI_TRUE : JNI_FALSE);
  }
  void set_int_field(jobject o, const char* name, int v) { env->SetIntField(o, field(o, name, "I"), v); }
  std::string string_field(jobject o, const char* name) {
    auto s = static_cast<jstring>(env->GetObjectField(o, field(o, name, "Ljava/lang/String;")));
    // A marker keeps a null field apart from an empty string, which the test of the empty
    // achievement relies on.
    if (!s) return "<null>";
    const char* c = env->GetStringUTFChars(s, nullptr);
    // The characters must be copied before the release, after which the pointer is no longer
    // valid.
    std::string r = c;
    env->ReleaseStringUTFChars(s, c);
    env->DeleteLocalRef(s);
    return r;
  }

  JNIEnv* env = nullptr;
};

TEST_F(JniBridge, EveryMethodReachesTheActivityWithItsArguments) {
  jobject a = make("TestActivity");
  jni_bridge_attach(env, a);
  ASSERT_TRUE(jni_bridge_attached());

  jni_sign_in();
  EXPECT_EQ(int_field(a, "signInCalls"), 1);

  jni_post_achievement("CgkIabcdefghijklmn", false);
  EXPECT_EQ(int_field(a, "postCalls"), 1);
  EXPECT_EQ(string_field(a, "lastAchievement"), "CgkIabcdefghijklmn");
  EXPECT_FALSE(bool_field(a, "lastFlag"));
  jni_post_achievement("", false);  // an achievement without identifier
  EXPECT_EQ(int_field(a, "postCalls"), 2);
  EXPECT_EQ(string_field(a, "lastAchievement"), "");

  jni_show_achievements();
  EXPECT_EQ(int_field(a, "showCalls"), 1);

  EXPECT_TRUE(jni_open_scheme("https://example.org/klvr?a=1&b=$(x)"));
  EXPECT_EQ(string_field(a, "lastScheme"), "https://example.org/klvr?a=1&b=$(x)");
  // The activity's answer has to come back through the bridge, so both outcomes are tried; the
  // count of 2 below covers the two calls.
  set_bool_field(a, "schemeAnswer", false);
  EXPECT_FALSE(jni_open_scheme("x"));
  EXPECT_EQ(int_field(a, "schemeCalls"), 2);

  EXPECT_FLOAT_EQ(jni_display_dpi(), 320.5f);
  EXPECT_FLOAT_EQ(jni_refresh_rate(), 90.0f);
  EXPECT_EQ(jni_current_language(), 20);
  set_int_field(a, "language", -1);
  EXPECT_EQ(jni_current_language(), -1);  // passed on as it is; the shell maps it
  env->DeleteLocalRef(a);
}

TEST_F(JniBridge, SignsInOnceOverTwoInitialisations) {
  jobject a = make("TestActivity");
  jni_bridge_attach(env, a);
  jni_sign_in();
  // Attaching again must not reset the memory of the sign-in, or the count below would be 2.
  jni_bridge_attach(env, a);  // the same activity again keeps the binding
  jni_sign_in();
  EXPECT_EQ(int_field(a, "signInCalls"), 1);
  env->DeleteLocalRef(a);
}

TEST_F(JniBridge, KeepsItsOwnReferenceOfTheActivity) {
  jobject a = make("TestActivity");
  jobject caller = env->NewGlobalRef(a);
  env->DeleteLocalRef(a);  // the glue releases its local reference at once
  jni_bridge_attach(env, caller);
  jni_show_achievements();
  EXPECT_EQ(int_field(caller, "showCalls"), 1);
  // TearDown detaches the bridge after this line, so the detach runs when the caller's reference
  // is already gone.
  env->DeleteGlobalRef(caller);
}

TEST_F(JniBridge, MissingOrMismatchedMethodsGiveTheFallbacks) {
  jobject a = make("PartialActivity");
  jni_bridge_attach(env, a);
  ASSERT_TRUE(jni_bridge_attached());
  // A failed method lookup raises NoSuchMethodError in Java; it has to be cleared during the
  // attach, since most JNI calls are not allowed while an exception is pending.
  ASSERT_FALSE(env->ExceptionCheck());

  jni_sign_in();
  // Methods are bound one by one: those that fit still work although others are missing.
  EXPECT_EQ(int_field(a, "signInCalls"), 1);
  EXPECT_FLOAT_EQ(jni_refresh_rate(), 120.0f);

  jni_post_achievement("id", false);          // only (String) exists
  jni_show_achievements();                    // missing
  EXPECT_FALSE(jni_open_scheme("x"));         // only (String, int) exists
  EXPECT_FLOAT_EQ(jni_display_dpi(), 72.0f);  // ()I, not ()F
  EXPECT_EQ(jni_current_language(), 1);       // static, not on the activity
  // A matching name is not enough; the signature must match too, and a method that differs is not
  // called.
  EXPECT_EQ(int_field(a, "otherCalls"), 0);
  env->DeleteLocalRef(a);
}

TEST_F(JniBridge, JavaExceptionsAreClearedAndGiveTheFallbacks) {
  jobject a = make("ThrowingActivity");
  jni_bridge_attach(env, a);
  jni_sign_in();
  // Checked right after the first call, because the calls that follow need a clear exception
  // state.
  EXPECT_FALSE(env->ExceptionCheck());
  jni_post_achievement("id", false);
  jni_show_achievements();
  EXPECT_FALSE(jni_open_scheme("x"));
  EXPECT_FLOAT_EQ(jni_display_dpi(), 72.0f);
  EXPECT_FLOAT_EQ(jni_refresh_rate(), 60.0f);
  EXPECT_EQ(jni_current_language(), 1);
  // Sign-in, post, show, open, density, refresh rate and language make 7, so the fallbacks came
  // from methods that threw and not from failed lookups.
  EXPECT_EQ(int_field(a, "calls"), 7);  // every method was reached
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(a);
}

// A plain TEST without the fixture, so it needs no JVM and runs even where none can be created.
TEST(JniBridgeUnbound, AnswersWithTheFallbacks) {
  // Drops whatever binding an earlier test may have left, so the result does not depend on the
  // order of the tests.
  jni_bridge_attach(nullptr, nullptr);
  EXPECT_FALSE(jni_bridge_attached());
  jni_sign_in();
  jni_post_achievement("id", false);
  jni_show_achievements();
  EXPECT_FALSE(jni_open_scheme("x"));
  EXPECT_FLOAT_EQ(jni_display_dpi(), 72.0f);
  EXPECT_FLOAT_EQ(jni_refresh_rate(), 60.0f);
  EXPECT_EQ(jni_current_language(), 1);
}

}  // namespace
