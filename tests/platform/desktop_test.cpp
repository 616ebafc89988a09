// The desktop backend behind the platform interface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/desktop.h"
#include "platform/platform.h"
#include "support/skip.h"

namespace {

// Sets (or, with null, removes) an environment variable for one scope.
class scoped_env {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the string literals
  // passed here do. The old value is copied into a string, because a later setenv or unsetenv may
  // invalidate what getenv returned.
  scoped_env(const char* name, const char* value) : name_(name) {
    // had_ tells a variable that was unset from one that was set but empty, which old_ alone could
    // not.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Objects are destroyed in reverse order, so nested scopes on one variable unwind correctly: the
  // inner one puts back the outer one's value, then the outer one the original.
  ~scoped_env() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// The count of 3 leaves out the closing null. An empty folder works as a reset: after it the
// storage path comes from the environment or the fixtures again.
void set_data_arg(const char* dir) {
  const char* argv[] = {"klvr", "--data", dir, nullptr};
  desktop_platform_args(3, const_cast<char**>(argv));
}

TEST(DesktopPlatform, StoragePathFromArgumentThenEnvironmentThenFixtures) {
  // The folder from the argument outlives a single test, so it is cleared here and again at the
  // end.
  set_data_arg("");
  {
    scoped_env e("KLVR_DATA", nullptr);
    EXPECT_EQ(platform_storage_path(), KLVR_BINARY_DIR "/fixture-data");
  }
  scoped_env e("KLVR_DATA", "/tmp/from-env");
  EXPECT_EQ(platform_storage_path(), "/tmp/from-env");
  // KLVR_DATA is still set at this point, so the next check shows the argument winning over it.
  set_data_arg("/tmp/from-arg");
  EXPECT_EQ(platform_storage_path(), "/tmp/from-arg");
  const char* lone[] = {"klvr", "--data", nullptr};  // no folder after it: ignored
  desktop_platform_args(2, const_cast<char**>(lone));
  EXPECT_EQ(platform_storage_path(), "/tmp/from-arg");
  set_data_arg("");
}

TEST(DesktopPlatform, LocaleNamesToLanguageIndex) {
  // The language code ends at "_", "-", "." or "@" and its case does not matter: "IT_it" gives 5.
  // The whole code has to match, so "french" is not taken for "fr" and falls back to 1, as do
  // unknown, empty and null names.
  struct row {
    const char* locale;
    int index;
  } rows[] = {
      {"ja_JP.UTF-8", 0}, {"en_GB", 1}, {"fr", 2},    {"es_ES@euro", 3}, {"de-CH", 4}, {"IT_it", 5},
      {"pt_BR", 1},       {"C", 1},     {"POSIX", 1}, {"french", 1},     {"", 1},      {nullptr, 1},
  };
  for (const row& r : rows)
    EXPECT_EQ(desktop_language_index(r.locale), r.index) << (r.locale ? r.locale : "null");
}

TEST(DesktopPlatform, SystemLanguageFromVariableThenLocale) {
  // LC_ALL and LC_MESSAGES take precedence over LANG, so values from the tester's own shell are
  // removed before LANG can decide.
  scoped_env all("LC_ALL", nullptr), msg("LC_MESSAGES", nullptr), lang("LANG", "de_DE.UTF-8");
  {
    scoped_env k("KLVR_LANGUAGE", nullptr);
    EXPECT_EQ(java_current_language(), 4);
    scoped_env a("LC_ALL", "it_IT");  // LC_ALL wins over LANG
    EXPECT_EQ(java_current_language(), 5);
  }
  {
    // The variable wins over LANG, which still says German (4).
    scoped_env k("KLVR_LANGUAGE", "fr");
    EXPECT_EQ(java_current_language(), 2);
  }
  {
    scoped_env k("KLVR_LANGUAGE", "22");  // an activity index, passed on as it is
    EXPECT_EQ(java_current_language(), 22);
  }
  // The inner scopes have ended, so LC_ALL is unset again; with LANG gone too, no source is left
  // and the answer is English.
  scoped_env k("KLVR_LANGUAGE", nullptr), none("LANG", nullptr);
  EXPECT_EQ(java_current_language(), 1);
}

TEST(DesktopPlatform, DensityAndRefreshRateFallBackWithoutVideo) {
  // The fallbacks hold only while SDL video is down; a test that left it running would let the
  // real display answer instead.
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  EXPECT_FLOAT_EQ(java_display_dpi(), 72.0f);
  EXPECT_FLOAT_EQ(java_refresh_rate(), 60.0f);
}

TEST(DesktopPlatform, DensityAndRefreshRateFromSdl) {
  NEED_OR_SKIP(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0, "no SDL video: " << SDL_GetError());
  float ddpi = 0.0f;
  // The expected values follow the same rule as the backend: a failed query or a value of zero
  // counts as unknown and gives 72 or 60.
  float expect_dpi = SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi : 72.0f;
  SDL_DisplayMode mode;
  float expect_rate = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0
                          ? static_cast<float>(mode.refresh_rate)
                          : 60.0f;
  EXPECT_FLOAT_EQ(java_display_dpi(), expect_dpi);
  EXPECT_FLOAT_EQ(java_refresh_rate(), expect_rate);
  // SDL counts subsystem starts, so this balances the one above and lets the test without video
  // pass in either order.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DesktopPlatform, ActivityCallsAreLoggedAndRecorded) {
  // Both resets are needed: one lets the sign-in happen afresh, the other empties the list of
  // recorded calls.
  reset_java_bridge();
  desktop_platform_clear_calls();
  EXPECT_EQ(init_java_bridge(), 0);
  EXPECT_EQ(init_java_bridge(), 0);
  post_achievement_id("CgkIabcdefghijklmn");
  post_achievement_id(nullptr);
  show_achievements();
  // A web address is only recorded: nothing runs it.
  open_scheme("https://example.org/$(touch /tmp/klvr-pwned)");
  open_scheme(nullptr);
  EXPECT_EQ(platform_feature_on(), 1);
  // The whole list is compared, so order and number count too: two initialisations leave one
  // "signIn", and null strings are recorded as empty ones.
  const std::vector<std::string> want = {
      "signIn",
      "postAchievement(CgkIabcdefghijklmn, false)",
      "postAchievement(, false)",
      "showAchievements",
      "openScheme(https://example.org/$(touch /tmp/klvr-pwned))",
      "openScheme()",
  };
  EXPECT_EQ(desktop_platform_calls(), want);
}

// Escape, pressed or released, is the phone's back key to every reader
// of the pump; the back key itself and every other key or event stay.
TEST(DesktopPlatform, EscapeBecomesTheBackKey) {
  struct row {
    const char* what;
    u32 type;
    SDL_Keycode sym;
    SDL_Keycode want_sym;
    SDL_Scancode want_scancode;
  };
  const SDL_Scancode keep = SDL_SCANCODE_UNKNOWN;  // the event's own
  for (const row& r : {
           row{"Escape released", SDL_KEYUP, SDLK_ESCAPE, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK},
           row{"Escape pressed", SDL_KEYDOWN, SDLK_ESCAPE, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK},
           row{"the back key", SDL_KEYUP, SDLK_AC_BACK, SDLK_AC_BACK, keep},
           row{"x", SDL_KEYUP, SDLK_x, SDLK_x, keep},
           row{"Backspace", SDL_KEYUP, SDLK_BACKSPACE, SDLK_BACKSPACE, keep},
           row{"not a key event", SDL_TEXTINPUT, SDLK_ESCAPE, SDLK_ESCAPE, keep},
       }) {
    SDL_Event e{};
    // The key fields are filled in even for the text event, so that row shows the type is checked
    // before the key symbol.
    e.type = r.type;
    e.key.keysym.sym = r.sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(r.sym);
    // Saved before the call, since the mapping may overwrite the scancode in place.
    const SDL_Scancode own = e.key.keysym.scancode;
    platform_map_event(&e);
    EXPECT_EQ(e.type, r.type) << r.what;
    EXPECT_EQ(e.key.keysym.sym, r.want_sym) << r.what;
    EXPECT_EQ(e.key.keysym.scancode, r.want_scancode == keep ? own : r.want_scancode) << r.what;
  }
  platform_map_event(nullptr);  // nothing to map
}

}  // namespace
