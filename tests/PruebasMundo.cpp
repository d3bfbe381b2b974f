/*
 * Populates whole worlds from chosen seeds and checks both the records left in memory and the
 * report text captured while they are filled. Known values pin seed 0 and one long text of seed 2,
 * while the report's layout is rebuilt from the records of another seed. The seed comes from a
 * clock that the tests replace, so waiting for the next second and the wrap at 32 bits can be
 * checked without real time passing. A last sweep over thousands of seeds checks the rules that
 * hold whatever the draws are.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apoyo/RelojDeSemilla.h"
#include "common/Azar.h"
#include "tests/ApoyoProgramas.h"
#include "tests/ApoyoPruebas.h"

namespace {

TEST(Poblar, LaSemillaCeroDaElMundoConocido) {
    // Zone 0's draws: x pair 38, 119 accepted; y pair 38, 37 rejected; then 55, 197.
    SembrarAzar(0);
    // Checked on the generator alone, before any world is built, so a failure here points to the
    // draws and not to how the world uses them. The pair 38, 37 is rejected because its second
    // value is not above the first.
    const uint32_t aPrimeros[] = {38, 119, 38, 37, 55, 197};
    for (uint32_t iEsperado : aPrimeros) {
        EXPECT_EQ(static_cast<uint32_t>(SacarAzar()) % 200, iEsperado);
    }

    std::string sInforme;
    const CMundo oMundo = MundoDeSemilla(0, &sInforme);
    EXPECT_EQ(oMundo.m_tSemilla, 0u);
    // The expected text runs on into zone 1's heading, which also pins the blank line closing zone
    // 0's block.
    const std::string sZona0 =
        "Este es el ambiente [0]\n"
        "m_iXini=[38] m_iYini=[55]\n"
        "m_iXfin=[119] m_iYfin=[197]\n"
        "Expresi\xF3n [7*x+y-x-((((6-y))))]\n\n"
        "Este es el ambiente [1]\n";
    EXPECT_EQ(sInforme.substr(0, sZona0.size()), sZona0);

    const CAmbiente& oZona1 = oMundo.m_aAmbientes[1];
    EXPECT_EQ(oZona1.m_iXini, 46u);
    EXPECT_EQ(oZona1.m_iYini, 40u);
    EXPECT_EQ(oZona1.m_iXfin, 190u);
    EXPECT_EQ(oZona1.m_iYfin, 187u);
    EXPECT_STREQ(oZona1.m_sExpresion, "x/x/y/(((x*y)))");

    const std::string sMaterial0 =
        "Material [0] m_iPosX=[183] m_iPosY=[88] Comportamiento [(x+(2)+x+(4-x))]\n";
    // The two newlines in front are the end of the last zone's expression line and its blank line,
    // so material 0 must follow the zones directly.
    EXPECT_NE(sInforme.find("\n\n" + sMaterial0), std::string::npos);

    const std::vector<uint32_t> aOrganismo0(oMundo.m_aOrganismos[0].m_iMateriales,
                                            oMundo.m_aOrganismos[0].m_iMateriales + 5);
    const std::vector<uint32_t> aOrganismo9(oMundo.m_aOrganismos[9].m_iMateriales,
                                            oMundo.m_aOrganismos[9].m_iMateriales + 5);
    EXPECT_EQ(aOrganismo0, (std::vector<uint32_t>{91, 90, 53, 60, 48}));
    EXPECT_EQ(aOrganismo9, (std::vector<uint32_t>{78, 37, 35, 19, 5}));
}

TEST(Poblar, ElInformeTieneDiezZonasYCienMateriales) {
    std::string sInforme;
    const CMundo oMundo = MundoDeSemilla(987654321u, &sInforme);
    const std::vector<std::string> aLineas = Lineas(sInforme);
    ASSERT_EQ(aLineas.size(), 10u * 5 + 100);
    for (uint32_t i = 0; i < 10; ++i) {
        const CAmbiente& oZona = oMundo.m_aAmbientes[i];
        const std::string* pBloque = &aLineas[i * 5];
        EXPECT_EQ(pBloque[0], "Este es el ambiente [" + std::to_string(i) + "]");
        EXPECT_EQ(pBloque[1], "m_iXini=[" + std::to_string(oZona.m_iXini) + "] m_iYini=[" +
                                  std::to_string(oZona.m_iYini) + "]");
        EXPECT_EQ(pBloque[2], "m_iXfin=[" + std::to_string(oZona.m_iXfin) + "] m_iYfin=[" +
                                  std::to_string(oZona.m_iYfin) + "]");
        // The "o" with acute accent is the single ISO-8859-1 byte 0xF3.
        EXPECT_EQ(pBloque[3], std::string("Expresi\xF3n [") + oZona.m_sExpresion + "]");
        EXPECT_EQ(pBloque[4], "");
    }
    for (uint32_t i = 0; i < 100; ++i) {
        const CMaterial& oMaterial = oMundo.m_aMateriales[i];
        EXPECT_EQ(aLineas[50 + i], "Material [" + std::to_string(i) + "] m_iPosX=[" +
                                       std::to_string(oMaterial.m_iPosX) + "] m_iPosY=[" +
                                       std::to_string(oMaterial.m_iPosY) + "] Comportamiento [" +
                                       oMaterial.m_sComportamiento + "]");
    }
    // One such byte per zone and none in the materials; in UTF-8 the letter would be the bytes
    // 0xC3 0xB3 and this count would be 0.
    EXPECT_EQ(std::count(sInforme.begin(), sInforme.end(), '\xF3'), 10);
    EXPECT_EQ(sInforme.back(), '\n');
}

TEST(Poblar, LosTextosMasLargosQueTreintaYUnCaracteresSeGuardanEnteros) {
    // Seed 2 gives material 78 a behaviour of 33 characters: the record and the report
    // keep all of it.
    std::string sInforme;
    const CMundo oMundo = MundoDeSemilla(2, &sInforme);
    const char* sLargo = "9+x+3+2-(((((((((((9*6)))))))))))";
    EXPECT_STREQ(oMundo.m_aMateriales[78].m_sComportamiento, sLargo);
    EXPECT_NE(
        sInforme.find("Material [78] m_iPosX=[" + std::to_string(oMundo.m_aMateriales[78].m_iPosX) +
                      "] m_iPosY=[" + std::to_string(oMundo.m_aMateriales[78].m_iPosY) +
                      "] Comportamiento [" + sLargo + "]\n"),
        std::string::npos);
}

TEST(Poblar, SembrarEsperaElSegundoSiguienteAlDeLaConstruccion) {
    std::string sSinEspera, sConEspera;
    MundoDeSemilla(4242, &sSinEspera);
    {
        // The clock shows the construction second for 1000 more readings: the world waits
        // through all of them and is seeded with the first different one.
        CRelojDeSemilla oReloj(4242, 1000);
        // The clock must already be in place here, because the constructor takes the first
        // reading, the one Poblar waits to see change.
        CMundo oMundo;
        CSalidaCapturada oSalida;
        oMundo.Poblar();
        // One reading at construction, 1000 that repeat it and the one that differs: 1002.
        EXPECT_EQ(oReloj.Lecturas(), 1 + 1000 + 1u);
        EXPECT_EQ(oMundo.m_tSemilla, 4242u);
        sConEspera = oSalida.m_sTexto;
    }
    EXPECT_EQ(sSinEspera, sConEspera);

    // The largest second wraps round to 0 as the one before, and either way the world of
    // the clock's second is the world of that seed.
    for (const TSegundos tSemilla : {0u, 1u, 0xFFFFFFFFu, 2147483648u}) {
        SCOPED_TRACE(tSemilla);
        std::string sDelReloj, sDeLaSemilla;
        {
            CRelojDeSemilla oReloj(tSemilla);
            CMundo oMundo;
            CSalidaCapturada oSalida;
            oMundo.Poblar();
            EXPECT_EQ(oMundo.m_tSemilla, tSemilla);
            sDelReloj = oSalida.m_sTexto;
        }
        EXPECT_EQ(MundoDeSemilla(tSemilla, &sDeLaSemilla).m_tSemilla, tSemilla);
        EXPECT_EQ(sDelReloj, sDeLaSemilla);
    }
}

TEST(Poblar, LosInvariantesDelMundoValenParaMuchasSemillas) {
    for (uint32_t iSemilla = 0; iSemilla < 3000; ++iSemilla) {
        SCOPED_TRACE(iSemilla);
        // The multiplier is odd, so modulo 2^32 the 3000 seeds are all different and spread out:
        // 0, 2654435761, 1013904226 and so on. The trace shows the counter, which must be
        // multiplied again to reproduce a failing world.
        const CMundo oMundo = MundoDeSemilla(iSemilla * 2654435761u);
        for (const CAmbiente& oZona : oMundo.m_aAmbientes) {
            // Strictly less, so a zone never has zero width or height; the upper bound of 199 is
            // the largest remainder modulo 200.
            ASSERT_LT(oZona.m_iXini, oZona.m_iXfin);
            ASSERT_LT(oZona.m_iYini, oZona.m_iYfin);
            ASSERT_LE(oZona.m_iXfin, 199u);
            ASSERT_LE(oZona.m_iYfin, 199u);
        }
        std::set<uint32_t> aTomados;
        for (const COrganismo& oOrganismo : oMundo.m_aOrganismos) {
            ASSERT_EQ(oOrganismo.m_iEnergia, 50u);
            ASSERT_EQ(oOrganismo.m_bVivo, 1u);
            ASSERT_EQ(oOrganismo.m_iEnergiaMin, 10u);
            ASSERT_EQ(oOrganismo.m_iEnergiaMax, 100u);
            aTomados.insert(oOrganismo.m_iMateriales, oOrganismo.m_iMateriales + 5);
        }
        // Ten organisms with five materials each give 50 different ids only if no material is held
        // twice, by one organism or by two.
        ASSERT_EQ(aTomados.size(), 50u);
        uint32_t iAsignados = 0;
        for (uint32_t i = 0; i < 100; ++i) {
            const CMaterial& oMaterial = oMundo.m_aMateriales[i];
            ASSERT_EQ(oMaterial.m_iId, i);
            ASSERT_LE(oMaterial.m_iPosX, 199u);
            ASSERT_LE(oMaterial.m_iPosY, 199u);
            // A set's count is 0 or 1, so the flag must be exactly 1 on a held material and 0 on a
            // free one.
            ASSERT_EQ(oMaterial.m_bAsignado, aTomados.count(i));
            iAsignados += oMaterial.m_bAsignado;
        }
        // The loop looks only at ids 0 to 99, so reaching 50 also shows that no organism holds an
        // id outside that range.
        ASSERT_EQ(iAsignados, 50u);
    }
}

}  // namespace
