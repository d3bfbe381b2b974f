// The atlas shipped in docs/: the summary of every seed, read back by --unir, whole, and
// held to a survey of the first million seeds where the two can be compared; and its page,
// as the program prints it from the atlas.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "semilla/Resumen.h"
#include "semilla/UnionResumenes.h"
#include "tests/ApoyoProgramas.h"

namespace {

const std::string ksAtlas = std::string(MUNDO_DOCS) + "/atlas.tsv";

SResumen Leido(const std::string& sTexto) {
    SResumen oResumen;
    std::string sError;
    EXPECT_TRUE(LeerResumen(sTexto, oResumen, sError)) << sError;
    return oResumen;
}

TEST(AtlasEnDocs, EsEntero) {
    const SCorrida oCorrida = CorrerMundoSemilla("--unir '" + ksAtlas + "'");
    ASSERT_EQ(oCorrida.iEstado, 0) << oCorrida.sErrores;
    const SResumen oAtlas = Leido(oCorrida.sSalida);
    // No gap, no summary of unknown coverage, none without the ultimos and ganan.
    EXPECT_EQ(oCorrida.sErrores, "");
    EXPECT_TRUE(oAtlas.TieneMedidasDeMundo());
    EXPECT_EQ(oCorrida.sSalida, LeerFichero(ksAtlas));
    EXPECT_EQ(oAtlas.oSemillas.iCantidad, kiTodasLasSemillas);
    ASSERT_EQ(oAtlas.aRangos.size(), 1u);
    EXPECT_EQ(oAtlas.aRangos[0], (SRango{0, UINT32_MAX}));
}

// A value's lowest seed in the atlas, S, is its lowest in any survey of 0 to R with R at
// least S; and a value that a survey of 0 to R finds has its lowest seed there, since any
// lower one would lie in the survey too. Counts of the whole space are no smaller.
void CompararMedida(const char* sMedida, const std::map<int64_t, SCuenta>& aAtlas,
                    const std::map<int64_t, SCuenta>& aPrimeras, uint32_t iHasta) {
    for (const auto& [iValor, oCuenta] : aPrimeras) {
        SCOPED_TRACE(std::string(sMedida) + " " + std::to_string(iValor));
        const auto it = aAtlas.find(iValor);
        ASSERT_NE(it, aAtlas.end());
        EXPECT_EQ(it->second.iPrimeraSemilla, oCuenta.iPrimeraSemilla);
        EXPECT_GE(it->second.iCantidad, oCuenta.iCantidad);
    }
    for (const auto& [iValor, oCuenta] : aAtlas) {
        if (oCuenta.iPrimeraSemilla <= iHasta) {
            EXPECT_EQ(aPrimeras.count(iValor), 1u) << sMedida << " " << iValor;
        }
    }
}

TEST(AtlasEnDocs, CoincideConLaEncuestaDeLasPrimerasSemillas) {
    constexpr uint32_t kiHasta = 999999;
    const SCorrida oCorrida = CorrerMundoSemilla("--resumen 0 " + std::to_string(kiHasta));
    ASSERT_EQ(oCorrida.iEstado, 0) << oCorrida.sErrores;
    const SResumen oPrimeras = Leido(oCorrida.sSalida);
    const SResumen oAtlas = Leido(LeerFichero(ksAtlas));
    CompararMedida("generaciones", oAtlas.aGeneraciones, oPrimeras.aGeneraciones, kiHasta);
    CompararMedida("cambio", oAtlas.aCambios, oPrimeras.aCambios, kiHasta);
    CompararMedida("muerte", oAtlas.aMuertes, oPrimeras.aMuertes, kiHasta);
    CompararMedida("ultimos", oAtlas.aUltimos, oPrimeras.aUltimos, kiHasta);
    CompararMedida("ganan", oAtlas.aGanan, oPrimeras.aGanan, kiHasta);
    EXPECT_EQ(oAtlas.oSemillas.iPrimeraSemilla, 0u);
}

TEST(AtlasEnDocs, SuPaginaEsLaQueImprimeElPrograma) {
    const SCorrida oCorrida = CorrerMundoSemilla("--unir '" + ksAtlas + "' --html");
    ASSERT_EQ(oCorrida.iEstado, 0) << oCorrida.sErrores;
    EXPECT_TRUE(oCorrida.sSalida == LeerFichero(std::string(MUNDO_DOCS) + "/atlas.html"))
        << "docs/atlas.html is not the page of docs/atlas.tsv that the program prints now: "
           "make it again with mundo-semilla --unir docs/atlas.tsv --html > docs/atlas.html";
}

}  // namespace
