#pragma once
// Desktop backend of the platform layer (every host but Android).
//
// Storage path: "--data DIR" from the command line, else the environment's
// KLVR_DATA, else the build's fixture data folder. System language:
// KLVR_LANGUAGE (a language code "ja", "en", "fr", "es", "de", "it", or the
// activity's index number), else the locale (LC_ALL, LC_MESSAGES, LANG).
// Display density and refresh rate come from SDL. Sign-in, achievements and
// web pages only print an "INFO: " line and are recorded here; nothing is
// ever handed to a shell.
#include <string>
#include <vector>

// Takes "--data DIR" from the program's arguments (the last one wins).
void desktop_platform_args(int argc, char** argv);

// The activity calls made so far, one text each: "signIn",
// "postAchievement(ID, false)", "showAchievements", "openScheme(TEXT)".
const std::vector<std::string>& desktop_platform_calls();
void desktop_platform_clear_calls();

// The language index for a locale name such as "fr_FR.UTF-8" (1 for
// anything else).
int desktop_language_index(const char* locale);
