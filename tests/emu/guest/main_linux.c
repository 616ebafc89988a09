/* qemu-mipsel harness: prints the program's result as mips-run does. */
#include <stdio.h>

#include "progs.h"

int main(void) {
  printf("v0=%08x\n", prog_main());
  return 0;
}
