#include "semilla/ResumenVista.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "semilla/Corrida.h"
#include "semilla/ResumenVistaPlantilla.h"  // ksPlantillaResumen, made from ResumenVista.html
#include "semilla/Vista.h"
#include "simulation/NumerosDelMundo.h"

namespace {

constexpr std::string_view ksMarca = "@@RESUMEN@@";
constexpr auto kiCambioMayor = static_cast<int32_t>(kiMaterialesPorOrganismo);
constexpr std::string_view ksPlantilla = ksPlantillaResumen;

// How many times sMarca stands in sTexto, compared character by character: the standard
// search tests pointers, which g++ cannot evaluate at compile time under its sanitizers.
constexpr size_t VecesQueEsta(std::string_view sTexto, std::string_view sMarca) {
    size_t iVeces = 0;
    for (size_t i = 0; i + sMarca.size() <= sTexto.size(); ++i) {
        size_t j = 0;
        while (j < sMarca.size() && sTexto[i + j] == sMarca[j]) {
            ++j;
        }
        iVeces += j == sMarca.size() ? size_t{1} : size_t{0};
    }
    return iVeces;
}
static_assert(VecesQueEsta(ksPlantilla, ksMarca) == 1,
              "the template holds the summary's mark exactly once");

// Whether the byte reads back as itself inside a script element of the page.
bool SeLlevaTalCual(char c) {
    return c == '\t' || c == '\n' || (c >= ' ' && c <= '~' && c != '<');
}

// A whole number with commas between thousands, as the page's script writes it.
std::string Miles(const std::string& sNumero) {
    std::string sMiles;
    for (size_t i = 0; i < sNumero.size(); ++i) {
        if (i > 0 && (sNumero.size() - i) % 3 == 0) {
            sMiles += ',';
        }
        sMiles += sNumero[i];
    }
    return sMiles;
}

// The columns of a line of the summary, split at its tabs.
std::vector<std::string> Columnas(std::string_view sLinea) {
    std::vector<std::string> aColumnas;
    size_t iDesde = 0;
    for (size_t iTab = sLinea.find('\t'); iTab != std::string_view::npos;
         iTab = sLinea.find('\t', iDesde)) {
        aColumnas.emplace_back(sLinea.substr(iDesde, iTab - iDesde));
        iDesde = iTab + 1;
    }
    aColumnas.emplace_back(sLinea.substr(iDesde));
    return aColumnas;
}

// The rows of one measure of the summary, each split into its columns.
std::vector<std::vector<std::string>> Filas(std::string_view sResumen, std::string_view sMedida) {
    std::vector<std::vector<std::string>> aFilas;
    for (size_t iDesde = 0; iDesde < sResumen.size();) {
        size_t iFin = sResumen.find('\n', iDesde);
        iFin = iFin == std::string_view::npos ? sResumen.size() : iFin;
        std::vector<std::string> aColumnas = Columnas(sResumen.substr(iDesde, iFin - iDesde));
        iDesde = iFin + 1;
        if (aColumnas.size() == 4 && aColumnas[0] == sMedida) {
            aFilas.push_back(std::move(aColumnas));
        }
    }
    return aFilas;
}

// A table for the page without its script: its head's columns, then one row a value,
// whose first cells are given and whose last two are the value's count and lowest seed.
std::string Tabla(std::string_view sId, const std::vector<std::string>& aCabeza,
                  const std::vector<std::vector<std::string>>& aFilas) {
    std::string sTabla = "<table id=\"sin-guion-" + std::string(sId) + "\"><thead><tr>";
    for (const std::string& sColumna : aCabeza) {
        sTabla += "<th scope=\"col\">" + sColumna + "</th>";
    }
    sTabla +=
        "<th scope=\"col\" class=\"numero\">count</th><th scope=\"col\" "
        "class=\"numero\">lowest seed</th></tr></thead>\n<tbody>\n";
    for (const std::vector<std::string>& aFila : aFilas) {
        sTabla += "<tr><th scope=\"row\">" + aFila[0] + "</th>";
        for (size_t i = 1; i + 2 < aFila.size(); ++i) {
            sTabla += "<td>" + aFila[i] + "</td>";
        }
        sTabla += "<td class=\"numero\">" + Miles(aFila[aFila.size() - 2]) +
                  "</td><td class=\"numero\">" + aFila.back() + "</td></tr>\n";
    }
    return sTabla + "</tbody></table>";
}

// The rows of one measure (generaciones, ultimos or ganan) as a table: each value, its
// count and the lowest seed that has it; a summary of the earlier format, which has no
// rows of the measure, gets a line that says so.
std::string TablaSinGuion(std::string_view sResumen, std::string_view sMedida,
                          const std::string& sColumna) {
    std::vector<std::vector<std::string>> aFilas = Filas(sResumen, sMedida);
    if (aFilas.empty()) {
        return "<p class=\"nota\" id=\"sin-guion-" + std::string(sMedida) +
               "\">This summary has no rows of this measure: it was written before they were "
               "counted, or merged with a summary that was.</p>";
    }
    for (std::vector<std::string>& aFila : aFilas) {
        aFila.erase(aFila.begin());
    }
    return Tabla(sMedida, {sColumna}, aFilas);
}

// The changes with the generation each leads to death in: the summary's rows of deaths
// hold the same counts, a generation of death for each change.
std::string TablaDeCambios(std::string_view sResumen) {
    std::vector<std::vector<std::string>> aFilas;
    for (const std::vector<std::string>& aFila : Filas(sResumen, "cambio")) {
        const int32_t iCambio = std::atoi(aFila[1].c_str());
        aFilas.push_back({aFila[1], std::to_string(MuerteDeCambio(iCambio)), aFila[2], aFila[3]});
    }
    return Tabla("cambio", {"change", "generation of death"}, aFilas);
}

// The generation of death of every change an organism can have, as a JSON object for the
// page's script: {"-5":9,"-3":14,...}.
std::string MuertesDeCambios() {
    std::string sObjeto;
    for (int32_t iCambio = -kiCambioMayor; iCambio <= kiCambioMayor; iCambio += 2) {
        sObjeto += (sObjeto.empty() ? "{" : ",") + std::string("\"") + std::to_string(iCambio) +
                   "\":" + std::to_string(MuerteDeCambio(iCambio));
    }
    return sObjeto + "}";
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
    sPagina = Rellenar(
        ksPlantillaResumen,
        {{std::string(ksMarca), sResumen},
         {"@@ENERGIA_MINIMA@@", std::to_string(kiEnergiaMinima)},
         {"@@ENERGIA_MAXIMA@@", std::to_string(kiEnergiaMaxima)},
         {"@@ENERGIA_INICIAL@@", std::to_string(kiEnergiaInicial)},
         {"@@MATERIALES_POR_ORGANISMO@@", std::to_string(kiMaterialesPorOrganismo)},
         // The soonest death, every reaction -1, and the slowest, of a change of +1.
         {"@@MUERTE_MAS_PRONTA@@", std::to_string(MuerteDeCambio(-kiCambioMayor))},
         {"@@MUERTE_DE_UNO@@", std::to_string(MuerteDeCambio(1))},
         {"@@MUERTES@@", MuertesDeCambios()},
         {"@@TABLA_GENERACIONES@@", TablaSinGuion(sResumen, "generaciones", "generations")},
         {"@@TABLA_CAMBIO@@", TablaDeCambios(sResumen)},
         {"@@TABLA_ULTIMOS@@", TablaSinGuion(sResumen, "ultimos", "dying last")},
         {"@@TABLA_GANAN@@", TablaSinGuion(sResumen, "ganan", "gaining")}});
    return true;
}
