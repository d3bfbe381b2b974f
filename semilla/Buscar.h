#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A seed whose output is the saved text (bCompleto), or begins with it when the text was
// cut short.
struct SHallazgo {
    uint32_t iSemilla;
    bool bCompleto;
};

// Tries every seed of [iDesde, iHasta] on iHilos threads and returns, in ascending order,
// those whose output is sGuardado or begins with it. A candidate is rejected on its first
// zone block; only candidates that pass are run whole. pfAvance(seeds done) is called now
// and then.
std::vector<SHallazgo> BuscarSalida(const std::string& sGuardado, uint32_t iDesde, uint32_t iHasta,
                                    uint32_t iHilos, const std::function<void(uint64_t)>& pfAvance);

// Whether sCompleto is sGuardado (1), begins with it (0), or neither (-1).
int CompararSalida(const std::string& sCompleto, const std::string& sGuardado);
