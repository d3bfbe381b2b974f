#include "semilla/ResumenVista.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "semilla/Corrida.h"
#include "semilla/ResumenVistaPlantilla.h"  // ksPlantillaResumen, made from ResumenVista.html
#include "semilla/Vista.h"
#include "simulation/NumerosDelMundo.h"

namespace {

constexpr std::string_view ksMarca = "@@RESUMEN@@";
constexpr auto kiCambioMayor = static_cast<int32_t>(kiMaterialesPorOrganismo);
constexpr std::string_view ksPlantilla = ksPlantillaResumen;
static_assert(ksPlantilla.find(ksMarca) != std::string_view::npos &&
                  ksPlantilla.find(ksMarca, ksPlantilla.find(ksMarca) + 1) ==
                      std::string_view::npos,
              "the template holds the summary's mark exactly once");

// Whether the byte reads back as itself inside a script element of the page.
bool SeLlevaTalCual(char c) {
    return c == '\t' || c == '\n' || (c >= ' ' && c <= '~' && c != '<');
}

}  // namespace

bool HtmlDeResumen(const std::string& sResumen, std::string& sPagina, std::string& sError) {
    sPagina.clear();
    for (size_t i = 0; i < sResumen.size(); ++i) {
        if (!SeLlevaTalCual(sResumen[i])) {
            char sByte[8];
            std::snprintf(sByte, sizeof sByte, "0x%02x", static_cast<unsigned char>(sResumen[i]));
            sError = "the summary holds the byte " + std::string(sByte) + " at offset " +
                     std::to_string(i) + ", which the page cannot carry as it is";
            return false;
        }
    }
    sPagina = Rellenar(ksPlantillaResumen,
                       {{std::string(ksMarca), sResumen},
                        {"@@ENERGIA_MINIMA@@", std::to_string(kiEnergiaMinima)},
                        {"@@ENERGIA_MAXIMA@@", std::to_string(kiEnergiaMaxima)},
                        {"@@ENERGIA_INICIAL@@", std::to_string(kiEnergiaInicial)},
                        {"@@MATERIALES_POR_ORGANISMO@@", std::to_string(kiMaterialesPorOrganismo)},
                        // The soonest death, every reaction -1, and the slowest, of a change of +1.
                        {"@@MUERTE_MAS_PRONTA@@", std::to_string(MuerteDeCambio(-kiCambioMayor))},
                        {"@@MUERTE_DE_UNO@@", std::to_string(MuerteDeCambio(1))}});
    return true;
}
