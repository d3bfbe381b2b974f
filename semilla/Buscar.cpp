#include "semilla/Buscar.h"

#include "semilla/Corrida.h"
#include "semilla/Recorrido.h"

namespace {

bool EmpiezaIgual(const std::string& sUno, const std::string& sOtro) {
    const size_t iComun = std::min(sUno.size(), sOtro.size());
    return sUno.compare(0, iComun, sOtro, 0, iComun) == 0;
}

std::vector<SHallazgo> BuscarEnBloque(const std::string& sGuardado, SBloque oBloque) {
    std::vector<SHallazgo> aHallazgos;
    for (uint64_t s = oBloque.iDesde; s <= oBloque.iHasta; ++s) {
        const auto iSemilla = static_cast<uint32_t>(s);
        if (!EmpiezaIgual(InicioDeSemilla(iSemilla), sGuardado)) {
            continue;
        }
        const int iComparacion = CompararSalida(SalidaDeSemilla(iSemilla), sGuardado);
        if (iComparacion >= 0) {
            aHallazgos.push_back({iSemilla, iComparacion == 1});
        }
    }
    return aHallazgos;
}

}  // namespace

int CompararSalida(const std::string& sCompleto, const std::string& sGuardado) {
    if (sCompleto == sGuardado) {
        return 1;
    }
    return sGuardado.size() < sCompleto.size() && EmpiezaIgual(sCompleto, sGuardado) ? 0 : -1;
}

std::vector<SHallazgo> BuscarSalida(const std::string& sGuardado, uint32_t iDesde, uint32_t iHasta,
                                    uint32_t iHilos,
                                    const std::function<void(uint64_t)>& pfAvance) {
    std::vector<SHallazgo> aTodos;
    RecorrerEnOrden<std::vector<SHallazgo>>(
        iDesde, iHasta, iHilos, [&](SBloque oBloque) { return BuscarEnBloque(sGuardado, oBloque); },
        [&](std::vector<SHallazgo>&& aBloque) {
            aTodos.insert(aTodos.end(), aBloque.begin(), aBloque.end());
        },
        pfAvance);
    return aTodos;
}
