// Desktop entry: what SDL's Android glue does on the phone, done by hand.
#include "platform/desktop.h"
#include "shell/app_main.h"

int main(int argc, char** argv) {
  desktop_platform_args(argc, argv);
  return SDL_main(argc, argv);
}
