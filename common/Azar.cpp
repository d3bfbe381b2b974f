#include "common/Azar.h"

// Every draw is inline: the survey makes some two thousand of them per world.
static_assert(ValorDeEstadoAzar(SiguienteEstadoAzar(0u)) == 38, "2531011 >> 16");
