#pragma once
// Registers the screens that exist with the screen manager; run_app calls
// it before `ui_start`. Until the menus exist, screen 0 opens the game
// screen's window.
void screens_init();
