#pragma once
// The UI framework as the shell uses it: start, the per-frame callback and
// the run state and quit flag it shares with the frame loop, and the
// screens' registration.
#include "screens/screens_init.h"
#include "ui/screen_manager.h"
