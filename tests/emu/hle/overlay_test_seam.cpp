// The hook tests set what a slot holds without loading a module.
#include "emu/hle/overlay.h"

void standin_set_slot_overlay(u32 slot, i32 overlay) { set_slot_overlay(slot, overlay); }
