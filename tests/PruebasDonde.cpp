// The conditions of --donde: how they are read and refused, what each column and measure
// gives, and the filter of a range held to a plain filter of the range's table, over the
// range's ends, both halves of the seed space and, with worlds that repeat every few
// thousand seeds, ranges that hold both seeds of many pairs.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "semilla/Corrida.h"
#include "semilla/Donde.h"
#include "semilla/Encuesta.h"
#include "semilla/Filtrar.h"
#include "tests/ApoyoProgramas.h"
#include "tests/ApoyoTabla.h"

namespace {

// A condition and the same condition written out by hand over a table line.
struct SCasoFiltro {
    // Read by LeerCondicion through Condicion, and also used as the trace label.
    // LasParejasDanLasLineasDeAmbasMitades picks one case by this exact text, so rewording
    // "generaciones>=9" would silently drop its strictest count check.
    const char* sCondicion;
    // Works on a line read back by LeerFila, so the expected answer never passes through Cumple or
    // ValorDeColumna, which are what the filter tests check.
    std::function<bool(const SFila&)> pfCumple;
};

// The two tests that hold the filter to a filtered table share this list. The last two cases cover
// the extremes, a filter that keeps the whole table and one that keeps nothing.
const std::vector<SCasoFiltro>& CasosFiltro() {
    // Static, so the list is built on the first call and the returned reference stays valid
    // between tests.
    static const std::vector<SCasoFiltro> aCasos = {
        {"generaciones=17", [](const SFila& f) { return f.iGeneraciones == 17; }},
        {"generaciones!=51", [](const SFila& f) { return f.iGeneraciones != 51; }},
        {"generaciones<41", [](const SFila& f) { return f.iGeneraciones < 41; }},
        {"generaciones<=41", [](const SFila& f) { return f.iGeneraciones <= 41; }},
        {"cambio_3>0,muerte_3=51",
         [](const SFila& f) { return f.aCambio[3] > 0 && f.aMuerte[3] == 51; }},
        {"cambio_0>=3", [](const SFila& f) { return f.aCambio[0] >= 3; }},
        {"muerte_9<=14", [](const SFila& f) { return f.aMuerte[9] <= 14; }},
        {"cambio_9 > -3 , muerte_0 != 41",
         [](const SFila& f) { return f.aCambio[9] > -3 && f.aMuerte[0] != 41; }},
        {"ultimos=1", [](const SFila& f) { return f.Ultimos() == 1; }},
        {"ultimos>=3", [](const SFila& f) { return f.Ultimos() >= 3; }},
        {"ganan=0", [](const SFila& f) { return f.Ganan() == 0; }},
        {"ganan>=6,generaciones=51",
         [](const SFila& f) { return f.Ganan() >= 6 && f.iGeneraciones == 51; }},
        {"generaciones>=9", [](const SFila&) { return true; }},   // every world
        {"generaciones=10", [](const SFila&) { return false; }},  // no world
    };
    return aCasos;
}

// Reads a condition that the test expects to be accepted. A refusal is recorded with EXPECT_TRUE
// because ASSERT_TRUE cannot be used in a function that returns a value; the test is then marked
// as failed but goes on with the condition left by LeerCondicion.
SCondicion Condicion(const std::string& sTexto) {
    SCondicion oCondicion;
    std::string sError;
    EXPECT_TRUE(LeerCondicion(sTexto, oCondicion, sError)) << sTexto << ": " << sError;
    return oCondicion;
}

// The lines of aTabla that pfCumple keeps, as one text.
std::string Filtrada(const std::vector<std::string>& aTabla,
                     const std::function<bool(const SFila&)>& pfCumple) {
    // Lines are joined as they come, in table order and with nothing put between them, so they
    // must already carry their newline to compare equal with the filter's output.
    std::string sTexto;
    for (const std::string& sLinea : aTabla) {
        if (pfCumple(LeerFila(sLinea))) {
            sTexto += sLinea;
        }
    }
    return sTexto;
}

// What one run of the filter delivered: the pieces of text joined in the order they were written,
// the returned counts, and the last progress reported.
struct SSalidaFiltro {
    std::string sTexto;
    SFiltrado oFiltrado;
    // Overwritten by each progress call, so after the run it holds the final one; it stays 0 if
    // progress is never reported.
    uint64_t iUltimoAvance = 0;
};

// Runs FiltrarRango over the closed range from iDesde to iHasta and collects what its callbacks
// receive. The callbacks change oSalida without a lock, so the tests count on them being called
// one at a time and in seed order, whatever iHilos is.
SSalidaFiltro Filtrar(uint32_t iDesde, uint32_t iHasta, const std::string& sCondicion,
                      uint32_t iHilos = 4) {
    SSalidaFiltro oSalida;
    const SCondicion oCondicion = Condicion(sCondicion);
    oSalida.oFiltrado = FiltrarRango(
        iDesde, iHasta, iHilos, oCondicion,
        [&](const std::string& s) {
            oSalida.sTexto += s;
            // True means the text was taken and the run may go on; ParaEnLaPrimeraEscrituraFallida
            // covers the answer false.
            return true;
        },
        [&](uint64_t i) { oSalida.iUltimoAvance = i; });
    return oSalida;
}

TEST(Donde, LeeCadaColumnaYOperador) {
    struct SCaso {
        const char* sTexto;
        std::vector<SComparacion> aEsperadas;
    };
    // Numbered columns are the first index of their group plus the number, so cambio_9 is
    // kiPrimeraColumnaCambio + 9. The later cases fix that spaces and tabs around names, operators
    // and values are skipped, and that a repeated comparison is kept twice rather than merged.
    const SCaso aCasos[] = {
        {"generaciones=17", {{kiColumnaGeneraciones, EOperador::Igual, 17}}},
        {"cambio_0!=-5", {{kiPrimeraColumnaCambio, EOperador::Distinto, -5}}},
        {"cambio_9<5", {{kiPrimeraColumnaCambio + 9, EOperador::Menor, 5}}},
        {"muerte_0<=9", {{kiPrimeraColumnaMuerte, EOperador::MenorIgual, 9}}},
        {"muerte_9>51", {{kiPrimeraColumnaMuerte + 9, EOperador::Mayor, 51}}},
        {"ultimos>=1", {{kiColumnaUltimos, EOperador::MayorIgual, 1}}},
        {"ganan=0", {{kiColumnaGanan, EOperador::Igual, 0}}},
        {"ganan=10", {{kiColumnaGanan, EOperador::Igual, 10}}},
        {"ultimos<=10", {{kiColumnaUltimos, EOperador::MenorIgual, 10}}},
        {"cambio_3>0,muerte_3=51",
         {{kiPrimeraColumnaCambio + 3, EOperador::Mayor, 0},
          {kiPrimeraColumnaMuerte + 3, EOperador::Igual, 51}}},
        {"  cambio_3 >\t0 ,  ganan = 2 ",
         {{kiPrimeraColumnaCambio + 3, EOperador::Mayor, 0},
          {kiColumnaGanan, EOperador::Igual, 2}}},
        {"generaciones=17,generaciones=17",
         {{kiColumnaGeneraciones, EOperador::Igual, 17},
          {kiColumnaGeneraciones, EOperador::Igual, 17}}},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sTexto);
        SCondicion oCondicion;
        std::string sError;
        ASSERT_TRUE(LeerCondicion(oCaso.sTexto, oCondicion, sError)) << sError;
        // Compares the whole list, so the order of the comparisons in the text counts as well as
        // their contents.
        EXPECT_EQ(oCondicion.aComparaciones, oCaso.aEsperadas);
    }
}

// NOLINTNEXTLINE(readability-function-size): a table of conditions and their messages.
TEST(Donde, RechazaConUnaLineaQueDiceQueFalla) {
    struct SCaso {
        std::string sTexto;
        // A part that the error must contain, not the whole message. The full wording is given for
        // some cases, and the others name just what sets them apart.
        const char* sMensaje;
    };
    // Comparisons are numbered from 1 in the messages: "generaciones=17," has a good first one and
    // nothing after the comma, so number 2 is reported as empty. The range cases sit one step
    // outside the limits, such as 8 and 52 for a column of 9 to 51.
    const SCaso aCasos[] = {
        {"", "the condition is empty"},
        {"   ", "the condition is empty"},
        {",", "comparison 1 is empty (comparisons are joined by single commas)"},
        {"generaciones=17,", "comparison 2 is empty"},
        {"generaciones=17,,ganan=1", "comparison 2 is empty"},
        {"generacion=17",
         "unknown column \"generacion\" in \"generacion=17\" (the columns are "
         "generaciones, cambio_0 to cambio_9, muerte_0 to muerte_9, ultimos "
         "and ganan)"},
        {"Generaciones=17", "unknown column \"Generaciones\""},
        {"cambio_10=1", "unknown column \"cambio_10\""},
        {"cambio=1", "unknown column \"cambio\""},
        {"muerte_-1=9", "unknown column \"muerte_-1\""},
        {"generaciones", "\"generaciones\" has no operator (one of =, !=, <, <=, >, >=)"},
        {"generaciones 17", "\"generaciones 17\" has no operator"},
        {"=17", "\"=17\" has no column before its operator"},
        {"generaciones==17", "\"generaciones==17\": \"==\" is not an operator"},
        {"generaciones=>17", "\"=>\" is not an operator"},
        {"generaciones!17", "\"!\" is not an operator"},
        {"generaciones<>17", "\"<>\" is not an operator"},
        {"generaciones=", "\"generaciones=\" has no value after its operator"},
        {"generaciones= ,ganan=1", "\"generaciones=\" has no value after its operator"},
        {"generaciones=x", "\"generaciones=x\": \"x\" is not an integer"},
        {"generaciones=1.5", "\"1.5\" is not an integer"},
        {"generaciones=+17", "\"+17\" is not an integer"},
        {"generaciones=17x", "\"17x\" is not an integer"},
        {"generaciones=1 7", "\"1 7\" is not an integer"},
        {"generaciones=8",
         "\"generaciones=8\": 8 is out of range (generaciones is 9 to 51 in "
         "any world)"},
        {"generaciones=52", "52 is out of range (generaciones is 9 to 51"},
        {"muerte_4>=52", "52 is out of range (muerte_4 is 9 to 51"},
        {"cambio_2=-6", "-6 is out of range (cambio_2 is -5 to 5"},
        {"cambio_2<6", "6 is out of range (cambio_2 is -5 to 5"},
        {"ultimos=0", "0 is out of range (ultimos is 1 to 10"},
        {"ganan=11", "11 is out of range (ganan is 0 to 10"},
        {"ganan=-1", "-1 is out of range (ganan is 0 to 10"},
        {"ganan=99999999999999999999", "99999999999999999999 is out of range (ganan is 0 to 10"},
        {"ganan=1,ultimos=11", "\"ultimos=11\": 11 is out of range"},
        {std::string("ganan=1\0", 8), "\"\0\" is not an integer"},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sTexto);
        SCondicion oCondicion;
        oCondicion.aComparaciones.push_back({0, EOperador::Igual, 17});  // left over, cleared
        std::string sError;
        EXPECT_FALSE(LeerCondicion(oCaso.sTexto, oCondicion, sError));
        EXPECT_NE(sError.find(oCaso.sMensaje), std::string::npos) << sError;
        EXPECT_EQ(sError.find('\n'), std::string::npos);
        // A refusal must leave no comparisons at all, neither the one put in beforehand nor those
        // read before the error: in "ganan=1,ultimos=11" the first is valid, yet it must not
        // remain.
        EXPECT_TRUE(oCondicion.aComparaciones.empty());
    }
}

TEST(Donde, RechazaMasComparacionesQueElLimite) {
    std::string sTexto = "ganan>=0";
    // Starts at 1 because the text already holds one comparison, so it ends with exactly
    // kiMaxComparaciones of them, the largest number accepted. The text with one more must then be
    // refused.
    for (size_t i = 1; i < kiMaxComparaciones; ++i) {
        sTexto += ",ganan>=0";
    }
    SCondicion oCondicion;
    std::string sError;
    EXPECT_TRUE(LeerCondicion(sTexto, oCondicion, sError)) << sError;
    EXPECT_EQ(oCondicion.aComparaciones.size(), kiMaxComparaciones);
    EXPECT_FALSE(LeerCondicion(sTexto + ",ganan>=0", oCondicion, sError));
    EXPECT_EQ(sError, "more than " + std::to_string(kiMaxComparaciones) + " comparisons");
}

// The ranges of the columns are what worlds give: every value of a survey lies within
// them, and the extremes of a change and of a death occur.
TEST(Donde, LosRangosSonLosQueDanLosMundos) {
    // Surveys 100,000 worlds with 8 threads. No table is asked for, so there is no function to
    // write one to.
    SResumen oResumen = ResumirRango(0, 99999, 8, false, nullptr, [](uint64_t) {});
    // Ordered sets, so the first element is the least value seen and the last is the greatest.
    // They pool the values of all organisms.
    std::set<int64_t> aMuertes, aCambios;
    for (const auto& [iValor, oCuenta] : oResumen.aMuertes) {
        aMuertes.insert(iValor);
    }
    for (const auto& [iValor, oCuenta] : oResumen.aCambios) {
        aCambios.insert(iValor);
    }
    // Equality is asked at both ends, so a column range that is too wide fails just like one that
    // is too narrow.
    for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(MinimoDeColumna(kiPrimeraColumnaMuerte + i), *aMuertes.begin());
        EXPECT_EQ(MaximoDeColumna(kiPrimeraColumnaMuerte + i), *aMuertes.rbegin());
        EXPECT_EQ(MinimoDeColumna(kiPrimeraColumnaCambio + i), *aCambios.begin());
        EXPECT_EQ(MaximoDeColumna(kiPrimeraColumnaCambio + i), *aCambios.rbegin());
    }
    // A bound is enough at the low end, since these worlds need not include one that ends as early
    // as generation 9. The exact minimum is checked against the written number below.
    EXPECT_LE(MinimoDeColumna(kiColumnaGeneraciones), oResumen.aGeneraciones.begin()->first);
    EXPECT_EQ(MaximoDeColumna(kiColumnaGeneraciones), oResumen.aGeneraciones.rbegin()->first);
    EXPECT_EQ(MinimoDeColumna(kiColumnaGeneraciones), 9);
    EXPECT_EQ(MinimoDeColumna(kiColumnaUltimos), 1);
    EXPECT_EQ(MaximoDeColumna(kiColumnaUltimos), 10);
    EXPECT_EQ(MinimoDeColumna(kiColumnaGanan), 0);
    EXPECT_EQ(MaximoDeColumna(kiColumnaGanan), 10);
}

TEST(Donde, CadaColumnaTieneSuNombre) {
    std::set<std::string> aNombres;
    for (uint32_t i = 0; i < kiNumColumnas; ++i) {
        aNombres.insert(NombreDeColumna(i));
    }
    // The set drops repeated names, so its size reaches kiNumColumnas just when no two columns
    // share a name.
    EXPECT_EQ(aNombres.size(), kiNumColumnas);
    // The table's header names the table's columns the same way.
    std::string sCabecera = CabeceraTabla();
    // Stops before kiColumnaUltimos because ultimos and ganan are measures worked out from a line:
    // SFila gives them through methods, while the other columns are its fields.
    for (uint32_t i = 0; i < kiColumnaUltimos; ++i) {
        // The tab in front makes the match begin where a column begins, so a name found in the
        // middle of another does not count.
        EXPECT_NE(sCabecera.find("\t" + NombreDeColumna(i)), std::string::npos) << i;
    }
}

// Each column's value and both measures, against the table line of the same world read
// back by the test.
TEST(Donde, LosValoresSonLosDeLaTabla) {
    for (uint32_t iSemilla : {0u, 1u, 5584u, 73u, 123456789u, 4294967295u}) {
        SCOPED_TRACE(iSemilla);
        const SMundoResumido oMundo = ResumirSemilla(iSemilla);
        // The world goes out as text and is read back, so the values below are compared with what
        // the table really prints, not with the fields it was made from.
        const SFila oFila = LeerFila(LineaTabla(iSemilla, oMundo));
        EXPECT_EQ(ValorDeColumna(oMundo, kiColumnaGeneraciones), oFila.iGeneraciones);
        for (uint32_t i = 0; i < kiMaxOrganismos; ++i) {
            EXPECT_EQ(ValorDeColumna(oMundo, kiPrimeraColumnaCambio + i), oFila.aCambio[i]);
            EXPECT_EQ(ValorDeColumna(oMundo, kiPrimeraColumnaMuerte + i), oFila.aMuerte[i]);
        }
        EXPECT_EQ(ValorDeColumna(oMundo, kiColumnaUltimos), oFila.Ultimos());
        EXPECT_EQ(ValorDeColumna(oMundo, kiColumnaGanan), oFila.Ganan());
    }
    // Seed 0: organism 3 alone lives to the end, and organisms 0, 3, 6 and 9 gain.
    const SMundoResumido oCero = ResumirSemilla(0);
    // Written numbers, which do not depend on how SFila works out its two measures. If both sides
    // above were wrong in the same way, these would still fail.
    EXPECT_EQ(ValorDeColumna(oCero, kiColumnaUltimos), 1);
    EXPECT_EQ(ValorDeColumna(oCero, kiColumnaGanan), 4);
}

TEST(Donde, CadaOperadorEnSusBordes) {
    const SMundoResumido oCero = ResumirSemilla(0);  // 51 generations
    struct SCaso {
        const char* sCondicion;
        bool bCumple;
    };
    // Seed 0 has 51 generations and 4 organisms that gain, so values of 50 and 51 tell each
    // operator from its neighbour: "<51" fails where "<=51" holds. The last two cases put the
    // failing comparison second and then first, and the whole must fail both times.
    const SCaso aCasos[] = {
        {"generaciones=51", true},          {"generaciones=50", false},
        {"generaciones!=51", false},        {"generaciones!=50", true},
        {"generaciones<51", false},         {"generaciones<=51", true},
        {"generaciones>50", true},          {"generaciones>51", false},
        {"generaciones>=51", true},         {"generaciones<=50", false},
        {"generaciones>=9,ganan=4", true},  {"generaciones>=9,ganan=5", false},
        {"ganan=5,generaciones>=9", false},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sCondicion);
        EXPECT_EQ(Cumple(Condicion(oCaso.sCondicion), oCero), oCaso.bCumple);
    }
}

// The table of --tabla over the range, a line each with its newline.
std::vector<std::string> TablaDe(uint32_t iDesde, uint32_t iHasta) {
    // The table arrives in pieces that may hold many lines, so it is joined whole before being
    // split.
    std::string sTabla;
    ResumirRango(
        iDesde, iHasta, 8, true,
        [&](const std::string& s) {
            sTabla += s;
            return true;
        },
        [](uint64_t) {});
    std::vector<std::string> aTabla = Lineas(sTabla);
    for (std::string& sLinea : aTabla) {
        // Splitting takes the newline away; it is put back so that Filtrada's text can match the
        // filter's output exactly.
        sLinea += "\n";
    }
    return aTabla;
}

TEST(Donde, FiltraComoLaTablaFiltrada) {
    // This is 2^31, the distance between a seed and its partner. The ranges below span 3,000
    // seeds, far less than that, so none can hold both seeds of a pair.
    const uint32_t iMitad = 2147483648u;
    struct SRangoCaso {
        uint32_t iDesde, iHasta;
    };
    const SRangoCaso aRangos[] = {
        {0, 2999},                          // the first seed
        {iMitad - 1500, iMitad + 1499},     // both halves, no seed's partner in the range
        {4294967295u - 2999, 4294967295u},  // the last seed
    };
    for (const SRangoCaso& oRango : aRangos) {
        const std::vector<std::string> aTabla = TablaDe(oRango.iDesde, oRango.iHasta);
        // Widened to 64 bits before subtracting, so the count could not wrap even for the whole
        // seed space. It is an assertion because a table with missing lines would make the
        // comparisons below meaningless.
        ASSERT_EQ(aTabla.size(), uint64_t{oRango.iHasta} - oRango.iDesde + 1);
        for (const SCasoFiltro& oCaso : CasosFiltro()) {
            SCOPED_TRACE(std::to_string(oRango.iDesde) + " " + oCaso.sCondicion);
            const std::string sEsperado = Filtrada(aTabla, oCaso.pfCumple);
            const SSalidaFiltro oSalida = Filtrar(oRango.iDesde, oRango.iHasta, oCaso.sCondicion);
            EXPECT_EQ(oSalida.sTexto, sEsperado);
            EXPECT_EQ(oSalida.oFiltrado.iHallados, Lineas(sEsperado).size());
            // With no pairs in the range there is nothing to reuse, so one world is computed per
            // seed, 3,000 in all, however few of them match.
            EXPECT_EQ(oSalida.oFiltrado.iCalculados, aTabla.size());
            EXPECT_TRUE(oSalida.oFiltrado.bCompleto);
            // Progress counts the seeds gone through, not the matches, and its last report must
            // cover the whole range.
            EXPECT_EQ(oSalida.iUltimoAvance, aTabla.size());
        }
    }
}

TEST(Donde, ElResultadoNoDependeDeLosHilos) {
    const std::string sUno = Filtrar(5000, 9999, "ganan>=5", 1).sTexto;
    // Without this, a filter that wrote nothing for any number of threads would pass.
    EXPECT_FALSE(sUno.empty());
    for (uint32_t iHilos : {2u, 7u, 64u}) {
        EXPECT_EQ(Filtrar(5000, 9999, "ganan>=5", iHilos).sTexto, sUno) << iHilos;
    }
}

TEST(Donde, UnSoloMundoEnCadaExtremo) {
    // Ranges of one seed at both ends of the seed space and on either side of 2^31. At 4294967295
    // a 32-bit counter cannot step past the end of the range: adding 1 gives 0.
    for (uint32_t iSemilla : {0u, 2147483647u, 2147483648u, 4294967295u}) {
        SCOPED_TRACE(iSemilla);
        const SSalidaFiltro oSalida = Filtrar(iSemilla, iSemilla, "generaciones>=9");
        EXPECT_EQ(oSalida.sTexto, LineaTabla(iSemilla, ResumirSemilla(iSemilla)));
        EXPECT_EQ(oSalida.oFiltrado.iCalculados, 1u);
    }
}

// Worlds that repeat every 2048 seeds, as the real ones repeat every 2^31: the worlds of
// seeds 0 to 2047, computed once.
constexpr uint64_t kiMitadPrueba = 2048;

const std::vector<SMundoResumido>& MundosRepetidos() {
    static const std::vector<SMundoResumido> aMundos = [] {
        std::vector<SMundoResumido> a(kiMitadPrueba);
        // The second argument is a number of seeds, not a last seed, and must equal the size of
        // the vector being filled.
        ResumirSemillas(0, kiMitadPrueba, a.data());
        return a;
    }();
    return aMundos;
}

// Takes the place of the real computation in FiltrarRangoCon and fills aResumenes, which must have
// room for iNum worlds. Seed 2148 gets the world of seed 100, since 2148 % 2048 is 100. The
// filter's threads may call it together because it just reads the shared worlds.
void ResumirRepetidos(uint32_t iPrimera, uint32_t iNum, SMundoResumido* aResumenes) {
    for (uint32_t i = 0; i < iNum; ++i) {
        aResumenes[i] = MundosRepetidos()[(iPrimera + i) % kiMitadPrueba];
    }
}

// A range of seeds, and the worlds it computes when every pair is held.
struct SRangoCaso {
    uint32_t iDesde, iHasta;
    uint64_t iMundos;
};

// The filter of oCaso over oRango in pairs, with room for iTope held worlds, gives the
// lines of aTabla (the range's table) that it keeps; it computes each world once when
// every pair is held, and the upper half afresh when none is and some world matched.
void ComprobarParejas(const SRangoCaso& oRango, const SCasoFiltro& oCaso,
                      const std::vector<std::string>& aTabla, size_t iTope) {
    const std::string sEsperado = Filtrada(aTabla, oCaso.pfCumple);
    std::string sTexto;
    uint64_t iAvance = 0;
    const SFiltrado oFiltrado = FiltrarRangoCon(
        oRango.iDesde, oRango.iHasta, 3, Condicion(oCaso.sCondicion),
        [&](const std::string& s) {
            sTexto += s;
            return true;
        },
        [&](uint64_t i) { iAvance = i; }, iTope, kiMitadPrueba, ResumirRepetidos);
    EXPECT_EQ(sTexto, sEsperado);
    EXPECT_EQ(oFiltrado.iHallados, Lineas(sEsperado).size());
    EXPECT_EQ(iAvance, aTabla.size());
    EXPECT_GE(oFiltrado.iCalculados, oRango.iMundos);
    EXPECT_LE(oFiltrado.iCalculados, aTabla.size());
    if (iTope == SIZE_MAX || sEsperado.empty()) {
        EXPECT_EQ(oFiltrado.iCalculados, oRango.iMundos);
    }
    if (iTope == 0 && std::string(oCaso.sCondicion) == "generaciones>=9") {
        EXPECT_EQ(oFiltrado.iCalculados, aTabla.size());
    }
}

TEST(Donde, LasParejasDanLasLineasDeAmbasMitades) {
    MundosRepetidos();  // computed before the threads ask for them
    const SRangoCaso aRangos[] = {
        {0, 4095, 2048},     // every seed and its partner
        {100, 3000, 2048},   // keys 100 to 952 in both halves, 0 to 99 above only
        {1500, 2600, 1101},  // both halves, no pair
        {2048, 4000, 1953},  // the upper half alone
        {0, 2047, 2048},     // the lower half alone
        {2047, 2048, 2},     // the last lower seed and the first upper one
        {0, 2048, 2048},     // one pair: 0 and 2048
    };
    const size_t aTopes[] = {SIZE_MAX, 0, 3, 100, 700, 1024};
    for (const SRangoCaso& oRango : aRangos) {
        std::vector<std::string> aTabla;
        for (uint32_t s = oRango.iDesde; s <= oRango.iHasta; ++s) {
            aTabla.push_back(LineaTabla(s, MundosRepetidos()[s % kiMitadPrueba]));
        }
        for (const SCasoFiltro& oCaso : CasosFiltro()) {
            for (size_t iTope : aTopes) {
                SCOPED_TRACE(std::to_string(oRango.iDesde) + "-" + std::to_string(oRango.iHasta) +
                             " " + oCaso.sCondicion + " held " + std::to_string(iTope));
                ComprobarParejas(oRango, oCaso, aTabla, iTope);
            }
        }
    }
}

// Past the bound, the pairs are computed again in the upper half: with room for 100
// worlds and every world matching, the lower half's first blocks of pairs are held and
// the rest are not.
TEST(Donde, ElTopeLimitaLoQueSeGuarda) {
    MundosRepetidos();
    const SCondicion oTodos = Condicion("generaciones>=9");
    // Just under and exactly at one and two blocks. Since every world matches, a block of pairs
    // needs 1,024 places.
    for (size_t iTope : {size_t{1023}, size_t{1024}, size_t{2047}, size_t{2048}}) {
        SCOPED_TRACE(iTope);
        const SFiltrado oFiltrado = FiltrarRangoCon(
            0, 4095, 2, oTodos, [](const std::string&) { return true; }, [](uint64_t) {}, iTope,
            kiMitadPrueba, ResumirRepetidos);
        // Blocks of 1024 seeds: the pairs of whole blocks that fit are held.
        const uint64_t iGuardados = iTope / 1024 * 1024;
        // Limits of 1023, 1024, 2047 and 2048 hold 0, 1024, 1024 and 2048 worlds, which leaves
        // 4096, 3072, 3072 and 2048 to compute.
        EXPECT_EQ(oFiltrado.iCalculados, 4096 - iGuardados);
    }
}

TEST(Donde, ParaEnLaPrimeraEscrituraFallida) {
    MundosRepetidos();
    const SCondicion oTodos = Condicion("generaciones>=9");
    for (uint32_t iFallo : {1u, 2u, 3u}) {
        SCOPED_TRACE(iFallo);
        uint32_t iLlamadas = 0;
        // The writer fails on call number iFallo: with 2, the first call returns true and the
        // second false. The range has four blocks, so even a failure on the third call comes
        // before the end.
        const SFiltrado oFiltrado = FiltrarRangoCon(
            0, 4095, 4, oTodos, [&](const std::string&) { return ++iLlamadas < iFallo; },
            [](uint64_t) {}, SIZE_MAX, kiMitadPrueba, ResumirRepetidos);
        EXPECT_FALSE(oFiltrado.bCompleto);
        // After the failed write the writer must not be called again, although four threads may
        // have other blocks ready.
        EXPECT_EQ(iLlamadas, iFallo);
        // Each call brings one block of 1,024 matching worlds, and the block whose write failed is
        // counted too: a failure on the second call gives 2,048.
        EXPECT_EQ(oFiltrado.iHallados, uint64_t{iFallo} * 1024);
    }
}

}  // namespace
