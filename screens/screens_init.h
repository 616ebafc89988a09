#pragma once
// Registers the screens that exist with the screen manager; run_app calls
// it before `ui_start`. Screen 0 is the splash.
void screens_init();
