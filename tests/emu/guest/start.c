/* Freestanding entry for our interpreter: the result goes back in v0. */
#include "progs.h"

int main(void) { return (int)prog_main(); }
