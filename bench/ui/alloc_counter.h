#pragma once
// Heap allocations of the whole program, counted by the replaced global
// operator new of alloc_counter.cpp (and by whoever else calls
// `count_allocation`, e.g. a GUI allocator).
long allocations_so_far();
void count_allocation();
