// menu-run: opens a menu screen headless on a data folder and runs a script
// of steps on it (see menu_runner.h), writing the screenshots it asks for.
//
//   menu-run [--data DIR] [--screen N] [--language L] [--size WxH]
//            [--terms MASK] [--pad] [--snapshot] STEP...
//
// Example: menu-run --screen 0 --language 1 "frames 400" "shot splash.png"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "klvr/log.h"
#include "menu_runner.h"

int main(int argc, char** argv) {
  menu_runner_options options;
  options.data_dir = KLVR_FIXTURE_DATA;
  i32 screen = 0;
  std::vector<std::string> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--data" && more)
      options.data_dir = argv[++i];
    else if (a == "--screen" && more)
      screen = std::atoi(argv[++i]);
    else if (a == "--language" && more)
      options.language_setting = std::atoi(argv[++i]);
    else if (a == "--terms" && more)
      options.accepted_terms = static_cast<u32>(std::strtoul(argv[++i], nullptr, 0));
    else if (a == "--size" && more && std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2)
      ++i;
    else if (a == "--pad")
      options.joystick = 1;
    else if (a == "--snapshot")
      options.snapshot = true;
    else if (a.rfind("--", 0) == 0) {
      log_error("menu-run: unknown option \"%s\"", a.c_str());
      return 2;
    } else
      steps.push_back(a);
  }
  if (screen < 0 || screen > 10 || options.width < 1 || options.height < 1) {
    log_error("menu-run: bad screen or size");
    return 2;
  }
  if (!menu_runner_start(options, screen)) return 1;
  const bool ok = menu_runner_script(steps);
  menu_runner_stop();
  return ok ? 0 : 1;
}
