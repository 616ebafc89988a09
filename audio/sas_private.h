#pragma once
// Internals shared by the synthesizer's units.

// Prints the three check lines "[SAS_ASSERT]: <condition>", the message and
// an empty line on standard output.
void sas_assert_fail(const char* condition, const char* message);
