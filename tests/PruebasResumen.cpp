/*
 * Tests the tab-separated text that sums up a survey of seeds: writing it, reading it back,
 * refusing texts that are damaged or contradict themselves, and merging several into one.
 * Summaries come from real surveys through Resumir or from hand-made counts through Hecho and
 * Base, and are altered either before EscribirResumen writes them or in the written text. A
 * CLectorResumen is fed with Leer and closed with Terminar before its summary is compared or
 * merged. LeerResumen adds to the summary it is given, so repeated calls on one object are a
 * merge. AgregarResumen merges bare summaries, while CUnionResumenes takes named readers and can
 * quote their lines when it refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "semilla/Encuesta.h"
#include "semilla/FormatoResumen.h"
#include "semilla/Resumen.h"
#include "semilla/UnionResumenes.h"
#include "simulation/CMundo.h"
#include "tests/ApoyoResumen.h"

namespace {

// Both ends are counted: Resumir(100, 199) holds 100 seeds, and Resumir(0, 0) holds one.
SResumen Resumir(uint32_t iDesde, uint32_t iHasta) {
    SResumen oResumen = ResumirRango(iDesde, iHasta, 2, false, nullptr, [](uint64_t) {});
    // The coverage is set by hand because the tests compare whole summaries, ranges included. An
    // empty aRangos means a summary that does not say which seeds it covers, which the reader and
    // the merges treat differently.
    oResumen.aRangos = {{iDesde, iHasta}};
    return oResumen;
}

// The text without the rows of the measures named.
std::string SinFilas(const std::string& sTexto, std::initializer_list<const char*> aMedidas) {
    // Walks the text line by line, i at a line's start and j at its newline, and copies the lines
    // kept with their newlines. The last line must end in a newline too: otherwise find gives
    // npos, and j + 1 wraps to 0 and starts the walk again.
    std::string sViejo;
    for (size_t i = 0, j; i < sTexto.size(); i = j + 1) {
        j = sTexto.find('\n', i);
        const std::string sLinea = sTexto.substr(i, j - i + 1);
        // rfind with position 0 can match only at the start of the line, so it asks whether the
        // line begins with the measure. The tab makes the whole first field count, so a measure
        // whose name merely begins with the same letters stays.
        if (std::none_of(aMedidas.begin(), aMedidas.end(), [&sLinea](const char* sMedida) {
                return sLinea.rfind(std::string(sMedida) + '\t', 0) == 0;
            })) {
            sViejo += sLinea;
        }
    }
    return sViejo;
}

// The text without the rows that an earlier version did not write.
std::string SinCobertura(const std::string& sTexto) {
    // The closing row counts and sums the rows above it, so it could not stay once the rango rows
    // are gone. Without it the reader has no checksum to hold the text to, and an edit by hand
    // reaches the checks of lines and content.
    return SinFilas(sTexto, {"rango", "fin"});
}

// sTexto with its closing row made again for the rows it holds now, as anyone can.
std::string ConCierreNuevo(const std::string& sTexto) {
    // The + 1 keeps the newline that ends the last row before the closing one, since the checksum
    // runs over the header and all rows up to there. The count leaves out the header and the
    // closing row itself: 36 newlines give 35 rows, the number that the summary of seeds 0 to 99
    // closes with.
    const std::string sFilas = sTexto.substr(0, sTexto.rfind("\nfin\t") + 1);
    const auto iFilas = std::count(sFilas.begin(), sFilas.end(), '\n') - 1;
    return sFilas + "fin\tfilas\t" + std::to_string(iFilas) + '\t' +
           resumen::Hexadecimal(resumen::Sumar(resumen::kiSumaInicial, sFilas)) + '\n';
}

// Replaces the first occurrence only. When sQue is missing the test is marked as failed but the
// text comes back unchanged, so a table being built from many such calls still gets finished and
// each missing piece is reported.
std::string Reemplazar(std::string sTexto, const std::string& sQue, const std::string& sPor) {
    const size_t i = sTexto.find(sQue);
    EXPECT_NE(i, std::string::npos) << sQue;
    return i == std::string::npos ? sTexto : sTexto.replace(i, sQue.size(), sPor);
}

TEST(Resumen, DiceLoQueCubreYSeLeeIgual) {
    const SResumen oResumen = Resumir(100, 199);
    const std::string sTexto = EscribirResumen(oResumen);
    EXPECT_EQ(sTexto.rfind("medida\tvalor\tcantidad\tprimera_semilla\n"
                           "semillas\ttodas\t100\t100\n"
                           "rango\t100-199\t100\t100\n",
                           0),
              0u)
        << sTexto;
    // The search from size() - 2 skips the final newline and finds the one before the last line.
    // Both positions are equal only if the closing row is the last line.
    EXPECT_EQ(sTexto.rfind("\nfin\tfilas\t"), sTexto.rfind('\n', sTexto.size() - 2));

    SResumen oLeido;
    std::string sError;
    ASSERT_TRUE(LeerResumen(sTexto, oLeido, sError)) << sError;
    EXPECT_TRUE(oLeido == oResumen);

    // The same text, whole or a byte at a time.
    CLectorResumen oLector;
    // Cuts every line and field across calls, so the reader must keep an unfinished line until its
    // newline comes, and must not refuse a text for being incomplete before Terminar.
    for (const char c : sTexto) {
        ASSERT_TRUE(oLector.Leer(&c, 1)) << oLector.Error();
    }
    ASSERT_TRUE(oLector.Terminar()) << oLector.Error();
    EXPECT_TRUE(oLector.Resumen() == oResumen);
    EXPECT_EQ(oLector.LineaDeSemillas(), 2u);
    EXPECT_EQ(oLector.LineaDeRango(0), 3u);
}

TEST(Resumen, LosTrozosContiguosDanElResumenDelTodo) {
    // The three parts are read into the same summary out of order, the last hundred first. The
    // middle part comes at the end and touches both neighbours, so 0-99, 100-199 and 200-299 must
    // close up into a single range.
    SResumen oUnido;
    std::string sError;
    for (const auto& [iDesde, iHasta] : {std::pair{200u, 299u}, {0u, 99u}, {100u, 199u}}) {
        ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(iDesde, iHasta)), oUnido, sError))
            << sError;
    }
    // Comparing texts also compares the order of the rows and the checksum, which must not depend
    // on the order in which the parts came.
    EXPECT_EQ(EscribirResumen(oUnido), EscribirResumen(Resumir(0, 299)));
    EXPECT_TRUE(Huecos(oUnido).empty());

    // A gap is no error: the merge lists both ranges and says what lies between.
    SResumen oConHueco;
    ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(0, 99)), oConHueco, sError)) << sError;
    ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(300, 399)), oConHueco, sError)) << sError;
    ASSERT_EQ(oConHueco.aRangos.size(), 2u);
    EXPECT_TRUE(oConHueco.aRangos[1] == (SRango{300, 399}));
    ASSERT_EQ(Huecos(oConHueco).size(), 1u);
    // A gap has both ends included, like a range: between 0-99 and 300-399 the first seed missing
    // is 100 and the last is 299.
    EXPECT_TRUE(Huecos(oConHueco)[0] == (SRango{100, 299}));
    // A summary with a gap must survive being written and read, one rango row for each of its two
    // ranges.
    SResumen oRelectura;
    ASSERT_TRUE(LeerResumen(EscribirResumen(oConHueco), oRelectura, sError)) << sError;
    EXPECT_TRUE(oRelectura == oConHueco);
}

TEST(Resumen, NoCuentaDosVecesLasMismasSemillas) {
    struct SCaso {
        const char* sNombre;
        SRango oPrimero, oSegundo;
    };
    // One shared seed is enough to refuse: the second case has only seed 99 in common and the
    // third only seed 50. The cases put the second range after, before and inside the first, so a
    // comparison of one end alone would not pass them all.
    const SCaso aCasos[] = {
        {"the same range", {0, 99}, {0, 99}},
        {"overlapping at the end", {0, 99}, {99, 150}},
        {"overlapping at the start", {50, 149}, {0, 50}},
        {"inside", {0, 199}, {20, 30}},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        SResumen oTotal;
        std::string sError;
        ASSERT_TRUE(
            LeerResumen(EscribirResumen(Resumir(oCaso.oPrimero.iDesde, oCaso.oPrimero.iHasta)),
                        oTotal, sError));
        // Kept to show that a refused merge changes nothing, neither counts nor ranges. A merge
        // that added some rows before finding the overlap would fail the comparison below.
        const SResumen oAntes = oTotal;
        EXPECT_FALSE(
            AgregarResumen(oTotal, Resumir(oCaso.oSegundo.iDesde, oCaso.oSegundo.iHasta), sError));
        EXPECT_NE(sError.find("counted already"), std::string::npos) << sError;
        EXPECT_TRUE(oTotal == oAntes);
    }
}

TEST(Resumen, UnaUnionNoDejaMasRangosDeLosQueSeLeen) {
    SResumen oMuchos;  // one seed in every other, as many ranges as a summary may have
    // Gives the ranges 0-0, 2-2, 4-4 and so on up to 131070-131070. One seed is left out between
    // neighbours because ranges that touch would be joined into one.
    for (uint32_t i = 0; i < kiMaxRangosResumen; ++i) {
        oMuchos.aRangos.push_back({2 * i, 2 * i});
    }
    oMuchos.oSemillas = {kiMaxRangosResumen, 0};
    SResumen oOtro;
    oOtro.oSemillas = {1, 1};
    std::string sError;
    // Seed 1 lies between 0 and 2 and joins them into 0-2, so the total goes from 65536 ranges to
    // 65535. The highest seed touches nothing and would be range 65537, so it is refused and the
    // total keeps its 65536. The limit therefore holds for the result of the merge, not for the
    // sum of both inputs' ranges.
    for (const auto& [iSemilla, bAceptada] : {std::pair{1u, true}, {UINT32_MAX, false}}) {
        SCOPED_TRACE(iSemilla);
        SResumen oTotal = oMuchos;
        oOtro.aRangos = {{iSemilla, iSemilla}};  // fills a gap, or adds a range
        EXPECT_EQ(AgregarResumen(oTotal, oOtro, sError), bAceptada) << sError;
        EXPECT_EQ(oTotal.aRangos.size(), bAceptada ? kiMaxRangosResumen - 1 : kiMaxRangosResumen);
    }
    // sError still holds the message of the last pass, so the refused case has to stay last in the
    // list above.
    EXPECT_NE(sError.find("more than 65536 ranges"), std::string::npos) << sError;
}

TEST(Resumen, UnResumenSinCoberturaSeLeeYSeUneSinElla) {
    const std::string sViejo = SinCobertura(EscribirResumen(Resumir(0, 99)));
    SResumen oTotal;
    std::string sError;
    ASSERT_TRUE(LeerResumen(sViejo, oTotal, sError)) << sError;
    // No coverage is invented from the seed count: the 100 seeds are known, but not which they
    // are.
    EXPECT_TRUE(oTotal.aRangos.empty());
    EXPECT_EQ(oTotal.oSemillas.iCantidad, 100u);

    // Merged with one that says its coverage, the result cannot say it.
    ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(100, 199)), oTotal, sError)) << sError;
    // Keeping 100-199 here would claim that the total covers only those seeds while it counts 200.
    // One input without coverage therefore clears the coverage of the whole.
    EXPECT_TRUE(oTotal.aRangos.empty());
    SResumen oEsperado = Resumir(0, 199);
    oEsperado.aRangos.clear();
    EXPECT_TRUE(oTotal == oEsperado);

    // Without ranges, the total still cannot pass every seed there is.
    SResumen oGrande = Resumir(0, 9);
    oGrande.aRangos.clear();
    for (SCuenta* pCuenta : {&oGrande.oSemillas, &oGrande.aGeneraciones.begin()->second}) {
        // Brings both counts from 10 to exactly every seed there is, so one copy is still possible
        // and a second cannot be. With no ranges to compare, the count is what gives the repeated
        // seeds away.
        pCuenta->iCantidad += kiTodasLasSemillas - 10;
    }
    oGrande.aMuertes.clear();  // consistency does not matter to the merge
    SResumen oSuma = oGrande;
    EXPECT_FALSE(AgregarResumen(oSuma, oGrande, sError));
    EXPECT_NE(sError.find("more seeds than there are"), std::string::npos) << sError;
}

// The text without its ultimos and ganan rows, and its closing row made again: a summary
// of the earlier kind.
std::string SinMedidasDeMundo(const std::string& sTexto) {
    // The rango rows stay, so this text keeps its closing row, and its row count and checksum have
    // to be made again for the rows that are left.
    return ConCierreNuevo(SinFilas(sTexto, {"ultimos", "ganan"}));
}

// A summary without ultimos and ganan is read; wherever it comes in a merge, the merge
// leaves both measures out rather than count part of the worlds, and the rest is whole.
TEST(Resumen, SinUltimosNiGananLaUnionLosDeja) {
    const std::string sViejo = SinMedidasDeMundo(EscribirResumen(Resumir(100, 199)));
    SResumen oViejo;
    std::string sError;
    ASSERT_TRUE(LeerResumen(sViejo, oViejo, sError)) << sError;
    EXPECT_FALSE(oViejo.TieneMedidasDeMundo());
    // Everything else must come out as in one survey of seeds 0 to 299, including its single
    // range, since only the two measures are lost.
    SResumen oEsperado = Resumir(0, 299);
    oEsperado.aUltimos.clear();
    oEsperado.aGanan.clear();
    const std::string sAntes = EscribirResumen(Resumir(0, 99));
    const std::string sDespues = EscribirResumen(Resumir(200, 299));
    // The place of the incomplete summary matters. Coming first, it leaves a total that must not
    // start both measures from the next input; coming later, it must make the total drop what it
    // had already gathered. If either failed, the ultimos rows would add up to 200 or fewer worlds
    // beside 300 seeds.
    const std::vector<std::string> aOrdenes[] = {
        {sViejo, sAntes, sDespues}, {sAntes, sViejo, sDespues}, {sAntes, sDespues, sViejo}};
    for (const std::vector<std::string>& aTextos : aOrdenes) {
        SResumen oTotal;
        for (const std::string& sTexto : aTextos) {
            ASSERT_TRUE(LeerResumen(sTexto, oTotal, sError)) << sError;
        }
        EXPECT_TRUE(oTotal == oEsperado);
        EXPECT_EQ(EscribirResumen(oTotal), SinMedidasDeMundo(EscribirResumen(Resumir(0, 299))));
    }
}

// Texts that must be refused, each naming its line.
// NOLINTNEXTLINE(readability-function-size): a table of texts and their messages.
TEST(Resumen, RechazaLoQueNoEsUnResumenEntero) {
    const SResumen oBueno = Resumir(0, 99);
    const std::string sBueno = EscribirResumen(oBueno);
    const std::string sViejo = SinCobertura(sBueno);
    // Index of the first character of the closing row, so substr(0, iUltima) ends cleanly after
    // the last row before it.
    const size_t iUltima = sBueno.rfind('\n', sBueno.size() - 2) + 1;  // the closing row
    // Changes the counts and then writes them, so the closing row and its checksum fit the altered
    // rows. That lets a contradiction reach the check meant for it; the same change made in the
    // text of sBueno would be refused for its checksum.
    const auto Alterado = [&](auto pfCambiar) {
        SResumen oResumen = oBueno;
        pfCambiar(oResumen);
        return EscribirResumen(oResumen);
    };
    const std::string sCambio = "cambio\t-5\t46\t2\n";  // a row of this summary
    // The literals below are rows of this very survey. If the simulation gave others the
    // replacements would find nothing to change, so the test stops here.
    ASSERT_NE(sBueno.find(sCambio), std::string::npos);
    struct SCaso {
        const char* sNombre;
        std::string sTexto;
        const char* sMensaje;
    };
    const SCaso aCasos[] = {
        {"empty", "", "does not begin with the header"},
        {"another header", "medida\tvalor\n", "does not begin with the header"},
        {"header only", "medida\tvalor\tcantidad\tprimera_semilla\n",
         "line 1 is the last, and no semillas"},
        {"without its closing row", sBueno.substr(0, iUltima), "no closing row came"},
        {"cut inside a line", sBueno.substr(0, sBueno.size() - 5), "ends without a newline"},
        {"cut after the ranges", sBueno.substr(0, sBueno.find("generaciones")),
         "no closing row came"},
        {"old, cut at a line end", sViejo.substr(0, sViejo.find("muerte")), "add up to"},
        {"old, without its last row", sViejo.substr(0, sViejo.rfind("mas_corta")),
         "no mas_larga or mas_corta"},
        {"without its seed count", Reemplazar(sViejo, "semillas\ttodas\t100\t0\n", ""),
         "line 2 comes where the semillas row must"},
        {"a row twice", Reemplazar(sViejo, sCambio, sCambio + sCambio), "out of place"},
        {"the seed count twice",
         Reemplazar(sViejo, "semillas\ttodas\t100\t0\n",
                    "semillas\ttodas\t100\t0\n"
                    "semillas\ttodas\t100\t0\n"),
         "line 3 is out of place"},
        {"the longest run twice",
         Reemplazar(sViejo, "mas_larga\t51\t97\t0\n",
                    "mas_larga\t51\t97\t0\nmas_larga\t51\t97\t0\n"),
         "is out of place"},
        {"rows out of order",
         Reemplazar(Reemplazar(sViejo, sCambio, ""), "mas_larga", sCambio + "mas_larga"),
         "out of place"},
        {"a row after the closing row", sBueno + sCambio, "follows the closing row"},
        {"a changed count", Reemplazar(sBueno, sCambio, "cambio\t-5\t47\t2\n"), "checksum"},
        {"a changed first seed", Reemplazar(sBueno, sCambio, "cambio\t-5\t46\t3\n"), "checksum"},
        {"a wrong row count", Reemplazar(sBueno, "fin\tfilas\t35", "fin\tfilas\t34"),
         "closes 34 rows"},
        {"no world has none die last",
         Reemplazar(sViejo, "ultimos\t1\t12\t0\n", "ultimos\t0\t12\t0\n"),
         "has the value 0, which no world gives"},
        {"no world has eleven gain", Reemplazar(sViejo, "ganan\t10\t2\t5\n", "ganan\t11\t2\t5\n"),
         "has the value 11, which no world gives"},
        {"an ultimos row twice",
         Reemplazar(sViejo, "ultimos\t7\t1\t96\n", "ultimos\t7\t1\t96\nultimos\t7\t1\t96\n"),
         "values come in ascending order, once each"},
        {"ganan rows descending",
         Reemplazar(sViejo, "ganan\t9\t1\t93\nganan\t10\t2\t5\n",
                    "ganan\t10\t2\t5\nganan\t9\t1\t93\n"),
         "values come in ascending order, once each"},
        {"a ganan row before the ultimos rows",
         Reemplazar(Reemplazar(sViejo, "ganan\t1\t2\t29\n", ""), "ultimos\t1\t",
                    "ganan\t1\t2\t29\nultimos\t1\t"),
         "is out of place: a summary has its rows in a fixed order"},
        {"an ultimos row after mas_larga",
         Reemplazar(Reemplazar(sViejo, "ultimos\t7\t1\t96\n", ""), "mas_corta",
                    "ultimos\t7\t1\t96\nmas_corta"),
         "is out of place: a summary has its rows in a fixed order"},
        {"a line too long", sBueno + std::string(1000, 'x'), "longer than any line"},
        {"a field missing", Reemplazar(sViejo, sCambio, "cambio\t-5\t46\n"),
         "line 5 is not a line"},
        {"a leading zero", Reemplazar(sViejo, sCambio, "cambio\t-5\t046\t2\n"),
         "line 5 is not a line"},
        {"a negative count", Reemplazar(sViejo, sCambio, "cambio\t-5\t-46\t2\n"), "is not a line"},
        {"an unknown measure", Reemplazar(sViejo, sCambio, "otra\t-5\t46\t2\n"), "is not a line"},
        {"a change no world has", Alterado([](SResumen& o) {
             // The writer puts down whatever the map holds, so the limits on values are the
             // reader's to keep. The extra row also spoils the sum of the changes, but the
             // expected message is the one about its value.
             o.aCambios[9999] = {1, 0};
         }),
         "the value 9999, which no world gives"},
        {"a change of zero", Alterado([](SResumen& o) {
             o.aCambios[0] = {1, 0};
         }),
         "the value 0, which no world gives"},
        {"a negative run length", Alterado([](SResumen& o) {
             o.aGeneraciones[-17] = {1, 0};
         }),
         "the value -17, which no world gives"},
        {"a count that would overflow",
         Alterado([](SResumen& o) { o.aCambios[5].iCantidad = UINT64_MAX; }),
         "count of 18446744073709551615, which no survey gives"},
        {"more seeds than there are",
         Alterado([](SResumen& o) { o.oSemillas.iCantidad = kiTodasLasSemillas + 1; }),
         "which no survey gives"},
        {"run lengths against seeds",
         Alterado([](SResumen& o) { o.aGeneraciones.begin()->second.iCantidad += 1; }),
         "line 2 counts 100 seeds, but the generaciones rows add up to 101"},
        {"changes against organisms", Alterado([](SResumen& o) { o.aCambios[5].iCantidad -= 1; }),
         "the cambio rows add up to 999, not 1000"},
        {"deaths against changes", Alterado([](SResumen& o) {
             // Moves one death from generation 9 to 11, so the deaths still add up to 1000. What
             // no longer fits is the pair of rows: 46 changes of -5 against 47 deaths in
             // generation 9, where that change leads.
             o.aMuertes[9].iCantidad += 1;
             o.aMuertes[11].iCantidad -= 1;
         }),
         "does not match the cambio -5 row"},
        {"a lowest seed no row has", Alterado([](SResumen& o) { o.oSemillas.iPrimeraSemilla = 1; }),
         "names a lowest seed"},
        {"a lowest seed no organism has", Alterado([](SResumen& o) {
             // Seed 0 is still named by the seed count and by a generaciones row, but by no change
             // or death, though its world has organisms too. Both maps are raised alike so that
             // each change keeps matching its death row.
             for (auto* pHistograma : {&o.aCambios, &o.aMuertes}) {
                 for (auto& [iValor, oCuenta] : *pHistograma) {
                     oCuenta.iPrimeraSemilla = std::max(oCuenta.iPrimeraSemilla, 1u);
                 }
             }
         }),
         "names a lowest seed"},
        {"the longest run", Reemplazar(sViejo, "mas_larga\t51\t97\t0", "mas_larga\t51\t97\t1"),
         "is not the longest run"},
        {"the shortest run", Reemplazar(sViejo, "mas_corta\t41\t3\t73", "mas_corta\t51\t97\t0"),
         "is not the shortest run"},
        {"ranges against seeds", Alterado([](SResumen& o) {
             // Seeds 0 to 98 are 99, one fewer than the 100 counted.
             o.aRangos = {{0, 98}};
         }),
         "but its ranges hold 99"},
        {"a seed outside the ranges", Alterado([](SResumen& o) {
             // The two ranges hold 51 and 49 seeds, 100 in all, so the count agrees and only seed
             // 51, the one left out between them, can be at fault.
             o.aRangos = {{0, 50}, {52, 100}};
             o.aGeneraciones.begin()->second.iPrimeraSemilla = 51;
         }),
         "seed 51 lies outside its ranges"},
        {"ranges out of order", Alterado([](SResumen& o) {
             o.aRangos = {{50, 99}, {0, 49}};
         }),
         "ranges come in ascending order"},
        {"a range backwards", Reemplazar(sBueno, "rango\t0-99\t100\t0", "rango\t99-0\t100\t0"),
         "line 3 is not a line"},
        {"a range with the wrong count",
         Reemplazar(sBueno, "rango\t0-99\t100\t0", "rango\t0-99\t101\t0"), "line 3 is not a line"},
        {"a range whose lowest seed is not its first, the checksum made again",
         ConCierreNuevo(Reemplazar(sBueno, "rango\t0-99\t100\t0", "rango\t0-99\t100\t5")),
         "line 3 is not a line"},
        {"ranges that touch", Alterado([](SResumen& o) {
             o.aRangos = {{0, 49}, {50, 99}};
         }),
         "line 4 is out of place: ranges come in ascending order, apart"},
        {"a count of 0", Alterado([](SResumen& o) {
             o.aCambios[5] = {0, 50};  // a row that adds nothing, its death's row alike
             o.aMuertes[11] = {0, 50};
         }),
         "has a count of 0, which no survey gives"},
        {"a trailing tab", Reemplazar(sViejo, sCambio, "cambio\t-5\t46\t2\t\n"),
         "line 5 is not a line"},
        {"a line of 129 bytes", sViejo + "cambio\t" + std::string(122, '1') + "\n",
         "is longer than any line"},
        {"a line of 128 bytes, then read", sViejo + "cambio\t" + std::string(121, '1') + "\n",
         "is not a line"},
    };
    // The last two cases of the table mark the longest line read, 128 bytes without its newline.
    // The word cambio and its tab take 7, so 122 digits make 129 and are refused for length, while
    // 121 make 128 and are refused only for what they say.
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        ExigirResumenRechazado(oCaso.sTexto, oCaso.sMensaje);
    }
}

// A summary of hand-made counts: each change's deaths are those of the death it leads to
// (a change of +1 a generation leads to death in generation 51, +3 to 17, +5 to 11, -1 to
// 41, -3 to 14, -5 to 9, with energy 50 and the bounds 10 and 100).
SResumen Hecho(SCuenta oSemillas, std::vector<SRango> aRangos,
               std::map<int64_t, SCuenta> aGeneraciones, std::map<int64_t, SCuenta> aCambios) {
    // An organism dies in the first generation that takes it past a bound, not when it reaches
    // one: at +5 generation 10 gives exactly 100 and generation 11 gives 105; at -5 generation 8
    // gives exactly 10 and generation 9 gives 5. A change that is not in this map makes at()
    // throw.
    const std::map<int64_t, int64_t> aMuerteDe = {{1, 51},  {3, 17},  {5, 11},
                                                  {-1, 41}, {-3, 14}, {-5, 9}};
    // aUltimos and aGanan stay empty, so a summary made here lacks the measures of whole worlds
    // until the caller fills them in, as Base does.
    SResumen o;
    o.oSemillas = oSemillas;
    o.aRangos = std::move(aRangos);
    o.aGeneraciones = std::move(aGeneraciones);
    o.aCambios = std::move(aCambios);
    for (const auto& [iCambio, oCuenta] : o.aCambios) {
        // Copies the count and the lowest seed together. The six changes lead to six different
        // generations, so no death row is overwritten by another change.
        o.aMuertes[aMuerteDe.at(iCambio)] = oCuenta;
    }
    return o;
}

// Ten worlds, seeds 0 to 9: 0, 3 and 6 to 9 last 51 generations (every organism +1), 1 and
// 5 last 41 (every one -1), 2 lasts 17 (five +3 and five -3), 4 lasts 14 (every one -3).
// Every world but 2 has its ten organisms die last; 2 has five, the five that gain.
SResumen Base() {
    // The runs add up to 1 + 1 + 2 + 6 = 10 worlds and the changes to 15 + 20 + 60 + 5 = 100
    // organisms, ten a world. The 15 changes of -3 are the ten of world 4 and five of world 2, so
    // their lowest seed is 2.
    SResumen o = Hecho({10, 0}, {{0, 9}}, {{14, {1, 4}}, {17, {1, 2}}, {41, {2, 1}}, {51, {6, 0}}},
                       {{-3, {15, 2}}, {-1, {20, 1}}, {1, {60, 0}}, {3, {5, 2}}});
    o.aUltimos = {{5, {1, 2}}, {10, {9, 0}}};
    // Worlds 1, 4 and 5 gain nothing, world 2 has five that gain, and the other six have ten. That
    // makes 5 + 60 = 65 organisms gaining, the same as the 60 changes of +1 and the 5 of +3. A
    // case that alters one of these sides alone breaks the agreement.
    o.aGanan = {{0, {3, 1}}, {5, {1, 2}}, {10, {6, 0}}};
    return o;
}

// The text of a summary without its range rows and closing row, as an earlier version wrote
// it: changed by hand, it needs no new checksum.
std::string Viejo(SResumen o) {
    o.aRangos.clear();
    return SinCobertura(EscribirResumen(o));
}

// Turns a check into its number, so that a failed comparison prints something readable.
std::string Nombre(EComprobacion e) {
    return std::to_string(static_cast<int>(e));
}

// Each check of a summary's content with a summary that it alone refuses: every other
// check passes it.
// NOLINTNEXTLINE(readability-function-size): a table of summaries and the checks they fail.
TEST(Resumen, CadaComprobacionRechazaSola) {
    using E = EComprobacion;
    // Each call starts from a new Base, so no case sees the change of another, and the text is
    // written afterwards with a checksum that fits.
    const auto Con = [](auto pfCambiar) {
        SResumen o = Base();
        pfCambiar(o);
        return EscribirResumen(o);
    };
    struct SCaso {
        const char* sNombre;
        std::string sTexto;
        std::vector<E> aFallidas;
        const char* sMensaje;
    };
    // A case must break one check and leave all others satisfied, so several change two rows at
    // once to keep a sum or a pair of rows in agreement. Where Base is too rich for that, Hecho
    // makes a smaller summary: in the run of 51 whose organisms all die in 14, one run and ten
    // changes of -3 add up correctly, and only the missing death in generation 51 is wrong.
    const SCaso aCasos[] = {
        {"the base", EscribirResumen(Base()), {}, ""},
        {"a run length more",
         Con([](SResumen& o) { o.aGeneraciones[51].iCantidad = 7; }),
         {E::SumaGeneraciones},
         "line 2 counts 10 seeds, but the generaciones rows add up to 11"},
        {"a change less, a death no change leads to",
         Con([](SResumen& o) {
             // The change and its death go down to 19 together, so the pair still matches, and the
             // single death in generation 11 brings the deaths back to 100. Only the changes, now
             // 99, fall short.
             o.aCambios[-1].iCantidad = o.aMuertes[41].iCantidad = 19;
             o.aMuertes[11] = {1, 0};
         }),
         {E::SumaCambios},
         "the cambio rows add up to 99, not 100"},
        {"a death more, no change leads to",
         Con([](SResumen& o) {
             // No cambio 5 row exists to be compared with this death, so it shows in the sum of
             // the deaths alone.
             o.aMuertes[11] = {1, 0};
         }),
         {E::SumaMuertes},
         "the muerte rows add up to 101, not 100"},
        {"a world more dying last",
         Con([](SResumen& o) { o.aUltimos[5].iCantidad = 2; }),
         {E::SumaUltimos},
         "line 2 counts 10 seeds, but the ultimos rows add up to 11, not 10"},
        {"a world less gaining nothing",
         Con([](SResumen& o) { o.aGanan[0].iCantidad = 2; }),
         {E::SumaGanan},
         "the ganan rows add up to 9, not 10"},
        {"the ultimos rows without the ganan rows",
         Con([](SResumen& o) { o.aGanan.clear(); }),
         {E::SumaGanan},
         "the ganan rows add up to 0, not 10"},
        {"a world that gains less than its changes",
         Con([](SResumen& o) {
             // Moving one world from ten gaining to five keeps the ten worlds, 3 + 2 + 5, but the
             // organisms gaining become 5 * 2 + 10 * 5 = 60, against 65 changes above zero.
             o.aGanan[10].iCantidad = 5;
             o.aGanan[5].iCantidad = 2;
         }),
         {E::GananYCambios},
         "begins ganan rows that count 60 organisms gaining energy, but the cambio rows count "
         "65 with a positive change"},
        {"a lowest seed the ultimos rows do not name",
         Con([](SResumen& o) { o.aUltimos[10].iPrimeraSemilla = 1; }),
         {E::PrimeraSemilla},
         "line 2 names a lowest seed that its rows do not"},
        {"nine worlds dying five last from seed 2 of 0 to 9",
         Con([](SResumen& o) {
             // The rows still add up to ten worlds and still name seed 0. From seed 2 to seed 9
             // there are only 8 seeds, though, and the row claims 9 worlds there.
             o.aUltimos = {{5, {9, 2}}, {10, {1, 0}}};
         }),
         {E::CuentasCaben},
         "counts 9 worlds from seed 2 on, but the summary can hold only 8 seeds from it on"},
        {"a ganan row's seed outside the ranges",
         Con([](SResumen& o) {
             // Two ranges of five seeds keep the count at 10 and the start at 0, and leave out
             // just seed 5. No other row of Base names that seed, so the ganan row is the only one
             // to fall outside.
             o.aRangos = {{0, 4}, {6, 10}};
             o.aGanan[5].iPrimeraSemilla = 5;
         }),
         {E::SemillasEnRangos},
         "has a row whose seed 5 lies outside its ranges"},
        {"a lowest seed no row has",
         Viejo([] {
             // Written without ranges because a range starting at 0 would also disagree with a
             // lowest seed of 1, and a second check would fail.
             SResumen o = Base();
             o.oSemillas.iPrimeraSemilla = 1;
             return o;
         }()),
         {E::PrimeraSemilla},
         "line 2 names a lowest seed that its rows do not"},
        {"deaths moved between generations",
         Con([](SResumen& o) {
             // The deaths stay at 100 in total. The moved one makes 21 deaths in generation 41
             // against 20 changes of -1, and leaves 59 in generation 51 against 60 of +1; the
             // message names the first of the two pairs.
             o.aMuertes[51].iCantidad = 59;
             o.aMuertes[41].iCantidad = 21;
         }),
         {E::CambioYMuerte},
         "does not match the cambio -1 row"},
        {"a change's lowest seed, not its death's",
         Con([](SResumen& o) { o.aCambios[3].iPrimeraSemilla = 3; }),
         {E::CambioYMuerte},
         "does not match the cambio 3 row"},
        {"the longest run's seed",
         Reemplazar(Viejo(Base()), "mas_larga\t51\t6\t0", "mas_larga\t51\t6\t1"),
         {E::MasLarga},
         "is not the longest run"},
        {"the shortest run's seed",
         Reemplazar(Viejo(Base()), "mas_corta\t14\t1\t4", "mas_corta\t14\t1\t5"),
         {E::MasCorta},
         "is not the shortest run"},
        {"a run of 51 whose organisms all die in 14",
         EscribirResumen(Hecho({1, 0}, {{0, 0}}, {{51, {1, 0}}}, {{-3, {10, 0}}})),
         {E::CorridaConMuerte},
         "line 4 counts 1 runs of 51 generations, but 0 organisms die in generation 51"},
        {"eleven deaths from 17 on, one run so long",
         EscribirResumen(
             Hecho({2, 0}, {{0, 1}}, {{14, {1, 1}}, {17, {1, 0}}}, {{-3, {9, 1}}, {3, {11, 0}}})),
         {E::NadieSobrevive},
         "counts 11 organisms dying in generation 17 or later, but only 1 runs last that long"},
        {"a run's lowest seed without its death",
         EscribirResumen(
             Hecho({3, 0}, {{0, 2}}, {{41, {1, 2}}, {51, {2, 0}}}, {{-1, {20, 0}}, {1, {10, 1}}})),
         {E::SemillasDeCorridas},
         "names seed 1 as the lowest, but the run of seed 0 lasts 51 generations"},
        {"a death of a shorter run's lowest seed",
         EscribirResumen(Hecho({3, 0}, {{0, 2}}, {{14, {1, 1}}, {17, {1, 2}}, {51, {1, 0}}},
                               {{-3, {18, 1}}, {1, {10, 0}}, {3, {2, 1}}})),
         {E::SemillasDeCorridas},
         "has an organism of seed 1 die in generation 17, but the generaciones rows give that "
         "seed no run so long"},
        {"a death of 51 from seed 5, whose run is 41, the next seed's 51",
         EscribirResumen(Hecho({3, 0}, {{0, 0}, {5, 6}}, {{41, {2, 0}}, {51, {1, 6}}},
                               {{-1, {20, 0}}, {1, {10, 5}}})),
         {E::SemillasDeCorridas},
         "has an organism of seed 5 die in generation 51, but the generaciones rows give that "
         "seed no run so long"},
        {"99 worlds from seed 99 of 0 to 99",
         EscribirResumen(Hecho({100, 0}, {{0, 99}}, {{41, {1, 0}}, {51, {99, 99}}},
                               {{-1, {10, 0}}, {1, {990, 99}}})),
         {E::CuentasCaben},
         "counts 99 worlds from seed 99 on, but the summary can hold only 1 seeds from it on"},
        {"five worlds from seed 97 of 0 to 99, one organism each dying in 51",
         EscribirResumen(Hecho({100, 0}, {{0, 99}}, {{41, {95, 0}}, {51, {5, 97}}},
                               {{-1, {995, 0}}, {1, {5, 97}}})),
         {E::CuentasCaben},
         "line 5 counts 5 worlds from seed 97 on, but the summary can hold only 3 seeds"},
        {"two runs of 41 from seed 9 of 0 to 9",
         EscribirResumen(
             Hecho({10, 0}, {{0, 9}}, {{41, {2, 9}}, {51, {8, 0}}}, {{-1, {20, 0}}, {1, {80, 0}}})),
         {E::CuentasCaben},
         "line 4 counts 2 worlds from seed 9 on, but the summary can hold only 1 seeds from it on"},
        {"ten worlds from six seeds before the last",
         Viejo(Hecho({10, 4294967290u}, {}, {{51, {10, 4294967290u}}}, {{1, {100, 4294967290u}}})),
         {E::CuentasCaben},
         "counts 10 seeds from seed 4294967290 on, but the summary can hold only 6 seeds"},
        {"ranges of fewer seeds",
         Con(
             [](SResumen& o) {
                 // Nine seeds instead of ten, still starting at 0 and still holding every seed
                 // that a row names, 0 to 4.
                 o.aRangos = {{0, 8}};
             }),
         {E::RangosSuman},
         "counts 10 seeds from 0, but its ranges hold 9 from 0"},
        {"ranges from below the lowest seed",
         EscribirResumen(Hecho({20, 5}, {{0, 9}, {20, 29}}, {{41, {5, 20}}, {51, {15, 5}}},
                               {{-1, {50, 20}}, {1, {150, 5}}})),
         {E::RangosEmpiezan},
         "counts 20 seeds from 5, but its ranges hold 20 from 0"},
        {"a row's seed outside the ranges",
         Con(
             [](SResumen& o) {
                 // The same hole at seed 5 as in the ganan case, now named by the run of 14
                 // instead.
                 o.aRangos = {{0, 4}, {6, 10}};
                 o.aGeneraciones[14].iPrimeraSemilla = 5;
             }),
         {E::SemillasEnRangos},
         "has a row whose seed 5 lies outside its ranges"},
    };
    // Gathers the checks that the cases expect to fail, for the count of coverage after the loop.
    std::vector<E> aProbadas;
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        CLectorResumen oLector;
        // Every line must be accepted while it is read. These contradictions lie between rows, so
        // they can be judged only in Terminar, once all rows are in.
        ASSERT_TRUE(oLector.Leer(oCaso.sTexto.data(), oCaso.sTexto.size()))
            << oLector.Error() << "\n"
            << oCaso.sTexto;
        EXPECT_EQ(oLector.Terminar(), oCaso.aFallidas.empty()) << oCaso.sTexto;
        EXPECT_NE(oLector.Error().find(oCaso.sMensaje), std::string::npos) << oLector.Error();
        const std::vector<E> aFallidas = oLector.ComprobacionesFallidas();
        EXPECT_EQ(aFallidas.size(), oCaso.aFallidas.size());
        // Runs to the shorter of the two lists, so that a difference in length, already reported
        // above, does not lead to reading past the end of one.
        for (size_t i = 0; i < std::min(aFallidas.size(), oCaso.aFallidas.size()); ++i) {
            EXPECT_EQ(Nombre(aFallidas[i]), Nombre(oCaso.aFallidas[i]));
        }
        aProbadas.insert(aProbadas.end(), oCaso.aFallidas.begin(), oCaso.aFallidas.end());
    }
    // Holds the table to the list of checks: one added to kaComprobaciones without a case that it
    // alone refuses fails here.
    for (const E e : kaComprobaciones) {
        EXPECT_NE(std::find(aProbadas.begin(), aProbadas.end(), e), aProbadas.end())
            << "no case for check " << Nombre(e);
    }
}

// Real surveys pass every check: a range, a range holding pairs, and --parejas.
TEST(Resumen, LasEncuestasPasanCadaComprobacion) {
    // Guards the other side of the checks: one that is too strict would refuse a true survey,
    // which the hand-made cases cannot show.
    SResumen oParejas = ResumirParejas(5000, 6999, 3, [](uint64_t) {});
    for (const SResumen& oResumen :
         {Resumir(0, 2999), Resumir(2147482000u, 2147484647u), oParejas}) {
        const std::string sTexto = EscribirResumen(oResumen);
        CLectorResumen oLector;
        ASSERT_TRUE(oLector.Leer(sTexto.data(), sTexto.size()) && oLector.Terminar())
            << oLector.Error();
        EXPECT_TRUE(oLector.ComprobacionesFallidas().empty());
        EXPECT_TRUE(oLector.Resumen() == oResumen);
    }
}

// As many ranges as a summary may have are read; one more is refused.
TEST(Resumen, ElLimiteDeRangos) {
    for (const uint32_t iRangos :
         {uint32_t{kiMaxRangosResumen}, uint32_t{kiMaxRangosResumen} + 1}) {
        SCOPED_TRACE(iRangos);
        // Every seed has one run of 51 and ten organisms at +1, so the counts agree for whatever
        // number of seeds and only the number of ranges decides. The ranges are added below, one
        // for each seed counted.
        SResumen o =
            Hecho({iRangos, 0}, {}, {{51, {iRangos, 0}}}, {{1, {10 * uint64_t{iRangos}, 0}}});
        for (uint32_t i = 0; i < iRangos; ++i) {
            o.aRangos.push_back({2 * i, 2 * i});  // one seed in every other
        }
        SResumen oLeido;
        std::string sError;
        // The limit itself is accepted: 65536 ranges are read and 65537 are not.
        EXPECT_EQ(LeerResumen(EscribirResumen(o), oLeido, sError), iRangos == kiMaxRangosResumen)
            << sError;
        if (iRangos > kiMaxRangosResumen) {
            EXPECT_NE(sError.find("is one range more than a summary may have (65536)"),
                      std::string::npos)
                << sError;
        }
    }
}

// Summaries of the two halves of every seed there is make the summary of all of them; a
// merge that ends with as many ranges as a summary may have is made.
TEST(Resumen, LasDosMitadesYElUltimoRangoSeUnen) {
    // Half of all seeds is 2147483648. The counts are held in 64 bits because both the total of
    // seeds and the ten organisms of each world go past 32.
    const uint64_t iMitad = kiTodasLasSemillas / 2;
    const auto Mitad = [&](uint32_t iDesde) {
        // The last seed is worked out in 64 bits and only then narrowed: the second half starts at
        // 2147483648 and ends at 4294967295, which still fits. AgregarResumen takes these invented
        // worlds, as it compares counts and ranges without running any world.
        return Hecho({iMitad, iDesde}, {{iDesde, static_cast<uint32_t>(iDesde + iMitad - 1)}},
                     {{51, {iMitad, iDesde}}}, {{1, {10 * iMitad, iDesde}}});
    };
    SResumen oTotal = Mitad(0);
    std::string sError;
    ASSERT_TRUE(AgregarResumen(oTotal, Mitad(static_cast<uint32_t>(iMitad)), sError)) << sError;
    EXPECT_EQ(oTotal.oSemillas.iCantidad, kiTodasLasSemillas);
    // The halves touch at 2147483647 and 2147483648 and must become one range. Its end is the
    // highest seed, where adding one in 32 bits would wrap to 0, so the joining must cope with a
    // range that has nothing after it.
    EXPECT_TRUE(oTotal.aRangos == (std::vector<SRango>{{0, UINT32_MAX}}));
    SResumen oRelectura;
    ASSERT_TRUE(LeerResumen(EscribirResumen(oTotal), oRelectura, sError)) << sError;

    // With 65535 ranges, one more that touches none of them brings the total to exactly 65536,
    // which must be accepted.
    SResumen oCasi;  // one range short of the most
    for (uint32_t i = 0; i + 1 < kiMaxRangosResumen; ++i) {
        oCasi.aRangos.push_back({2 * i, 2 * i});
    }
    oCasi.oSemillas = {kiMaxRangosResumen - 1, 0};
    SResumen oUno;
    oUno.oSemillas = {1, UINT32_MAX};
    oUno.aRangos = {{UINT32_MAX, UINT32_MAX}};
    EXPECT_TRUE(AgregarResumen(oCasi, oUno, sError)) << sError;
    EXPECT_EQ(oCasi.aRangos.size(), kiMaxRangosResumen);
}

// A merge counts no seed twice, whether the inputs say their ranges or only name seeds.
TEST(Resumen, LaUnionNoCuentaDosVecesUnaSemilla) {
    // The names beginning with L are summaries without coverage, known only by the seeds that
    // their rows name. T shares seed 99 with A and seeds 100 to 150 with B.
    const std::map<std::string, std::string> aTextos = {
        {"A", EscribirResumen(Resumir(0, 99))},
        {"B", EscribirResumen(Resumir(100, 199))},
        {"T", EscribirResumen(Resumir(99, 150))},  // meets A at one seed
        {"LA", SinCobertura(EscribirResumen(Resumir(0, 99)))},
        {"LB", SinCobertura(EscribirResumen(Resumir(100, 199)))},
        {"LC", SinCobertura(EscribirResumen(Resumir(250, 260)))},
    };
    struct SCaso {
        std::vector<std::string> aEntradas;
        const char* sMensaje;  // for the last input; empty when all are taken
    };
    // With ranges on both sides any shared seed is found; without them only a seed that a row
    // names can be. In A, LB, A the total has already lost its coverage after LB, yet the second A
    // is refused with the range of the first, so the union must remember what each input covered
    // apart from its total.
    const SCaso aCasos[] = {
        {{"A", "B"}, ""},
        {{"A", "LB", "LC"}, ""},
        {{"LB", "A", "LC"}, ""},
        {{"A", "LB", "A"}, "A line 3 covers seeds 0 to 99, and A line 3 covers seeds 0 to 99"},
        {{"LB", "LB"}, "LB line 2 counts seed 100, and LB line 2 counts seed 100"},
        {{"A", "LA"}, "LA line 2 counts seed 0, and A line 3 covers seeds 0 to 99"},
        {{"LA", "A"}, "A line 3 covers seeds 0 to 99, and LA line 2 counts seed 0"},
        {{"A", "T"}, "T line 3 covers seeds 99 to 150, and A line 3 covers seeds 0 to 99"},
        {{"T", "A"}, "A line 3 covers seeds 0 to 99, and T line 3 covers seeds 99 to 150"},
        {{"B", "LC", "T"}, "T line 3 covers seeds 99 to 150, and B line 3 covers seeds 100 to 199"},
    };
    for (const SCaso& oCaso : aCasos) {
        std::string sNombre;
        for (const std::string& sEntrada : oCaso.aEntradas) {
            sNombre += sEntrada + " ";
        }
        SCOPED_TRACE(sNombre);
        CUnionResumenes oUnion;
        SResumen oAntes;
        std::string sError;
        for (size_t i = 0; i < oCaso.aEntradas.size(); ++i) {
            const std::string& sTexto = aTextos.at(oCaso.aEntradas[i]);
            CLectorResumen oLector;
            ASSERT_TRUE(oLector.Leer(sTexto.data(), sTexto.size()) && oLector.Terminar());
            const bool bUltima = i + 1 == oCaso.aEntradas.size();
            // Taken before every input, so after the loop it holds the total as it was just before
            // the last one, the only input that may be refused.
            oAntes = oUnion.Total();
            const bool bTomada = oUnion.Agregar(oCaso.aEntradas[i], oLector, sError);
            // All inputs but the last must be taken; the last is taken only if the case expects no
            // message.
            ASSERT_EQ(bTomada, !bUltima || *oCaso.sMensaje == '\0') << sError;
        }
        if (*oCaso.sMensaje != '\0') {
            EXPECT_EQ(sError, std::string(oCaso.sMensaje) + ": a seed may be counted once only");
            EXPECT_TRUE(oUnion.Total() == oAntes);
        }
    }
}

// The merge computes again the world of every seed a summary names as the lowest of a row:
// a summary that every check of the reader passes, but that says what those worlds do not,
// is refused, naming its row, and the merge is left as it was.
// NOLINTNEXTLINE(readability-function-size): a table of summaries and their refusals.
TEST(Resumen, LaUnionRehaceLosMundosQueNombra) {
    const SResumen oReal = Resumir(0, 99);
    // Takes the summary by value, so oReal stays the true survey for the cases that follow.
    const auto Con = [](SResumen o, auto pfCambiar) {
        pfCambiar(o);
        return o;
    };
    // One run of 9, ten changes of -5 and ten deaths in generation 9 agree with one another, so
    // the reader has nothing to object to. Only running the world of seed 0 shows that it lasts 51
    // generations.
    SResumen oCeroFalso;  // seed 0 alone, its ten organisms at -5 a generation: a run of 9
    oCeroFalso.oSemillas = {1, 0};
    oCeroFalso.aRangos = {{0, 0}};
    oCeroFalso.aGeneraciones = {{9, {1, 0}}};
    oCeroFalso.aCambios = {{-5, {10, 0}}};
    oCeroFalso.aMuertes = {{9, {10, 0}}};
    struct SCaso {
        const char* sNombre;
        SResumen oResumen;
        const char* sMensaje;  // empty when it is merged
    };
    const SCaso aCasos[] = {
        {"a survey", oReal, ""},
        {"a survey of the last seeds", Resumir(4294967196u, UINT32_MAX), ""},
        {"seed 0 running 9 generations", oCeroFalso,
         "line 4 names seed 0 as the lowest of generaciones 9, but the world of that seed gives "
         "generaciones 51"},
        {"seed 0 with a change of -5 for one of -3",
         Con(Resumir(0, 0),
             [](SResumen& o) {
                 // Turns one of two organisms at -3 into one at -5, in the changes and in the
                 // deaths alike, so the sums stay at ten. Both lose energy and die before the last
                 // generation, so the ultimos and ganan rows remain true as well.
                 o.aCambios[-3] = o.aMuertes[14] = {1, 0};
                 o.aCambios[-5] = o.aMuertes[9] = {1, 0};
             }),
         "line 5 names seed 0 as the lowest of cambio -5, but the world of that seed gives cambio "
         "-3, -1, 1, 3, 5"},
        {"the runs of 41 from seed 1, which runs 51",
         Con(oReal, [](SResumen& o) { o.aGeneraciones[41].iPrimeraSemilla = 1; }),
         "line 4 names seed 1 as the lowest of generaciones 41, but the world of that seed gives "
         "generaciones 51"},
        {"the changes of 5 from seed 1",
         Con(oReal,
             [](SResumen& o) {
                 // The change and its death get the same new seed, so their rows still match and
                 // the reader passes them. The world of seed 1 has no organism at +5, which is
                 // what the merge finds.
                 o.aCambios[5].iPrimeraSemilla = o.aMuertes[11].iPrimeraSemilla = 1;
             }),
         "line 11 names seed 1 as the lowest of cambio 5, but the world of that seed gives cambio "
         "-3, -1, 1"},
    };
    // Merged first so that a refusal has a total to leave untouched. Seeds 200 to 299 overlap none
    // of the cases, so an overlap cannot be the reason for refusing.
    const std::string sOtro = EscribirResumen(Resumir(200, 299));
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        const std::string sTexto = EscribirResumen(oCaso.oResumen);
        CLectorResumen oLector, oOtro;
        ASSERT_TRUE(oLector.Leer(sTexto.data(), sTexto.size()) && oLector.Terminar())
            << oLector.Error();
        ASSERT_TRUE(oOtro.Leer(sOtro.data(), sOtro.size()) && oOtro.Terminar());
        CUnionResumenes oUnion;
        std::string sError;
        ASSERT_TRUE(oUnion.Agregar("otro", oOtro, sError)) << sError;
        const bool bUnido = oUnion.Agregar("falso", oLector, sError);
        EXPECT_EQ(bUnido, *oCaso.sMensaje == '\0') << sError;
        if (!bUnido) {
            EXPECT_EQ(sError, "falso " + std::string(oCaso.sMensaje) +
                                  ": the summary is not that of its worlds");
        }
        SResumen oEsperado = oOtro.Resumen();
        // The expected total gains the second summary only when the union took it, because the
        // short circuit skips the merge after a refusal. One comparison then serves both outcomes.
        ASSERT_TRUE(!bUnido || AgregarResumen(oEsperado, oCaso.oResumen, sError)) << sError;
        EXPECT_TRUE(oUnion.Total() == oEsperado);
    }
}

}  // namespace
