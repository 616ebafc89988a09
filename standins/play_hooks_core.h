#pragma once
// The play hooks for the emulation core without the shell: the skip-frames
// counter, and post calls that do nothing.

// Installs them as the play_hooks_service table (emu/services/play_hooks.h).
void install_play_hooks_standin();
