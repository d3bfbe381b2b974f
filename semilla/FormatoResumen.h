#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "semilla/Resumen.h"

// The pieces of a summary's text that its writer (semilla/Resumen.cpp) and its reader
// (semilla/LectorResumen.cpp) must agree on.
namespace resumen {

inline constexpr char kCabecera[] = "medida\tvalor\tcantidad\tprimera_semilla";

// The measures that are histograms, under the names the lines carry, in the order their
// rows come, and how many values each counts for a world: one, or one an organism.
struct SMedida {
    const char* sNombre;
    std::map<int64_t, SCuenta> SResumen::*pHistograma;
    uint64_t iPorMundo;
};
inline constexpr SMedida kaMedidas[] = {{"generaciones", &SResumen::aGeneraciones, 1},
                                        {"cambio", &SResumen::aCambios, kiMaxOrganismos},
                                        {"muerte", &SResumen::aMuertes, kiMaxOrganismos},
                                        {"ultimos", &SResumen::aUltimos, 1},
                                        {"ganan", &SResumen::aGanan, 1}};

// The closing row's checksum: FNV-1a, 64 bits, of every byte above it, from this value.
constexpr uint64_t kiSumaInicial = 14695981039346656037ull;
uint64_t Sumar(uint64_t iSuma, const std::string& sTexto);
// The checksum as the closing row writes it: sixteen lowercase hexadecimal digits.
std::string Hexadecimal(uint64_t iValor);

// "DESDE-HASTA", as a range row and a refused merge name a range.
std::string TextoRango(const SRango& oRango);

// What a posiciones row says after its positions: the seeds they hold, two a position, and
// the lower seed of its first position, which ties the row to the cycle.
SCuenta CuentaDePosiciones(const SRango& oPosiciones);

}  // namespace resumen
