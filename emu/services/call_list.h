#pragma once
// How a service table's system calls are listed. Each table of
// emu/services/ that answers system calls comes with one list macro,
// KLVR_<TABLE>_CALLS(X), which gives X one row per call, in number order:
//
//   X(number, name, signature, arguments, form, result, entry, flags, cost)
//
//   number     the SYSCALL code, 1 to 240
//   name       the replaced library function's name: the table's field,
//              the handler's name in the system-call layer and the row's
//              name text
//   signature  the field's function type, e.g. i32(const char* name)
//   arguments  the handler's argument list, taken from the call's
//              syscall_args a (emu/hle/syscall_args.h), e.g. (a.str(0))
//   form       the pointer arguments the dispatcher checks (syscall_form)
//   result     what becomes of the result (syscall_result); none for void
//   entry      the entry addresses the program knows itself, as
//              (.jp = ..., .other = ...), or () for none
//   flags      syscall_flag bits, or 0
//   cost       what each call costs the host before the variable work its
//              answer charges, in instructions toward the step limit
//              (syscall_base_cost, or the table's own constant for a call
//              that opens or writes files)
//
// That one row makes the table's field (KLVR_CALL_FIELD, here), the
// handler and the row of syscall_table (emu/hle/); a unit that answers the
// calls with functions of the calls' own names fills its table with
// KLVR_CALL_ENTRY. Only this file and the lists need the columns' tokens
// to mean something where they are expanded.
#include <type_traits>

// A field of the table: a pointer to a function of the row's signature.
#define KLVR_CALL_FIELD(number, name, signature, ...) std::add_pointer_t<signature> name;
// An answering table's entry: the field set to the function of its name.
#define KLVR_CALL_ENTRY(number, name, ...) .name = name,
// One term of a table's every_field_set check: the field is set. Each
// table's header gives every_field_set(table), true when no field is null
// (a null field is a pointer the dispatcher would call); every table, the
// tests' too, is checked where it is written:
//   static_assert(every_field_set(k_table));
#ifdef KLVR_UBSAN
#define KLVR_CALL_SET(number, name, ...) &&(static_cast<void>(s), true)
#else
#define KLVR_CALL_SET(number, name, ...) &&s.name != nullptr
#endif
