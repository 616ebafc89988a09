#pragma once
// The memory-card image and the suspend snapshot as the boot, the frame
// loop and the play commands use them (memory_card.h and snapshot.h hold
// the rest).
#include "shell/saves/memory_card.h"
#include "shell/saves/snapshot.h"

// The card from "klvr.sav", then the snapshot from "%sauto.sav" (at every
// boot, before the system calls are installed).
void load_saves();
