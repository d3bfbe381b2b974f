/*
 * Checks how command lines are read into an SOrden and how text is escaped to fit on one line.
 * Tables of argument lists go through LeerOrden: an accepted list is compared, through Describir,
 * with an order put together by the small builders below, and a refused one by its exact message.
 * Another test turns the synopsis lines of the help text into command lines, by way of Elecciones
 * and Desplegar, and requires LeerOrden to accept each of them. The tests share no objects, but
 * LeerOrden rests on a parser with global state, so consecutive calls have a test of their own.
 * The last test gives EnUnaLinea control characters and broken UTF-8.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "semilla/Opciones.h"

namespace {

using TArgumentos = std::vector<std::string>;

// Everything LeerOrden fills, as one text, so that a case compares all of it at once.
std::string Describir(const SOrden& o) {
    // Enumerators are printed as their numbers and flags as 0 or 1. File names stand between
    // quotes, so an empty name shows, and one file 'a b' differs from the two files 'a' 'b'. A
    // field added to SOrden has to be added here too, or the tests that compare orders will not
    // notice a wrong value in it.
    std::string s = "modo " + std::to_string(static_cast<int>(o.eModo)) + " semilla " +
                    std::to_string(o.iSemilla) + " fichero '" + o.sFichero + "' ficheros";
    for (const std::string& sFichero : o.aFicheros) {
        s += " '" + sFichero + "'";
    }
    // The flag is printed beside its bound because 0 is a valid bound: "--desde 0" gives 1:0,
    // while no --desde gives 0:0.
    s += " desde " + std::to_string(o.bDesde) + ":" + std::to_string(o.iDesde);
    s += " hasta " + std::to_string(o.bHasta) + ":" + std::to_string(o.iHasta);
    s += " hilos " + std::to_string(o.iHilos) + " tabla " + std::to_string(o.bTabla);
    s += " parejas " + std::to_string(o.bParejas) + " posiciones " + std::to_string(o.bPosiciones);
    s += " json " + std::to_string(o.bJson) + " html " + std::to_string(o.bHtml);
    s += " donde " + std::to_string(o.bDonde);
    // Each comparison adds column:operator:value in the order it is stored, so the same
    // comparisons in another order count as a different result.
    for (const SComparacion& oComparacion : o.oDonde.aComparaciones) {
        s += " " + std::to_string(oComparacion.iColumna) + ":" +
             std::to_string(static_cast<int>(oComparacion.eOperador)) + ":" +
             std::to_string(oComparacion.iValor);
    }
    return s;
}

// Names a case in failure traces. The brackets show where one argument ends and the next begins:
// {"--hilos", "4"} gives [--hilos][4], while {"--hilos=4"} gives [--hilos=4]. An empty list gives
// an empty name.
std::string Nombre(const TArgumentos& aArgumentos) {
    std::string s;
    for (const std::string& sArgumento : aArgumentos) {
        s += "[" + sArgumento + "]";
    }
    return s;
}

// The base of the other builders. Whatever they do not set keeps the default of SOrden, so an
// expected order also states that options not given leave their fields at the default. The help
// and version cases use it alone and so demand that for all fields but the mode.
SOrden Orden(EModo eModo) {
    SOrden o;
    o.eModo = eModo;
    return o;
}

// A bound that was not given is passed as false with 0. Describir prints both, so LeerOrden must
// leave 0 in an absent bound as well as clear its flag.
SOrden Busqueda(const char* sFichero, bool bDesde, uint32_t iDesde, bool bHasta, uint32_t iHasta) {
    SOrden o = Orden(EModo::Buscar);
    o.sFichero = sFichero;
    o.bDesde = bDesde;
    o.iDesde = iDesde;
    o.bHasta = bHasta;
    o.iHasta = iHasta;
    return o;
}

// A survey takes its range from operands, yet it is expected in the same four fields that --desde
// and --hasta fill for a search, with both flags set. iHilos is 0 where the command line has no
// --hilos.
SOrden Encuesta(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos, bool bTabla) {
    SOrden o = Orden(EModo::Resumen);
    o.bDesde = o.bHasta = true;
    o.iDesde = iDesde;
    o.iHasta = iHasta;
    o.iHilos = iHilos;
    o.bTabla = bTabla;
    return o;
}

// The range is expected just as typed: "--resumen 7 9 --parejas" must give 7 and 9, with only
// bParejas to say that pairs were asked for.
SOrden Parejas(uint32_t iDesde, uint32_t iHasta) {
    SOrden o = Encuesta(iDesde, iHasta, 0, false);
    o.bParejas = true;
    return o;
}

// Here iDesde and iHasta hold positions of the cycle instead of seeds; bPosiciones is the one
// thing that tells the two readings apart.
SOrden Posiciones(uint32_t iDesde, uint32_t iHasta) {
    SOrden o = Encuesta(iDesde, iHasta, 0, false);
    o.bPosiciones = true;
    return o;
}

SOrden Repeticion(uint32_t iSemilla, bool bJson, bool bHtml) {
    SOrden o = Orden(EModo::Repetir);
    o.iSemilla = iSemilla;
    o.bJson = bJson;
    o.bHtml = bHtml;
    return o;
}

// The order of the files counts, since Describir prints them in sequence: {"b", "--unir=a"} must
// give a and then b.
SOrden Union(const TArgumentos& aFicheros) {
    SOrden o = Orden(EModo::Unir);
    o.aFicheros = aFicheros;
    return o;
}

// Like ConPagina and ConDonde, takes an order by value, changes the copy and returns it, so that
// these helpers can wrap any builder inside a table row.
SOrden ConHilos(SOrden o, uint32_t iHilos) {
    o.iHilos = iHilos;
    return o;
}

SOrden ConPagina(SOrden o) {
    o.bHtml = true;
    return o;
}

// Sets the flag and the comparisons together. The expected columns are written with the constants
// of the options header, so a case does not depend on their numbers.
SOrden ConDonde(SOrden o, std::vector<SComparacion> aComparaciones) {
    o.bDonde = true;
    o.oDonde.aComparaciones = std::move(aComparaciones);
    return o;
}

// NOLINTNEXTLINE(readability-function-size): a table of command lines and what they ask.
TEST(Opciones, LeerOrdenAceptaCadaForma) {
    struct SCaso {
        TArgumentos aArgumentos;
        SOrden oEsperada;
    };
    // Options may stand before, between or after the operands, and an unambiguous beginning of a
    // name is enough: {"1", "--tabla", "2", "--res"} is a survey of 1 to 2 with a table. After
    // "--" everything is an operand, so "--buscar -- --desde" searches a file called --desde. The
    // rows also hold the largest accepted values: 4294967295 for a seed, 2147483647 for the end of
    // a range of pairs or positions, and 1024 threads. A range of a single seed, 5 to 5, is valid.
    const SCaso aCasos[] = {
        {{"0"}, Repeticion(0, false, false)},
        {{"4294967295"}, Repeticion(4294967295u, false, false)},
        {{"7", "--json"}, Repeticion(7, true, false)},
        {{"--html", "7"}, Repeticion(7, false, true)},
        {{"--", "12"}, Repeticion(12, false, false)},
        {{"--buscar", "f", "--hasta", "9", "--desde", "3"}, Busqueda("f", true, 3, true, 9)},
        {{"--buscar", "--desde", "0", "--hasta", "9", "f"}, Busqueda("f", true, 0, true, 9)},
        {{"f", "--hasta=9", "--buscar"}, Busqueda("f", false, 0, true, 9)},
        {{"--buscar", "--", "--desde"}, Busqueda("--desde", false, 0, false, 0)},
        {{"--buscar", "-"}, Busqueda("-", false, 0, false, 0)},
        {{"--busc", "f", "--des", "5"}, Busqueda("f", true, 5, false, 0)},
        {{"--resumen", "5", "5", "--tabla", "--hilos", "4"}, Encuesta(5, 5, 4, true)},
        {{"--resumen", "5", "6", "--hilos=4"}, Encuesta(5, 6, 4, false)},
        {{"--hilos", "4", "--resumen", "5", "6"}, Encuesta(5, 6, 4, false)},
        {{"1", "--tabla", "2", "--res"}, Encuesta(1, 2, 0, true)},
        {{"--resumen", "0", "4294967295", "--hilos", "1024"},
         Encuesta(0, 4294967295u, 1024, false)},
        {{"--resumen", "0", "2147483647", "--parejas"}, Parejas(0, 2147483647u)},
        {{"--par", "--resumen", "7", "9"}, Parejas(7, 9)},
        {{"--resumen", "0", "2147483647", "--posiciones"}, Posiciones(0, 2147483647u)},
        {{"--pos", "--resumen=7", "9"}, Posiciones(7, 9)},
        {{"--unir", "a", "b"}, Union({"a", "b"})},
        // "-" is standard input, an operand like any file.
        {{"--unir", "a", "-"}, Union({"a", "-"})},
        {{"--unir=-"}, Union({"-"})},
        {{"--buscar", "-"}, Busqueda("-", false, 0, false, 0)},
        {{"-", "--buscar"}, Busqueda("-", false, 0, false, 0)},
        {{"a", "--unir", "--", "-b", "--tabla"}, Union({"a", "-b", "--tabla"})},
        // The modes' first operand after "=", the rest after it in order.
        {{"--buscar=f"}, Busqueda("f", false, 0, false, 0)},
        {{"--busc=f", "--desde=2"}, Busqueda("f", true, 2, false, 0)},
        {{"--buscar=--desde"}, Busqueda("--desde", false, 0, false, 0)},
        {{"--resumen=5", "6"}, Encuesta(5, 6, 0, false)},
        {{"9", "--res=5"}, Encuesta(5, 9, 0, false)},
        {{"--unir=a", "b", "--", "-c"}, Union({"a", "b", "-c"})},
        {{"b", "--unir=a"}, Union({"a", "b"})},
        {{"--buscar", "f", "--hilos", "3"}, ConHilos(Busqueda("f", false, 0, false, 0), 3)},
        {{"--hilos=1024", "--buscar=f"}, ConHilos(Busqueda("f", false, 0, false, 0), 1024)},
        // Pages of a survey and of a merge; --donde with its condition read.
        {{"--resumen", "5", "6", "--html"}, ConPagina(Encuesta(5, 6, 0, false))},
        {{"--html", "--par", "--resumen", "7", "9"}, ConPagina(Parejas(7, 9))},
        {{"--unir", "a", "--html"}, ConPagina(Union({"a"}))},
        {{"--resumen", "5", "6", "--donde", "generaciones=17"},
         ConDonde(Encuesta(5, 6, 0, false), {{kiColumnaGeneraciones, EOperador::Igual, 17}})},
        {{"--donde=ganan>=3,muerte_9!=9", "--hilos", "2", "--resumen", "5", "6"},
         ConDonde(Encuesta(5, 6, 2, false),
                  {{kiColumnaGanan, EOperador::MayorIgual, 3},
                   {kiPrimeraColumnaMuerte + 9, EOperador::Distinto, 9}})},
        {{"--resumen", "5", "6", "--don", "ultimos<2"},
         ConDonde(Encuesta(5, 6, 0, false), {{kiColumnaUltimos, EOperador::Menor, 2}})},
        {{"--help"}, Orden(EModo::Ayuda)},
        {{"-h"}, Orden(EModo::Ayuda)},
        {{"--he"}, Orden(EModo::Ayuda)},
        {{"--version"}, Orden(EModo::Version)},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(Nombre(oCaso.aArgumentos));
        // None of these starting values is expected by a case. If LeerOrden set only the fields it
        // met, {"7", "--json"} would still show "desde 1:77" and the comparison would fail.
        SOrden oOrden = Busqueda("basura", true, 77, true, 88);  // must all be overwritten
        std::string sError;
        EXPECT_TRUE(LeerOrden(oCaso.aArgumentos, oOrden, sError)) << sError;
        EXPECT_EQ(Describir(oOrden), Describir(oCaso.oEsperada));
    }
}

// NOLINTNEXTLINE(readability-function-size): a table of command lines and their messages.
TEST(Opciones, LeerOrdenRechazaConUnMensaje) {
    struct SCaso {
        TArgumentos aArgumentos;
        const char* sMensaje;
    };
    // Several rows sit one step outside a limit: 0 and 1025 threads, or 2147483648 as a position
    // or as the end of a range of pairs. "-1" and "-0" are reported as bad seeds, while "-x" is an
    // unknown option. A mode given twice adds its value as one more operand, which is why
    // {"--buscar=a", "--buscar=b"} complains of an unexpected 'b'. An ambiguous beginning lists
    // its candidates in a fixed order, which is part of the expected message.
    const SCaso aCasos[] = {
        {{}, "no seed given (see --help)"},
        {{"-1"}, "'-1' is not a seed (a decimal number from 0 to 4294967295)"},
        {{"-12"}, "'-12' is not a seed (a decimal number from 0 to 4294967295)"},
        {{"-0"}, "'-0' is not a seed (a decimal number from 0 to 4294967295)"},
        {{"-9"}, "'-9' is not a seed (a decimal number from 0 to 4294967295)"},
        {{"--resumen", "-5", "3"}, "'-5' is not a seed (a decimal number from 0 to 4294967295)"},
        {{"12abc"}, "'12abc' is not a seed (a decimal number from 0 to 4294967295)"},
        {{"1", "2"}, "unexpected argument '2'"},
        {{"--nada"}, "unknown option '--nada' (see --help)"},
        {{"-x"}, "unknown option '-x' (see --help)"},
        {{"5", "--hilos4"}, "unknown option '--hilos4' (see --help)"},
        {{"--h", "1"}, "option '--h' is ambiguous: it may be --help, --hasta, --hilos, --html"},
        {{"--h=3", "1"}, "option '--h=3' is ambiguous: it may be --help, --hasta, --hilos, --html"},
        {{"--resumen", "1", "2", "--tabla=si"}, "option --tabla takes no value"},
        {{"--help=1"}, "option --help takes no value"},
        {{"--buscar"}, "option --buscar needs a value"},
        {{"--buscar", "x", "--desde"}, "option --desde needs a value"},
        {{"--buscar", "x", "--hasta", "-4"},
         "'-4' is not a seed (a decimal number from 0 to 4294967295)"},
        {{"--buscar", "x", "--desde=9", "--hasta", "3"}, "the range starts at 9, past its end 3"},
        {{"--buscar", "x", "y"}, "unexpected argument 'y'"},
        {{"--buscar", "x", "--tabla"}, "option --tabla is only for --resumen"},
        {{"--resumen", "5"}, "--resumen needs the first and the last seed of the range"},
        {{"--resumen", "9", "3"}, "the range starts at 9, past its end 3"},
        {{"--resumen", "1", "2", "3"}, "unexpected argument '3'"},
        {{"--resumen", "1", "2", "--hilos", "0"}, "'0' is not a thread count (1 to 1024)"},
        {{"--resumen", "1", "2", "--hilos=1025"}, "'1025' is not a thread count (1 to 1024)"},
        {{"--resumen", "1", "2", "--hilos", "x"}, "'x' is not a thread count (1 to 1024)"},
        {{"--resumen", "1", "2", "--desde", "0"}, "option --desde is only for --buscar"},
        {{"--resumen", "0", "2147483648", "--parejas"},
         "--parejas needs a range within 0 to 2147483647, the lower half of the seeds"},
        {{"--resumen", "1", "2", "--parejas", "--tabla"},
         "--parejas and --tabla cannot be used together"},
        {{"--buscar", "x", "--parejas"}, "option --parejas is only for --resumen"},
        {{"--resumen", "1", "2", "--buscar"}, "--resumen and --buscar cannot be used together"},
        {{"--unir"}, "--unir needs at least one summary file"},
        {{"--unir", "-", "a", "-"},
         "standard input ('-') is given more than once: it can be read once"},
        {{"--unir=-", "--", "-"},
         "standard input ('-') is given more than once: it can be read once"},
        {{"--unir", "a", "--hilos", "2"}, "option --hilos is only for --resumen and --buscar"},
        {{"3", "--hilos", "2"}, "option --hilos is only for --resumen and --buscar"},
        {{"--buscar", "f", "--hilos", "0"}, "'0' is not a thread count (1 to 1024)"},
        {{"--buscar=a", "b"}, "unexpected argument 'b'"},
        {{"--buscar=a", "--buscar=b"}, "unexpected argument 'b'"},
        {{"--resumen=x", "3"}, "'x' is not a seed (a decimal number from 0 to 4294967295)"},
        {{"--resumen=3"}, "--resumen needs the first and the last seed of the range"},
        {{"--json=1", "3"}, "option --json takes no value"},
        {{"--version=2"}, "option --version takes no value"},
        {{"--version", "x"}, "unexpected argument 'x'"},
        {{"--help", "--version"}, "--help and --version cannot be used together"},
        {{"--json"}, "no seed given (see --help)"},
        {{"--json", "--html", "3"}, "--json and --html cannot be used together"},
        {{"--buscar", "f", "--json"},
         "option --json is only for the replay of a seed (mundo-semilla SEMILLA)"},
        {{"--buscar", "f", "--html"},
         "option --html is only for the replay of a seed (mundo-semilla SEMILLA), --resumen and "
         "--unir"},
        {{"--resumen", "1", "2", "--tabla", "--html"},
         "--tabla and --html cannot be used together: the page shows a summary"},
        {{"--resumen", "1", "2", "--donde", "ganan=1", "--tabla"},
         "--donde and --tabla cannot be used together: --donde prints table lines already"},
        {{"--resumen", "1", "2", "--parejas", "--donde", "ganan=1"},
         "--donde and --parejas cannot be used together: --donde prints the table lines of the "
         "range's own seeds"},
        {{"--html", "--resumen", "1", "2", "--donde", "ganan=1"},
         "--donde and --html cannot be used together: --donde prints table lines"},
        {{"--resumen", "1", "2", "--donde", "ganan=1", "--donde", "ganan=2"},
         "--donde is given twice: join its comparisons with ',' in one condition"},
        {{"--resumen", "1", "2", "--donde", "ganan=11"},
         "--donde: \"ganan=11\": 11 is out of range (ganan is 0 to 10 in any world)"},
        {{"--resumen", "1", "2", "--donde"}, "option --donde needs a value"},
        {{"--unir", "a", "--donde", "ganan=1"}, "option --donde is only for --resumen"},
        {{"3", "--donde", "ganan=1"}, "option --donde is only for --resumen"},
        {{"--d", "1"}, "option '--d' is ambiguous: it may be --desde, --donde"},
        {{"--resumen", "1", "2", "--p"},
         "option '--p' is ambiguous: it may be --parejas, --posiciones"},
        {{"--resumen", "0", "2147483648", "--posiciones"},
         "'2147483648' is not a position of the cycle (a decimal number from 0 to 2147483647)"},
        {{"--resumen", "-", "5", "--posiciones"},
         "'-' is not a position of the cycle (a decimal number from 0 to 2147483647)"},
        {{"--resumen", "7", "--posiciones"},
         "--resumen --posiciones needs the first and the last position"},
        {{"--resumen", "9", "7", "--posiciones"}, "the range starts at 9, past its end 7"},
        {{"--resumen", "1", "2", "--posiciones", "--parejas"},
         "--posiciones and --parejas cannot be used together: each position counts both "
         "seeds of its pair already"},
        {{"--resumen", "1", "2", "--posiciones", "--tabla"},
         "--posiciones and --tabla cannot be used together: a table has a line per seed in "
         "order"},
        {{"--resumen", "1", "2", "--posiciones", "--donde", "ganan=1"},
         "--posiciones and --donde cannot be used together: --donde prints the table lines "
         "of a range's own seeds"},
        {{"--unir", "a", "--posiciones"}, "option --posiciones is only for --resumen"},
        {{"--unir", "a", "--json"},
         "option --json is only for the replay of a seed (mundo-semilla SEMILLA)"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(Nombre(oCaso.aArgumentos));
        // Not looked at after the call: these cases fix the result and the message, and say
        // nothing of what a refused command line leaves in the order.
        SOrden oOrden;
        std::string sError;
        EXPECT_FALSE(LeerOrden(oCaso.aArgumentos, oOrden, sError));
        // The whole message is compared, so a change of wording in LeerOrden needs the same change
        // in the table.
        EXPECT_EQ(sError, oCaso.sMensaje);
    }
}

// A choice of a synopsis line: one word, a group [a | b c] of alternatives that may be left
// out, or a | b outside brackets, one of which must be given.
struct SEleccion {
    std::vector<std::string> aAlternativas;  // each one or more words
    // When set, Desplegar also keeps each line without this choice. Only bracketed groups set it;
    // a bare word is a choice with one alternative that must be given.
    bool bOpcional = false;
};

// Splits a synopsis line into its choices, from left to right, one word or one bracketed group per
// turn. "[--a | --b N] x | y" gives an optional choice of "--a" or "--b N" and then a required one
// of "x" or "y". Groups must be closed and not nested, and each bar needs a space on both sides.
// After the last word find_first_not_of returns npos, which is not below the size, so trailing
// spaces or an empty line end the loop.
std::vector<SEleccion> Elecciones(const std::string& sLinea) {
    std::vector<SEleccion> aElecciones;
    bool bOtra = false;  // the last word was a '|' outside brackets
    for (size_t i = sLinea.find_first_not_of(' '); i < sLinea.size();
         i = sLinea.find_first_not_of(' ', i)) {
        SEleccion oEleccion;
        if (sLinea[i] == '[') {
            const size_t iFin = sLinea.find(']', i);
            const std::string sDentro = sLinea.substr(i + 1, iFin - i - 1);
            // k is where an alternative begins and j where the next separator stands; adding 3
            // steps over " | ". For "--a | --b N" the first turn has k = 0 and j = 3 and takes
            // "--a"; the second has k = 6 and j = npos, so substr runs to the end and takes "--b
            // N", and the loop stops.
            for (size_t k = 0, j = 0; j != std::string::npos; k = j + 3) {
                j = sDentro.find(" | ", k);
                oEleccion.aAlternativas.push_back(sDentro.substr(k, j - k));
            }
            oEleccion.bOpcional = true;
            i = iFin + 1;
        } else {
            // The last word has no space after it: find then gives npos, and the minimum turns
            // that into the end of the line, where the outer loop stops.
            const size_t iFin = std::min(sLinea.find(' ', i), sLinea.size());
            oEleccion.aAlternativas.push_back(sLinea.substr(i, iFin - i));
            i = iFin;
        }
        // A bar adds no choice of its own. It is only remembered, so that the next word joins the
        // choice before it.
        if (oEleccion.aAlternativas[0] == "|") {
            bOtra = true;
        } else if (bOtra) {
            // In "x | y | z" both y and z are added to the choice that x began. There must be a
            // word before the first bar, since back() needs a choice to exist. One alternative is
            // enough to copy because a bare word has no more.
            aElecciones.back().aAlternativas.push_back(oEleccion.aAlternativas[0]);
            bOtra = false;
        } else {
            aElecciones.push_back(oEleccion);
        }
    }
    return aElecciones;
}

// Every command line the choices allow, each placeholder given a value of its kind.
std::vector<TArgumentos> Desplegar(const std::vector<SEleccion>& aElecciones) {
    // The values have to pass the checks of LeerOrden in whatever combination the synopsis allows:
    // 1 is not past 9, both lie in the lower half that --parejas and --posiciones require, 2 is a
    // valid thread count, and ganan=1 is within 0 to 10. A word not listed here is passed on as it
    // is, so a new placeholder in the help text needs a value in this map.
    const std::map<std::string, std::string> aValores = {
        {"SEMILLA", "5"}, {"FICHERO", "f"}, {"FICHERO...", "f"},      {"DESDE", "1"},
        {"HASTA", "9"},   {"N", "2"},       {"CONDICION", "ganan=1"},
    };
    // Starts with one empty command line, not with none: each choice extends the lines already
    // there, and with no line to extend the result would stay empty. The choices multiply: an
    // optional group of two alternatives followed by a required pair gives 3 x 2 = 6 lines.
    std::vector<TArgumentos> aLineas{{}};
    for (const SEleccion& oEleccion : aElecciones) {
        std::vector<TArgumentos> aNuevas;
        for (const TArgumentos& aLinea : aLineas) {
            if (oEleccion.bOpcional) {
                // The line without the optional choice goes on unchanged, beside the ones that
                // take each alternative.
                aNuevas.push_back(aLinea);
            }
            for (const std::string& sAlternativa : oEleccion.aAlternativas) {
                // A fresh copy for each alternative, so that they all extend the same beginning
                // and not one another.
                TArgumentos aCon = aLinea;
                // An alternative may be several words, and each becomes an argument of its own:
                // "--hilos N" adds "--hilos" and "2".
                std::istringstream oPalabras(sAlternativa);
                for (std::string sPalabra; oPalabras >> sPalabra;) {
                    const auto pValor = aValores.find(sPalabra);
                    aCon.push_back(pValor != aValores.end() ? pValor->second : sPalabra);
                }
                aNuevas.push_back(aCon);
            }
        }
        aLineas = aNuevas;
    }
    return aLineas;
}

// The synopsis of --help allows nothing the program refuses: every command line its lines
// give is read, and together they give every mode.
TEST(Opciones, LaSinopsisDeLaAyudaEsLoQueSeAcepta) {
    std::istringstream oAyuda(TextoAyuda());
    std::set<EModo> aModos;
    for (std::string sLinea; std::getline(oAyuda, sLinea);) {
        const std::string sPrograma = "  mundo-semilla ";
        // Searching backwards from position 0 can match only at the very start, so this keeps the
        // lines that begin with the two spaces and the program's name and skips the rest of the
        // help text.
        if (sLinea.rfind(sPrograma, 0) != 0) {
            continue;
        }
        for (const TArgumentos& aArgumentos :
             Desplegar(Elecciones(sLinea.substr(sPrograma.size())))) {
            SCOPED_TRACE(sLinea + ": " + Nombre(aArgumentos));
            SOrden oOrden;
            std::string sError;
            EXPECT_TRUE(LeerOrden(aArgumentos, oOrden, sError)) << sError;
            aModos.insert(oOrden.eModo);
        }
    }
    // The six modes are Repetir, Buscar, Resumen, Unir, Ayuda and Version; a new mode raises this
    // number. The count also fails if the help lines stop matching the prefix above, when the loop
    // would otherwise pass without having checked anything.
    EXPECT_EQ(aModos.size(), 6u);
}

// getopt_long keeps its place in globals: a call that stopped half-way through an
// argument must not leave the next call reading from there.
TEST(Opciones, CadaLecturaEmpiezaDeCero) {
    SOrden oOrden;
    std::string sError;
    // -h takes no value, so the 5 would be read as a further short option of the same argument,
    // and reading ends in the middle of "-h5". The next call has to begin at its own first
    // argument all the same.
    EXPECT_FALSE(LeerOrden({"-h5", "--resumen"}, oOrden, sError));
    EXPECT_EQ(sError, "'-h5' is not a seed (a decimal number from 0 to 4294967295)");
    ASSERT_TRUE(LeerOrden({"--resumen", "3", "4"}, oOrden, sError)) << sError;
    EXPECT_EQ(Describir(oOrden), Describir(Encuesta(3, 4, 0, false)));
    // This time reading ends past the last argument, since --desde finds no value. The following
    // line has a single argument, which an index left over from this one would skip.
    EXPECT_FALSE(LeerOrden({"1", "--desde"}, oOrden, sError));
    ASSERT_TRUE(LeerOrden({"8"}, oOrden, sError)) << sError;
    EXPECT_EQ(Describir(oOrden), Describir(Repeticion(8, false, false)));
}

TEST(Opciones, EnUnaLineaEscapaLosCaracteresDeControl) {
    struct SCaso {
        // A std::string, because one case contains a null byte: it is built with its length, 6, as
        // a plain literal would end at that byte. The expected line never holds a null, since it
        // is escaped there.
        std::string sTexto;
        const char* sLinea;
    };
    // Line feed, carriage return and tab get their short names, other control bytes \x and two
    // hexadecimal digits. A backslash is doubled, so a typed backslash and n cannot be mistaken
    // for an escaped line feed. In broken UTF-8 only the bytes 0x80 to 0x9F are escaped: of ED A0
    // 80 the first two stay and the last becomes \x80. Some literals are split after \x9b because
    // the 2 that follows would otherwise be read as another hexadecimal digit.
    const SCaso aCasos[] = {
        {"", ""},
        {"corrida.txt", "corrida.txt"},
        {"a\nb", "a\\nb"},
        {"a\r\n", "a\\r\\n"},
        {"\tx", "\\tx"},
        {"c:\\n", "c:\\\\n"},
        {std::string("\0\x1b[2J\x7f", 6), "\\x00\\x1b[2J\\x7f"},
        {"Expresi\xf3n \xc3\xb3", "Expresi\xf3n \xc3\xb3"},  // other bytes as they are
        // C1 controls, as bytes of their own or as UTF-8: a terminal may take 0x9B or
        // U+009B as the start of a command.
        {"\x9b"
         "2J \x80\x9f",
         "\\x9b2J \\x80\\x9f"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"\xc2\x80 \xc2\x9f \xc2\xa0", "\\xc2\\x80 \\xc2\\x9f \xc2\xa0"},
        {"\xf3\x9b", "\xf3\\x9b"},  // after a byte that begins no character here
        // A byte 0x80 to 0x9F inside another character is that character's, left as it is.
        {"\xc4\x80 \xe2\x80\x9b \xf0\x9f\x98\x80", "\xc4\x80 \xe2\x80\x9b \xf0\x9f\x98\x80"},
        // Not UTF-8: an overlong form, a surrogate, a character cut short.
        {"\xc1\x9b \xe0\x82\x9b", "\xc1\\x9b \xe0\\x82\\x9b"},
        {"\xed\xa0\x80", "\xed\xa0\\x80"},
        {"\xe2\x80", "\xe2\\x80"},
    };
    for (const SCaso& oCaso : aCasos) {
        // The trace shows the expected line and not the input, whose raw control bytes would reach
        // the terminal with a failure message.
        SCOPED_TRACE(oCaso.sLinea);
        EXPECT_EQ(EnUnaLinea(oCaso.sTexto), oCaso.sLinea);
    }
}

}  // namespace
