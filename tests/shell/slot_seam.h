#pragma once
// What a slot holds, set without loading a module.
#include "klvr/types.h"

void standin_set_slot_overlay(u32 slot, i32 overlay);
inline void test_set_slot_overlay(u32 slot, i32 overlay) { standin_set_slot_overlay(slot, overlay); }
