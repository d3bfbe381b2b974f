#pragma once

#include <string>

// The shortest decimal that reads back as f, written as the standard library's shortest
// std::to_chars(float) writes it: the fewest significant digits that round-trip (the
// nearest to f when several do), in plain notation or in scientific notation ("1e+10",
// "1.5e-07"), whichever is shorter, plain on a tie; "-0" for negative zero, "inf", "-inf"
// and "nan" ("-nan" with the sign bit set). Written by the C library's correctly rounded
// printf and strtof alone, so that every build, whatever its standard library, writes
// the same bytes.
std::string CifrasMasCortas(float f);
