#pragma once

#include <cstdint>

// Counts the calls that take heap memory in the program that links ContarAsignaciones.cpp,
// on every thread: the C allocation functions (malloc, calloc, realloc, aligned_alloc,
// posix_memalign, memalign), through which the standard library's operator new goes, or,
// in a build with AddressSanitizer, which owns those functions itself, every form of the
// global operator new.

// Heap allocations so far.
uint64_t Asignaciones();

// Whether the C allocation functions are counted; otherwise only operator new is.
bool CuentaFuncionesDeC();
