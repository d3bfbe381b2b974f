#pragma once

#include <cstdint>

// A material's reaction computed from the draws of its behaviour instead of its text, for
// the survey, which asks each behaviour once at one stimulus and never shows it: writing
// the text and reading it back would only repeat the work the draws have done.
//
// +1 when CEvaluador::Evaluar, at x = fX and y = 0, of the text that GenerarTextoDeMaterial
// writes from the thread's random state iEstado is above zero, and -1 otherwise, as
// CMaterial::Reaccion gives it. The thread's state is left as it was. A text that the walk
// would not take (longer than it reads) is written and evaluated.
int32_t ReaccionSorteada(uint32_t iEstado, float fX);
