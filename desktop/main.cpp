// Desktop entry: what SDL's Android glue does on the phone, done by hand.
//
//   klvr [--data DIR] [--frames N] [--screenshot FILE] [--screen N] [--input FILE]
//
// --data DIR is the storage path (else KLVR_DATA, else the build's fixture
// data). For tests: --frames N (1 to 1000000) ends the run after N drawn
// frames, --screenshot FILE (with --frames) writes the window's picture of
// the last of them as a PNG file, --screen N opens screen N (0 to 10) at
// start-up instead of the splash, and --input FILE plays a script of input
// steps, one a line, at the frames it gives (app/scripted_input.h lists
// the steps). Each option takes one value, the argument after it; the last
// of an option given twice counts. An unknown option, a missing or empty
// value, a number that is not a whole number in its range, or a script
// that cannot be read ends the run before it starts, with one "ERROR: "
// line and code 2.
#include <cstdio>
#include <string>

#include "app/app_main.h"
#include "app/scripted_input.h"
#include "klvr/log.h"
#include "platform/desktop.h"

namespace {

constexpr const char* k_usage =
    "usage: klvr [--data DIR] [--frames N] [--screenshot FILE] [--screen N] [--input FILE]";
constexpr i64 k_screen_max = 10;

// The options and what each takes, as their refusals name it.
struct option_form {
  const char* name;
  const char* takes;
};
const option_form k_options[] = {
    {"--data", "DIR, a folder"},           {"--frames", "N, from 1 to 1000000"},
    {"--screenshot", "FILE, a file name"}, {"--screen", "N, from 0 to 10"},
    {"--input", "FILE, a script file"},
};

int refuse(const std::string& why) {
  log_error_flush("%s", why.c_str());
  std::fprintf(stderr, "%s\n", k_usage);
  return 2;
}

int refuse_value(const option_form& o, const std::string& value) {
  return refuse(std::string(o.name) + " takes " + o.takes + ", not \"" + printable_text(value) + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, screenshot, input;
  bool has_data = false, has_input = false;
  i64 frames = 0, first_screen = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const option_form* o = nullptr;
    for (const option_form& f : k_options)
      if (arg == f.name) o = &f;
    if (!o) return refuse("unknown option \"" + printable_text(arg) + "\"");
    if (i + 1 >= argc) return refuse(std::string(o->name) + " takes " + o->takes + ", and none is given");
    const std::string value = argv[++i];
    if (value.empty()) return refuse_value(*o, value);
    if (arg == "--data") {
      data = value;
      has_data = true;
    } else if (arg == "--frames") {
      if (!parse_number(value, 1, k_script_frames_max, frames)) return refuse_value(*o, value);
    } else if (arg == "--screen") {
      if (!parse_number(value, 0, k_screen_max, first_screen)) return refuse_value(*o, value);
    } else if (arg == "--screenshot") {
      screenshot = value;
    } else if (arg == "--input") {
      input = value;
      has_input = true;
    }
  }
  // The picture is of the last frame that --frames counts.
  if (!screenshot.empty() && frames == 0)
    return refuse("--screenshot writes the last frame of --frames N, and no --frames is given");
  if (has_input && !load_input_script(input)) return 2;
  app_set_test_options(static_cast<u32>(frames), screenshot.empty() ? nullptr : screenshot.c_str());
  app_set_first_screen(static_cast<i32>(first_screen));
  // Only the storage path, as checked here, reaches the platform layer.
  if (has_data) {
    char data_option[] = "--data";
    char* platform_argv[] = {argv[0], data_option, data.data(), nullptr};
    desktop_platform_args(3, platform_argv);
  }
  return SDL_main(argc, argv);
}
