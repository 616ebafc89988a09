#pragma once
// The memory-card image and the suspend snapshot as the boot and the frame
// loop use them.
void load_saves();
void term_memory_card();
void write_snapshot();
