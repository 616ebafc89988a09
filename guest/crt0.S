# Start of a guest test program: call main, hand its result back in v0 and
# return to the caller (address 0 ends the run).
	.set noreorder
	.section .text.start,"ax",@progbits
	.globl _start
_start:
	addiu	$sp, $sp, -16
	sw	$ra, 12($sp)
	jal	main
	nop
	lw	$ra, 12($sp)
	addiu	$sp, $sp, 16
	jr	$ra
	nop
