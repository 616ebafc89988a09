#pragma once
// What a slot holds, set without loading a module.
#include "emu/hle/overlay.h"

inline void test_set_slot_overlay(u32 slot, i32 overlay) { set_slot_overlay(slot, overlay); }
