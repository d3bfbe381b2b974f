/*
 * Turns the text of a condition into numbered column comparisons and tests a world against them.
 * LeerCondicion cuts the text at commas and hands each piece to LeerComparacion, which finds the
 * column, the operator and the value in that order, since the limits of a value depend on its
 * column. Cumple later fetches each column's value from the world and compares it. The column
 * numbers tie the two halves together: names, limits and values are chosen by branches over the
 * same numbering, so a change to it must reach them together.
 */
#include "semilla/Donde.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "simulation/COrganismo.h"

namespace {

struct SNombreOperador {
    std::string_view sTexto;
    EOperador eOperador;
};

// The order is free, because LeerOperador compares the whole operator text: "<" ahead of "<="
// cannot take its place.
constexpr SNombreOperador kaOperadores[] = {
    {"=", EOperador::Igual},       {"!=", EOperador::Distinto}, {"<", EOperador::Menor},
    {"<=", EOperador::MenorIgual}, {">", EOperador::Mayor},     {">=", EOperador::MayorIgual},
};
// These characters mark where an operator starts and ends, so an operator spelled with another one
// must add it here as well as to kaOperadores.
constexpr std::string_view ksCaracteresOperador = "=!<>";
constexpr std::string_view ksBlancos = " \t";
constexpr const char* ksListaOperadores = "one of =, !=, <, <=, >, >=";
// Written by hand for the messages: it does not follow kiMaxOrganismos or the names
// NombreDeColumna builds.
constexpr const char* ksListaColumnas =
    "generaciones, cambio_0 to cambio_9, muerte_0 to muerte_9, ultimos and ganan";

// The result is a view into the caller's text and must not outlive it. In "  a b " the first
// non-blank is at 2 and the last at 4, so 3 characters remain, the inner blank among them.
std::string_view SinBlancos(std::string_view s) {
    const size_t iDesde = s.find_first_not_of(ksBlancos);
    // Text of blanks alone ends here; substr would throw on a start of npos.
    if (iDesde == std::string_view::npos) {
        return {};
    }
    return s.substr(iDesde, s.find_last_not_of(ksBlancos) - iDesde + 1);
}

std::string Citar(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The least (bMaximo false) or the greatest generation of death over every change a
// world gives: an odd sum of five reactions of +1 or -1.
int64_t ExtremoDeMuerte(bool bMaximo) {
    constexpr auto kiMaxCambio = static_cast<int32_t>(kiMaterialesPorOrganismo);
    // Starting from a real candidate lets the same loop serve for the least and the greatest.
    int64_t iExtremo = MuerteDeCambio(-kiMaxCambio);
    // Steps of 2 from an odd start visit only odd changes: with five materials -5, -3, -1, 1, 3
    // and 5, and never 0.
    for (int32_t iCambio = -kiMaxCambio; iCambio <= kiMaxCambio; iCambio += 2) {
        const int64_t iMuerte = MuerteDeCambio(iCambio);
        iExtremo = bMaximo ? std::max(iExtremo, iMuerte) : std::min(iExtremo, iMuerte);
    }
    return iExtremo;
}

bool EsCambio(uint32_t iColumna) {
    return iColumna >= kiPrimeraColumnaCambio && iColumna < kiPrimeraColumnaMuerte;
}

// Matching against NombreDeColumna keeps reading and writing of names in step. The match is exact,
// so "cambio_01" is unknown; iColumna is untouched on failure.
bool LeerColumna(std::string_view sNombre, uint32_t& iColumna) {
    for (uint32_t i = 0; i < kiNumColumnas; ++i) {
        if (sNombre == NombreDeColumna(i)) {
            iColumna = i;
            return true;
        }
    }
    return false;
}

bool LeerOperador(std::string_view sTexto, EOperador& eOperador) {
    for (const SNombreOperador& oOperador : kaOperadores) {
        if (sTexto == oOperador.sTexto) {
            eOperador = oOperador.eOperador;
            return true;
        }
    }
    return false;
}

// The value of a comparison, within what its column takes in any world.
bool LeerValor(std::string_view sComparacion, std::string_view sValor, uint32_t iColumna,
               int64_t& iValor, std::string& sError) {
    if (sValor.empty()) {
        sError = Citar(sComparacion) + " has no value after its operator";
        return false;
    }
    // from_chars needs no terminating null and accepts a minus sign but neither a plus sign nor
    // leading blanks, so "+3" is reported as not an integer.
    const auto [pFin, eError] =
        std::from_chars(sValor.data(), sValor.data() + sValor.size(), iValor);
    const std::string sRango = NombreDeColumna(iColumna) + " is " +
                               std::to_string(MinimoDeColumna(iColumna)) + " to " +
                               std::to_string(MaximoDeColumna(iColumna)) + " in any world";
    // Digits too large for int64_t leave iValor unset, so this must come before the comparison
    // with the column's limits, and before the next test, which would call them no integer.
    if (eError == std::errc::result_out_of_range) {
        sError =
            Citar(sComparacion) + ": " + std::string(sValor) + " is out of range (" + sRango + ")";
        return false;
    }
    // The end pointer catches trailing text: "3x" reads as 3 but stops before the x.
    if (eError != std::errc() || pFin != sValor.data() + sValor.size()) {
        sError = Citar(sComparacion) + ": " + Citar(sValor) + " is not an integer";
        return false;
    }
    // Only the limits are checked: a change of 2 is accepted between -5 and 5, though no world's
    // sum is even.
    if (iValor < MinimoDeColumna(iColumna) || iValor > MaximoDeColumna(iColumna)) {
        sError =
            Citar(sComparacion) + ": " + std::string(sValor) + " is out of range (" + sRango + ")";
        return false;
    }
    return true;
}

// comparison = column operator integer
bool LeerComparacion(std::string_view sComparacion, SComparacion& oComparacion,
                     std::string& sError) {
    const size_t iOperador = sComparacion.find_first_of(ksCaracteresOperador);
    if (iOperador == std::string_view::npos) {
        sError = Citar(sComparacion) + " has no operator (" + ksListaOperadores + ")";
        return false;
    }
    const std::string_view sColumna = SinBlancos(sComparacion.substr(0, iOperador));
    if (sColumna.empty()) {
        sError = Citar(sComparacion) + " has no column before its operator";
        return false;
    }
    if (!LeerColumna(sColumna, oComparacion.iColumna)) {
        sError = "unknown column " + Citar(sColumna) + " in " + Citar(sComparacion) +
                 " (the columns are " + ksListaColumnas + ")";
        return false;
    }
    const std::string_view sResto = sComparacion.substr(iOperador);
    // The operator is the whole run of operator characters. For "ultimos >= 3" the rest is ">= 3",
    // the run is 2 long and "3" is left as the value. When the text ends with the operator, min
    // turns npos into the length, so the value comes out empty instead of substr throwing.
    const size_t iValor = std::min(sResto.find_first_not_of(ksCaracteresOperador), sResto.size());
    // A run such as "=>" or "==" is refused whole, not cut down to a known operator.
    if (!LeerOperador(sResto.substr(0, iValor), oComparacion.eOperador)) {
        sError = Citar(sComparacion) + ": " + Citar(sResto.substr(0, iValor)) +
                 " is not an operator (" + ksListaOperadores + ")";
        return false;
    }
    return LeerValor(sComparacion, SinBlancos(sResto.substr(iValor)), oComparacion.iColumna,
                     oComparacion.iValor, sError);
}

bool Compara(EOperador eOperador, int64_t iIzquierda, int64_t iDerecha) {
    switch (eOperador) {
        case EOperador::Igual:
            return iIzquierda == iDerecha;
        case EOperador::Distinto:
            return iIzquierda != iDerecha;
        case EOperador::Menor:
            return iIzquierda < iDerecha;
        case EOperador::MenorIgual:
            return iIzquierda <= iDerecha;
        case EOperador::Mayor:
            return iIzquierda > iDerecha;
        case EOperador::MayorIgual:
            return iIzquierda >= iDerecha;
    }
    // Each enumerator returns above, so only a value outside the enumeration gets here.
    return false;
}

}  // namespace

// The tests rely on the column order: once the changes are ruled out, what lies below
// kiColumnaUltimos is a death. With ten organisms, column 13 is 13 - 11, "muerte_2". A number past
// the last column would also give "ganan", so callers must stay below kiNumColumnas.
std::string NombreDeColumna(uint32_t iColumna) {
    if (iColumna == kiColumnaGeneraciones) {
        return "generaciones";
    }
    if (EsCambio(iColumna)) {
        return "cambio_" + std::to_string(iColumna - kiPrimeraColumnaCambio);
    }
    if (iColumna < kiColumnaUltimos) {
        return "muerte_" + std::to_string(iColumna - kiPrimeraColumnaMuerte);
    }
    return iColumna == kiColumnaUltimos ? "ultimos" : "ganan";
}

int64_t MinimoDeColumna(uint32_t iColumna) {
    if (EsCambio(iColumna)) {
        return -int64_t{kiMaterialesPorOrganismo};
    }
    if (iColumna == kiColumnaUltimos) {
        return 1;  // the organisms that die last: at least one
    }
    // The run's length shares the limits of a death, because it equals the last one.
    return iColumna == kiColumnaGanan ? 0 : ExtremoDeMuerte(false);
}

int64_t MaximoDeColumna(uint32_t iColumna) {
    if (EsCambio(iColumna)) {
        return kiMaterialesPorOrganismo;
    }
    if (iColumna == kiColumnaUltimos || iColumna == kiColumnaGanan) {
        return kiMaxOrganismos;
    }
    return ExtremoDeMuerte(true);
}

bool LeerCondicion(const std::string& sTexto, SCondicion& oCondicion, std::string& sError) {
    oCondicion.aComparaciones.clear();
    if (SinBlancos(sTexto).empty()) {
        sError = "the condition is empty";
        return false;
    }
    const std::string_view sTodo(sTexto);
    // The <= lets a trailing comma count as a mistake: in "ganan=1," the next start is 8, equal to
    // the length, and comparison 2 is found empty. Without that comma the start passes the length
    // and the loop ends.
    for (size_t iDesde = 0, iNumero = 1; iDesde <= sTodo.size(); ++iNumero) {
        const size_t iComa = std::min(sTodo.find(',', iDesde), sTodo.size());
        const std::string_view sComparacion = SinBlancos(sTodo.substr(iDesde, iComa - iDesde));
        SComparacion oComparacion{};
        if (sComparacion.empty()) {
            sError = "comparison " + std::to_string(iNumero) +
                     " is empty (comparisons are joined by single commas)";
        } else if (iNumero > kiMaxComparaciones) {
            sError = "more than " + std::to_string(kiMaxComparaciones) + " comparisons";
        } else if (LeerComparacion(sComparacion, oComparacion, sError)) {
            oCondicion.aComparaciones.push_back(oComparacion);
            iDesde = iComa + 1;
            continue;
        }
        // Reached by each of the three failures; comparisons read before the mistake are dropped,
        // so that no partial condition is left to be applied.
        oCondicion.aComparaciones.clear();
        return false;
    }
    return true;
}

// Follows the same order of tests as NombreDeColumna; if the two differ, a condition would compare
// another column than the one it names.
int64_t ValorDeColumna(const SMundoResumido& oMundo, uint32_t iColumna) {
    if (iColumna == kiColumnaGeneraciones) {
        return oMundo.iGeneraciones;
    }
    if (EsCambio(iColumna)) {
        return oMundo.aCambio[iColumna - kiPrimeraColumnaCambio];
    }
    if (iColumna < kiColumnaUltimos) {
        return oMundo.aMuerte[iColumna - kiPrimeraColumnaMuerte];
    }
    return iColumna == kiColumnaUltimos ? UltimosDe(oMundo) : GananDe(oMundo);
}

int64_t UltimosDe(const SMundoResumido& oMundo) {
    int64_t iCuantos = 0;
    for (const uint32_t iMuerte : oMundo.aMuerte) {
        // The comparison adds 1 or 0: deaths at 6, 11 and 11 in a run of 11 count 2.
        iCuantos += iMuerte == oMundo.iGeneraciones;
    }
    return iCuantos;
}

int64_t GananDe(const SMundoResumido& oMundo) {
    int64_t iCuantos = 0;
    for (const int32_t iCambio : oMundo.aCambio) {
        iCuantos += iCambio > 0;
    }
    return iCuantos;
}

// Stops at the first comparison that fails. An empty list holds for any world, so the result of
// LeerCondicion must be checked first.
bool Cumple(const SCondicion& oCondicion, const SMundoResumido& oMundo) {
    return std::all_of(oCondicion.aComparaciones.begin(), oCondicion.aComparaciones.end(),
                       [&oMundo](const SComparacion& o) {
                           return Compara(o.eOperador, ValorDeColumna(oMundo, o.iColumna),
                                          o.iValor);
                       });
}
