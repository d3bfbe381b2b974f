/*
 * Runs small worlds through a generation or a whole run and checks energies, deaths and printed
 * survivors. Most tests empty a world and then append their own zones, materials and organisms;
 * the last three use the world of seed 0. Campo adds up the zones at a point, Reaccion turns that
 * sum into +1 or -1, Generacion adds the five reactions to an organism's energy, and Ejecutar
 * repeats generations until nobody is left. Evaluating an expression rewrites its text in lower
 * case, so some tests plant capitals to show whether an evaluation took place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "apoyo/Flotantes.h"
#include "tests/ApoyoProgramas.h"
#include "tests/ApoyoPruebas.h"

namespace {

// A world with no records yet: the test puts in what it needs.
void VaciarMundo(CMundo& oMundo) {
    // Only the counts are reset. The helpers below append at the index the count gives, so old
    // records are overwritten as new ones are added.
    oMundo.m_iNumAmbientes = 0;
    oMundo.m_iNumMateriales = 0;
    oMundo.m_iNumOrganismos = 0;
}

uint32_t PonerMaterial(CMundo& oMundo, uint32_t iPosX, uint32_t iPosY, const char* sConducta) {
    CMaterial& oMaterial = oMundo.m_aMateriales[oMundo.m_iNumMateriales];
    // The id is the record's own index, taken before the count goes up. Organisms store this id
    // and use it to find the material again.
    oMaterial.m_iId = oMundo.m_iNumMateriales++;
    oMaterial.m_iPosX = iPosX;
    oMaterial.m_iPosY = iPosY;
    oMaterial.m_bAsignado = 1;
    std::strcpy(oMaterial.m_sComportamiento, sConducta);
    return oMaterial.m_iId;
}

// An organism whose five materials lie in no zone and react as the signs say: "1" gains,
// "0" (a result of zero) loses.
COrganismo& PonerOrganismo(CMundo& oMundo, uint32_t iEnergia, const char* sSignos) {
    COrganismo& oOrganismo = oMundo.m_aOrganismos[oMundo.m_iNumOrganismos++];
    // Inicializar comes first so that it can't undo the energy and material ids set afterwards. It
    // must leave m_bVivo at 1, since the tests that expect a living organism never set it
    // themselves.
    oOrganismo.Inicializar();
    oOrganismo.m_iEnergia = iEnergia;
    for (uint32_t j = 0; j < 5; ++j) {
        // Both behaviours are constants, so the position (0, 0) has no effect on the reaction.
        // sSignos needs five characters, and anything other than '+' loses.
        oOrganismo.m_iMateriales[j] = PonerMaterial(oMundo, 0, 0, sSignos[j] == '+' ? "1" : "0");
    }
    return oOrganismo;
}

// The capture has to exist before the run starts, or the survivors lines would miss m_sTexto.
std::string Ejecutar(CMundo& oMundo, int32_t* pResultado = nullptr) {
    CSalidaCapturada oSalida;
    const int32_t iResultado = oMundo.Ejecutar();
    if (pResultado != nullptr) {
        *pResultado = iResultado;
    }
    return oSalida.m_sTexto;
}

// The limits are 10 and 100, and both still live. From 99, "+++--" goes 100, 101, 102, 101, 100
// and survives, which would fail if the limits were checked after each reaction.
TEST(Generacion, SoloLaEnergiaFinalSeComparaConLosLimitesInclusivos) {
    struct SCaso {
        uint32_t iEnergia;
        const char* sSignos;
        uint32_t iEnergiaFinal;
        uint32_t bVivo;
    };
    const SCaso aCasos[] = {
        {99, "+++--", 100, 1},                         // passes 102 on the way
        {100, "+++--", 101, 0}, {11, "---++", 10, 1},  // passes 8 on the way
        {10, "---++", 9, 0},    {50, "+++++", 55, 1}, {96, "+++++", 101, 0}, {14, "-----", 9, 0},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(std::to_string(oCaso.iEnergia) + " " + oCaso.sSignos);
        CMundo oMundo = CMundo::SinReloj();
        VaciarMundo(oMundo);
        COrganismo& oOrganismo = PonerOrganismo(oMundo, oCaso.iEnergia, oCaso.sSignos);
        oMundo.Generacion();
        EXPECT_EQ(oOrganismo.m_iEnergia, oCaso.iEnergiaFinal);
        EXPECT_EQ(oOrganismo.m_bVivo, oCaso.bVivo);
    }
}

TEST(Generacion, UnMuertoNoSeEvaluaNiCambia) {
    CMundo oMundo = CMundo::SinReloj();
    VaciarMundo(oMundo);
    // If this organism were evaluated, its five gains would take it to 55 and material 0, its
    // first, would end up as "x".
    PonerOrganismo(oMundo, 50, "+++++").m_bVivo = 0;
    PonerOrganismo(oMundo, 50, "+++++").m_bVivo = 2;              // anything but 1 counts as dead
    std::strcpy(oMundo.m_aMateriales[0].m_sComportamiento, "X");  // evaluating would lower it
    oMundo.Generacion();
    EXPECT_EQ(oMundo.m_aOrganismos[0].m_iEnergia, 50u);
    EXPECT_EQ(oMundo.m_aOrganismos[1].m_iEnergia, 50u);
    EXPECT_STREQ(oMundo.m_aMateriales[0].m_sComportamiento, "X");
    EXPECT_EQ(Ejecutar(oMundo), "\nSobreviven: \n");
}

// Starting from 50, death comes in the first generation that leaves 10..100. A change of +3 gives
// 50 + 17 * 3 = 101 in generation 17, and -3 gives 50 - 14 * 3 = 8 in generation 14.
TEST(Generacion, CadaCambioPorGeneracionMuereCuandoDebe) {
    // d: the organism's change per generation; then its generation of death and its energy.
    struct SCaso {
        const char* sSignos;
        int iGeneracionMuerte;
        uint32_t iEnergiaMuerte;
    };
    const SCaso aCasos[] = {{"+++--", 51, 101}, {"++++-", 17, 101}, {"+++++", 11, 105},
                            {"+-+--", 41, 9},   {"--+--", 14, 8},   {"-----", 9, 5}};
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sSignos);
        CMundo oMundo = CMundo::SinReloj();
        VaciarMundo(oMundo);
        const COrganismo& oOrganismo = PonerOrganismo(oMundo, 50, oCaso.sSignos);
        int iGeneracion = 0;
        // The cap ends the loop if an organism never dies. The slowest case needs 51 generations,
        // so 100 is never reached when the rule holds.
        while (oOrganismo.m_bVivo == 1 && iGeneracion < 100) {
            oMundo.Generacion();
            ++iGeneracion;
        }
        EXPECT_EQ(iGeneracion, oCaso.iGeneracionMuerte);
        EXPECT_EQ(oOrganismo.m_iEnergia, oCaso.iEnergiaMuerte);
    }
}

// Survivors are listed before each generation, so both organisms appear once. Then 96 + 5 = 101
// and 14 - 5 = 9 kill them together, and the empty list ends the run.
TEST(Ejecutar, TodosMuerenEnLaMismaGeneracionYTerminaConUnaLineaVacia) {
    CMundo oMundo = CMundo::SinReloj();
    VaciarMundo(oMundo);
    PonerOrganismo(oMundo, 96, "+++++");
    PonerOrganismo(oMundo, 14, "-----");
    int32_t iResultado = 0;
    EXPECT_EQ(Ejecutar(oMundo, &iResultado), "\nSobreviven: 0,1,\nSobreviven: \n");
    EXPECT_EQ(iResultado, 1);

    // With no organisms at all the report is the empty survivors line alone.
    oMundo.m_iNumOrganismos = 0;
    EXPECT_EQ(Ejecutar(oMundo, &iResultado), "\nSobreviven: \n");
    EXPECT_EQ(iResultado, 1);
}

TEST(Campo, LasOrillasYEsquinasPertenecenALaZona) {
    CMundo oMundo = CMundo::SinReloj();
    VaciarMundo(oMundo);
    PonerZona(oMundo, 10, 20, 30, 40, "X+Y");  // upper case: an evaluation lowers it
    struct SPunto {
        uint32_t x, y;
        int32_t iDentro;
    };
    const SPunto aPuntos[] = {{10, 20, 1}, {30, 40, 1}, {10, 40, 1}, {30, 20, 1},
                              {20, 30, 1}, {9, 20, 0},  {31, 20, 0}, {10, 19, 0},
                              {10, 41, 0}, {9, 19, 0},  {0, 0, 0},   {0xFFFFFFFFu, 30, 0}};
    for (const SPunto& oPunto : aPuntos) {
        SCOPED_TRACE(std::to_string(oPunto.x) + "," + std::to_string(oPunto.y));
        EXPECT_EQ(oMundo.m_aAmbientes[0].Contiene(oPunto.x, oPunto.y), oPunto.iDentro);
        // Campo is called here only for outside points. An inside one would lower the text and
        // spoil the "X+Y" check for the points after it.
        if (oPunto.iDentro == 0) {
            const float fValor = oMundo.Campo(oPunto.x, oPunto.y);
            EXPECT_EQ(fValor, 0.0f);
            // -0.0f compares equal to 0.0f, so the sign has to be checked separately.
            EXPECT_FALSE(std::signbit(fValor));
            EXPECT_STREQ(oMundo.m_aAmbientes[0].m_sExpresion, "X+Y");  // not evaluated
        }
    }
    // This is the first evaluation of the zone, 10 + 40 = 50, and it leaves the text in lower
    // case.
    EXPECT_EQ(oMundo.Campo(10, 40), 50.0f);
    EXPECT_STREQ(oMundo.m_aAmbientes[0].m_sExpresion, "x+y");
}

TEST(Campo, SumaLasZonasQueContienenElPunto) {
    CMundo oMundo = CMundo::SinReloj();
    VaciarMundo(oMundo);
    PonerZona(oMundo, 0, 0, 5, 5, "x+y");
    PonerZona(oMundo, 2, 3, 9, 9, "x*y");
    PonerZona(oMundo, 3, 0, 9, 9, "1/0");  // does not contain (2, 3)
    // The first zone gives 2 + 3 = 5 and the second 2 * 3 = 6. The third starts at x = 3, so its
    // division by zero plays no part yet.
    EXPECT_EQ(oMundo.Campo(2, 3), 11.0f);

    CMaterial oPierde{}, oGana{};
    // Subtraction must group from the left: (11 - 9) - 2 = 0 loses, while 11 - (9 - 2) = 4 would
    // gain.
    std::strcpy(oPierde.m_sComportamiento, "x-9-2");  // exactly 0 at x = 11
    std::strcpy(oGana.m_sComportamiento, "x-9-1");
    EXPECT_EQ(oPierde.Reaccion(oMundo.Campo(2, 3)), -1);
    EXPECT_EQ(oGana.Reaccion(oMundo.Campo(2, 3)), +1);

    // A zone that divides by zero adds 0, and an overflowing one adds an infinity.
    EXPECT_EQ(oMundo.Campo(4, 4), 8.0f + 16.0f + 0.0f);
    // No other zone reaches (199, 199). The product passes the largest float, about 3.4e38, at the
    // seventeenth factor.
    PonerZona(oMundo, 0, 0, 199, 199, "x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x");
    EXPECT_EQ(oMundo.Campo(199, 199), kfInf);
}

TEST(Reaccion, SoloUnResultadoMayorQueCeroGana) {
    struct SCaso {
        const char* sConducta;
        float fEstimulo;
        int32_t iReaccion;
    };
    // A NaN is not greater than zero, so it loses, as does x-x at infinity. A division by zero
    // spoils the whole expression: if only the quotient became 0, "7-((((x)/x+x)))" at 0 would
    // give 7 and gain.
    const SCaso aCasos[] = {
        {"x", 1e-30f, +1},   {"x", 0.0f, -1},        {"x", -0.0f, -1},
        {"x", -3.0f, -1},    {"x/x", 0.0f, -1},      {"x+1", 0.0f, +1},
        {"x", kfInf, +1},    {"0-x", kfInf, -1},     {"x-x", kfInf, -1},
        {"x", kfNaN, -1},    {"1+x", kfNaN, -1},     {"7-((((x)/x+x)))", 0.0f, -1},
        {"9-x/x", 3.0f, +1}, {"x*x*x*x", 1e20f, +1},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(std::string(oCaso.sConducta) + " at " + std::to_string(oCaso.fEstimulo));
        CMaterial oMaterial{};
        std::strcpy(oMaterial.m_sComportamiento, oCaso.sConducta);
        EXPECT_EQ(oMaterial.Reaccion(oCaso.fEstimulo), oCaso.iReaccion);
    }
}

// The world of seed 0, whose whole run is known.
class MundoSemillaCero : public ::testing::Test {
  protected:
    // Each test gets a freshly made world, so the generations run in one don't affect another.
    // m_sInforme keeps the set-up text, which is the start of the complete output.
    void SetUp() override { m_oMundo = MundoDeSemilla(0, &m_sInforme); }
    CMundo m_oMundo;
    std::string m_sInforme;
};

TEST_F(MundoSemillaCero, ReaccionesDelOrganismoCero) {
    // These add up to +3, the first entry of aCambios in the next test.
    const int32_t aEsperadas[] = {+1, +1, +1, -1, +1};
    for (uint32_t j = 0; j < 5; ++j) {
        CMaterial& oMaterial = m_oMundo.m_aMateriales[m_oMundo.m_aOrganismos[0].m_iMateriales[j]];
        SCOPED_TRACE(oMaterial.m_iId);
        EXPECT_EQ(oMaterial.Reaccion(m_oMundo.Campo(oMaterial.m_iPosX, oMaterial.m_iPosY)),
                  aEsperadas[j]);
    }
    // Material 60 lies in no zone: its behaviour sees x = 0 and divides by zero.
    const CMaterial& oMaterial60 = m_oMundo.m_aMateriales[60];
    for (const CAmbiente& oZona : m_oMundo.m_aAmbientes) {
        EXPECT_EQ(oZona.Contiene(oMaterial60.m_iPosX, oMaterial60.m_iPosY), 0);
    }
    EXPECT_STREQ(oMaterial60.m_sComportamiento, "7-((((x)/x+x)))");
}

TEST_F(MundoSemillaCero, CambiosPorGeneracion) {
    const int aCambios[] = {+3, -1, -3, +1, -3, -1, +5, -1, -1, +3};
    m_oMundo.Generacion();
    for (uint32_t i = 0; i < 10; ++i) {
        // The cast comes before the subtraction because the energy is unsigned, and a loss would
        // otherwise wrap round to a huge number.
        EXPECT_EQ(static_cast<int>(m_oMundo.m_aOrganismos[i].m_iEnergia) - 50, aCambios[i])
            << "organism " << i;
    }
}

TEST_F(MundoSemillaCero, LaCorridaEnteraEsLaEsperada) {
    int32_t iResultado = 0;
    const std::string sSalida = m_sInforme + Ejecutar(m_oMundo, &iResultado);
    EXPECT_EQ(iResultado, 1);

    // The generation in which each organism dies: a survivors line L (from 1) lists the
    // organisms that die in generation L or later.
    const int aMuerte[] = {17, 41, 14, 51, 14, 41, 11, 41, 41, 17};
    std::string sEsperado;
    for (int iLinea = 1; iLinea <= 52; ++iLinea) {
        sEsperado += "\nSobreviven: ";
        for (int i = 0; i < 10; ++i) {
            if (aMuerte[i] >= iLinea) {
                sEsperado += std::to_string(i) + ",";
            }
        }
    }
    sEsperado += "\n";
    // The position is asserted before substr uses it, because substr throws when given npos.
    const size_t iInicio = sSalida.find("\nSobreviven: ");
    ASSERT_NE(iInicio, std::string::npos);
    EXPECT_EQ(iInicio, m_sInforme.size());  // the survivors follow set-up directly
    EXPECT_EQ(sSalida.substr(iInicio), sEsperado);

    // The whole output, byte for byte, as checked in.
    const std::string sEsperada = LeerFichero(MUNDO_DATOS_PRUEBA "/semilla_0.txt");
    ASSERT_FALSE(sEsperada.empty()) << "missing expected output file";
    EXPECT_EQ(sSalida, sEsperada);
}

}  // namespace
