// Desktop entry: what SDL's Android glue does on the phone, done by hand.
#include "shell/app_main.h"

int main(int argc, char** argv) { return SDL_main(argc, argv); }
