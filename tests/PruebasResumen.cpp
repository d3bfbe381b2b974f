#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "semilla/Encuesta.h"
#include "semilla/Resumen.h"

namespace {

SResumen Resumir(uint32_t iDesde, uint32_t iHasta) {
    SResumen oResumen = ResumirRango(iDesde, iHasta, 2, false, nullptr, [](uint64_t) {});
    oResumen.aRangos = {{iDesde, iHasta}};
    return oResumen;
}

// The text without the rows that an earlier version did not write.
std::string SinCobertura(const std::string& sTexto) {
    std::string sViejo;
    for (size_t i = 0, j; i < sTexto.size(); i = j + 1) {
        j = sTexto.find('\n', i);
        const std::string sLinea = sTexto.substr(i, j - i + 1);
        if (sLinea.rfind("rango\t", 0) != 0 && sLinea.rfind("fin\t", 0) != 0) {
            sViejo += sLinea;
        }
    }
    return sViejo;
}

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
    EXPECT_EQ(sTexto.rfind("\nfin\tfilas\t"), sTexto.rfind('\n', sTexto.size() - 2));

    SResumen oLeido;
    std::string sError;
    ASSERT_TRUE(LeerResumen(sTexto, oLeido, sError)) << sError;
    EXPECT_TRUE(oLeido == oResumen);

    // The same text, whole or a byte at a time.
    CLectorResumen oLector;
    for (const char c : sTexto) {
        ASSERT_TRUE(oLector.Leer(&c, 1)) << oLector.Error();
    }
    ASSERT_TRUE(oLector.Terminar()) << oLector.Error();
    EXPECT_TRUE(oLector.Resumen() == oResumen);
    EXPECT_EQ(oLector.LineaDeSemillas(), 2u);
    EXPECT_EQ(oLector.LineaDeRango(0), 3u);
}

TEST(Resumen, LosTrozosContiguosDanElResumenDelTodo) {
    SResumen oUnido;
    std::string sError;
    for (const auto& [iDesde, iHasta] : {std::pair{200u, 299u}, {0u, 99u}, {100u, 199u}}) {
        ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(iDesde, iHasta)), oUnido, sError))
            << sError;
    }
    EXPECT_EQ(EscribirResumen(oUnido), EscribirResumen(Resumir(0, 299)));
    EXPECT_TRUE(Huecos(oUnido).empty());

    // A gap is no error: the merge lists both ranges and says what lies between.
    SResumen oConHueco;
    ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(0, 99)), oConHueco, sError)) << sError;
    ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(300, 399)), oConHueco, sError)) << sError;
    ASSERT_EQ(oConHueco.aRangos.size(), 2u);
    EXPECT_TRUE(oConHueco.aRangos[1] == (SRango{300, 399}));
    ASSERT_EQ(Huecos(oConHueco).size(), 1u);
    EXPECT_TRUE(Huecos(oConHueco)[0] == (SRango{100, 299}));
    SResumen oRelectura;
    ASSERT_TRUE(LeerResumen(EscribirResumen(oConHueco), oRelectura, sError)) << sError;
    EXPECT_TRUE(oRelectura == oConHueco);
}

TEST(Resumen, NoCuentaDosVecesLasMismasSemillas) {
    struct SCaso {
        const char* sNombre;
        SRango oPrimero, oSegundo;
    };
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
        const SResumen oAntes = oTotal;
        size_t iSolapado = SIZE_MAX;
        EXPECT_FALSE(AgregarResumen(oTotal, Resumir(oCaso.oSegundo.iDesde, oCaso.oSegundo.iHasta),
                                    sError, &iSolapado));
        EXPECT_EQ(iSolapado, 0u);
        EXPECT_NE(sError.find("counted already"), std::string::npos) << sError;
        EXPECT_TRUE(oTotal == oAntes);
    }
}

TEST(Resumen, UnaUnionNoDejaMasRangosDeLosQueSeLeen) {
    SResumen oMuchos;  // one seed in every other, as many ranges as a summary may have
    for (uint32_t i = 0; i < kiMaxRangosResumen; ++i) {
        oMuchos.aRangos.push_back({2 * i, 2 * i});
    }
    oMuchos.oSemillas = {kiMaxRangosResumen, 0};
    SResumen oOtro;
    oOtro.oSemillas = {1, 1};
    std::string sError;
    for (const auto& [iSemilla, bAceptada] : {std::pair{1u, true}, {UINT32_MAX, false}}) {
        SCOPED_TRACE(iSemilla);
        SResumen oTotal = oMuchos;
        oOtro.aRangos = {{iSemilla, iSemilla}};  // fills a gap, or adds a range
        EXPECT_EQ(AgregarResumen(oTotal, oOtro, sError), bAceptada) << sError;
        EXPECT_EQ(oTotal.aRangos.size(), bAceptada ? kiMaxRangosResumen - 1 : kiMaxRangosResumen);
    }
    EXPECT_NE(sError.find("more than 65536 ranges"), std::string::npos) << sError;
}

TEST(Resumen, UnResumenSinCoberturaSeLeeYSeUneSinElla) {
    const std::string sViejo = SinCobertura(EscribirResumen(Resumir(0, 99)));
    SResumen oTotal;
    std::string sError;
    ASSERT_TRUE(LeerResumen(sViejo, oTotal, sError)) << sError;
    EXPECT_TRUE(oTotal.aRangos.empty());
    EXPECT_EQ(oTotal.oSemillas.iCantidad, 100u);

    // Merged with one that says its coverage, the result cannot say it.
    ASSERT_TRUE(LeerResumen(EscribirResumen(Resumir(100, 199)), oTotal, sError)) << sError;
    EXPECT_TRUE(oTotal.aRangos.empty());
    SResumen oEsperado = Resumir(0, 199);
    oEsperado.aRangos.clear();
    EXPECT_TRUE(oTotal == oEsperado);

    // Without ranges, the total still cannot pass every seed there is.
    SResumen oGrande = Resumir(0, 9);
    oGrande.aRangos.clear();
    for (SCuenta* pCuenta : {&oGrande.oSemillas, &oGrande.aGeneraciones.begin()->second}) {
        pCuenta->iCantidad += kiTodasLasSemillas - 10;
    }
    oGrande.aMuertes.clear();  // consistency does not matter to the merge
    SResumen oSuma = oGrande;
    EXPECT_FALSE(AgregarResumen(oSuma, oGrande, sError));
    EXPECT_NE(sError.find("more seeds than there are"), std::string::npos) << sError;
}

// Texts that must be refused, each naming its line.
TEST(Resumen, RechazaLoQueNoEsUnResumenEntero) {
    const SResumen oBueno = Resumir(0, 99);
    const std::string sBueno = EscribirResumen(oBueno);
    const std::string sViejo = SinCobertura(sBueno);
    const size_t iUltima = sBueno.rfind('\n', sBueno.size() - 2) + 1;  // the closing row
    const auto Alterado = [&](auto pfCambiar) {
        SResumen oResumen = oBueno;
        pfCambiar(oResumen);
        return EscribirResumen(oResumen);
    };
    const std::string sCambio = "cambio\t-5\t46\t2\n";  // a row of this summary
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
        {"a wrong row count", Reemplazar(sBueno, "fin\tfilas\t18", "fin\tfilas\t17"),
         "closes 17 rows"},
        {"a line too long", sBueno + std::string(1000, 'x'), "longer than any line"},
        {"a field missing", Reemplazar(sViejo, sCambio, "cambio\t-5\t46\n"),
         "line 5 is not a line"},
        {"a leading zero", Reemplazar(sViejo, sCambio, "cambio\t-5\t046\t2\n"),
         "line 5 is not a line"},
        {"a negative count", Reemplazar(sViejo, sCambio, "cambio\t-5\t-46\t2\n"), "is not a line"},
        {"an unknown measure", Reemplazar(sViejo, sCambio, "otra\t-5\t46\t2\n"), "is not a line"},
        {"a change no world has", Alterado([](SResumen& o) {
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
             o.aMuertes[9].iCantidad += 1;
             o.aMuertes[11].iCantidad -= 1;
         }),
         "does not match the cambio -5 row"},
        {"a lowest seed no row has", Alterado([](SResumen& o) { o.oSemillas.iPrimeraSemilla = 1; }),
         "names a lowest seed"},
        {"a lowest seed no organism has", Alterado([](SResumen& o) {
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
             o.aRangos = {{0, 98}};
         }),
         "but its ranges hold 99"},
        {"a seed outside the ranges", Alterado([](SResumen& o) {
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
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sNombre);
        SResumen oResumen;
        std::string sError;
        EXPECT_FALSE(LeerResumen(oCaso.sTexto, oResumen, sError)) << oCaso.sTexto;
        EXPECT_NE(sError.find(oCaso.sMensaje), std::string::npos) << sError;
        EXPECT_EQ(sError.find('\n'), std::string::npos) << sError;
    }
}

}  // namespace
