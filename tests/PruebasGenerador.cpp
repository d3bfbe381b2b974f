#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/Azar.h"
#include "expressions/CGenerador.h"
#include "tests/ApoyoTextos.h"

namespace {

struct SPool {
    uint32_t iDigitos, iX, iY, iParentesis;
};
constexpr SPool kZona{25, 25, 25, 25};
constexpr SPool kMaterial{33, 33, 0, 34};

std::string Generar(const SPool& oPool, uint32_t iLimite = 10) {
    CGenerador oGenerador;
    EXPECT_EQ(oGenerador.PrepararSimbolos(oPool.iDigitos, oPool.iX, oPool.iY, oPool.iParentesis),
              1);
    oGenerador.Generar(oPool.iDigitos, oPool.iX, oPool.iY, oPool.iParentesis, iLimite);
    return oGenerador.m_sSalida;
}

// The draw that follows iSorteos draws from iSemilla: tells how many draws a step made.
int32_t SorteoTras(uint32_t iSemilla, int iSorteos) {
    SembrarAzar(iSemilla);
    for (int i = 0; i < iSorteos; ++i) {
        SacarAzar();
    }
    return SacarAzar();
}

TEST(Azar, SigueLaRecurrenciaDesdeElEstadoInicial) {
    // A new thread starts from state 1, like a run that sows no seed.
    int32_t iPrimero = -1;
    std::thread([&] { iPrimero = SacarAzar(); }).join();
    SembrarAzar(1);
    EXPECT_EQ(iPrimero, SacarAzar());

    // state = state * 214013 + 2531011 (mod 2^32), draw = bits 16..30.
    uint32_t iEstado = 0xDEADBEEFu;
    SembrarAzar(iEstado);
    for (int i = 0; i < 1000; ++i) {
        iEstado = iEstado * 214013u + 2531011u;
        ASSERT_EQ(SacarAzar(), static_cast<int32_t>((iEstado >> 16) & 0x7FFF));
    }
    SembrarAzar(0);
    EXPECT_EQ(SacarAzar(), 38);  // 2531011 >> 16
}

TEST(Azar, UnSaltoEsLaSumaDeSusPasos) {
    const auto Pasos = [](uint32_t iEstado, int iPasos) {
        for (int i = 0; i < iPasos; ++i) {
            iEstado = SiguienteEstadoAzar(iEstado);
        }
        return iEstado;
    };
    for (uint32_t iEstado : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(iEstado);
        EXPECT_EQ(SaltarEstadoAzar<1>(iEstado), Pasos(iEstado, 1));
        EXPECT_EQ(SaltarEstadoAzar<2>(iEstado), Pasos(iEstado, 2));
        EXPECT_EQ(SaltarEstadoAzar<3>(iEstado), Pasos(iEstado, 3));
        EXPECT_EQ(SaltarEstadoAzar<7>(iEstado), Pasos(iEstado, 7));
    }
    static_assert(SaltarEstadoAzar<0>(12345u) == 12345u, "no step leaves the state");
}

// The multiplier and shift found for a divisor give every draw's quotient, worked out here
// in 64 bits, and the product of the largest draw stays within 32 bits, as in a lane: for
// every divisor a field's side or a pool could have, not only the ones the lanes use.
TEST(Azar, LaDivisionSinDivisionEsExactaParaCadaDivisor) {
    constexpr auto kiMaximo = static_cast<uint32_t>(kiAzarMaximo);
    for (uint32_t iDivisor = 1; iDivisor <= 1000; ++iDivisor) {
        SCOPED_TRACE(iDivisor);
        const SMultiplicacion oMultiplicacion = BuscarDivision(iDivisor, kiMaximo);
        ASSERT_NE(oMultiplicacion.iMultiplicador, 0u);
        ASSERT_LE(uint64_t{oMultiplicacion.iMultiplicador} * kiMaximo, uint64_t{UINT32_MAX});
        for (uint64_t i = 0; i <= kiMaximo; ++i) {
            ASSERT_EQ((i * oMultiplicacion.iMultiplicador) >> oMultiplicacion.iDesplaza,
                      i / iDivisor)
                << i;
        }
    }
    // The remainders the field and the pools take, through the rule itself.
    for (uint32_t i = 0; i <= kiMaximo; ++i) {
        ASSERT_EQ(RestoDeSorteo<200>(i), i % 200) << i;
        ASSERT_EQ(RestoDeSorteo<100>(i), i % 100) << i;
        ASSERT_EQ(RestoDeSorteo<66>(i), i % 66) << i;
    }
}

TEST(PrepararSimbolos, LlenaLosPoolsDeZonaYMaterial) {
    CGenerador oGenerador;
    ASSERT_EQ(oGenerador.PrepararSimbolos(25, 25, 25, 25), 1);
    EXPECT_EQ(std::string(oGenerador.m_sSimbolos, 101),
              std::string(25, 'x') + std::string(25, 'y') + "123456789123456789" + "1234567" +
                  "()()()()()()()()()()()()(" + std::string(1, '\0'));

    ASSERT_EQ(oGenerador.PrepararSimbolos(33, 33, 0, 34), 1);
    std::string sParentesis;
    for (int i = 0; i < 17; ++i) {
        sParentesis += "()";
    }
    EXPECT_EQ(std::string(oGenerador.m_sSimbolos, 101),
              std::string(33, 'x') + "123456789123456789123456789" + "123456" + sParentesis +
                  std::string(1, '\0'));

    // An odd count ends with "(", and no parentheses leaves only operands.
    ASSERT_EQ(oGenerador.PrepararSimbolos(1, 0, 0, 99), 1);
    EXPECT_EQ(oGenerador.m_sSimbolos[0], '1');
    EXPECT_EQ(oGenerador.m_sSimbolos[1], '(');
    EXPECT_EQ(oGenerador.m_sSimbolos[99], '(');
    ASSERT_EQ(oGenerador.PrepararSimbolos(50, 50, 0, 0), 1);
    EXPECT_EQ(std::string(oGenerador.m_sSimbolos).find_first_of("()"), std::string::npos);
}

TEST(PrepararSimbolos, CadaPosicionSigueLaRegla) {
    // The rule position by position: "x" below iNumX, "y" below iNumX + iNumY, a digit
    // (cycling from "1") below the three counts, a parenthesis (alternating from "(")
    // after them, sums modulo 2^32.
    const auto PoolPorPosiciones = [](const SPool& o) {
        std::string sPool;
        char cDigito = '1', cParentesis = '(';
        for (uint32_t k = 0; k < 100; ++k) {
            if (k < o.iX) {
                sPool += 'x';
            } else if (k < o.iX + o.iY) {
                sPool += 'y';
            } else if (k < o.iX + o.iY + o.iDigitos) {
                sPool += cDigito;
                cDigito = cDigito == '9' ? '1' : static_cast<char>(cDigito + 1);
            } else {
                sPool += cParentesis;
                cParentesis = cParentesis == '(' ? ')' : '(';
            }
        }
        return sPool + '\0';
    };
    std::vector<SPool> aPools = {kZona,
                                 kMaterial,
                                 {100, 0, 0, 0},
                                 {0, 100, 0, 0},
                                 {0, 0, 100, 0},
                                 {0, 0, 0, 100},
                                 {1, 0, 0, 99},
                                 {0xFFFFFFFFu, 101, 0, 0},
                                 {101, 0xFFFFFFFFu, 0, 0},
                                 {0, 0, 0xFFFFFFF0u, 116}};
    SembrarAzar(99);
    for (int i = 0; i < 500; ++i) {
        const auto iX = static_cast<uint32_t>(SacarAzar()) % 101;
        const auto iY = static_cast<uint32_t>(SacarAzar()) % (101 - iX);
        const auto iDigitos = static_cast<uint32_t>(SacarAzar()) % (101 - iX - iY);
        aPools.push_back({iDigitos, iX, iY, 100 - iX - iY - iDigitos});
    }
    for (const SPool& oPool : aPools) {
        SCOPED_TRACE(std::to_string(oPool.iDigitos) + " " + std::to_string(oPool.iX) + " " +
                     std::to_string(oPool.iY) + " " + std::to_string(oPool.iParentesis));
        CGenerador oGenerador;
        ASSERT_EQ(
            oGenerador.PrepararSimbolos(oPool.iDigitos, oPool.iX, oPool.iY, oPool.iParentesis), 1);
        EXPECT_EQ(std::string(oGenerador.m_sSimbolos, 101), PoolPorPosiciones(oPool));
    }
}

TEST(PrepararSimbolos, RechazaCuentasQueNoSumanCienSinEscribir) {
    CGenerador oGenerador;
    ASSERT_EQ(oGenerador.PrepararSimbolos(25, 25, 25, 25), 1);
    const std::string sAntes(oGenerador.m_sSimbolos, 101);
    for (const SPool& oMala :
         {SPool{25, 25, 25, 24}, SPool{25, 25, 25, 26}, SPool{0, 0, 0, 0}, SPool{100, 1, 0, 0}}) {
        EXPECT_EQ(
            oGenerador.PrepararSimbolos(oMala.iDigitos, oMala.iX, oMala.iY, oMala.iParentesis), -1);
        EXPECT_EQ(std::string(oGenerador.m_sSimbolos, 101), sAntes);
    }
}

TEST(Generar, EscribeLosTextosConocidos) {
    struct SCaso {
        uint32_t iSemilla;
        SPool oPool;
        const char* sTexto;
        int iSorteos;  // draws made by Generar, or -1 when not known
    };
    const SCaso aCasos[] = {
        {1, kZona, "y*x+(9+x-y/3)", 17},
        {1, kMaterial, "9*x+(8+x-x/x)", -1},
        {2, kZona, "y*((1)/x-(3-5))", -1},
        {2, kMaterial, "4*((9/x-(2-x)))", -1},
        {5, SPool{1, 0, 0, 99}, "((((((((((((((((((((1/1))))))))))))))))))))", 25},
    };
    for (const SCaso& oCaso : aCasos) {
        SCOPED_TRACE(oCaso.sTexto);
        SembrarAzar(oCaso.iSemilla);
        EXPECT_EQ(Generar(oCaso.oPool), oCaso.sTexto);
        if (oCaso.iSorteos >= 0) {
            const int32_t iSiguiente = SacarAzar();
            EXPECT_EQ(iSiguiente, SorteoTras(oCaso.iSemilla, oCaso.iSorteos));
        }
    }
}

TEST(Generar, NoDependeDeLaCuentaDeParentesis) {
    for (uint32_t iSemilla = 0; iSemilla < 200; ++iSemilla) {
        CGenerador oA, oB;
        oA.PrepararSimbolos(25, 25, 25, 25);
        oB.PrepararSimbolos(25, 25, 25, 25);
        SembrarAzar(iSemilla);
        oA.Generar(25, 25, 25, 25, 10);
        const int32_t iSiguienteA = SacarAzar();
        SembrarAzar(iSemilla);
        oB.Generar(25, 25, 25, 0xFFFFFFFFu, 10);
        ASSERT_STREQ(oA.m_sSalida, oB.m_sSalida);
        ASSERT_EQ(iSiguienteA, SacarAzar());
    }
}

// Checks the shape every generated text has: single-character operands and operators
// alternating, balanced parentheses with at most 20 open, odd length from 13 to 53.
void ComprobarForma(const std::string& sTexto, bool bSinY) {
    SCOPED_TRACE(sTexto);
    ASSERT_GE(sTexto.size(), 13u);
    ASSERT_LE(sTexto.size(), 53u);
    ASSERT_EQ(sTexto.size() % 2, 1u);
    int iAbiertos = 0, iOperadores = 0;
    bool bEsperaOperando = true;
    for (char c : sTexto) {
        if (c == '(') {
            ASSERT_TRUE(bEsperaOperando);
            ASSERT_LE(++iAbiertos, 20);
        } else if (c == ')') {
            ASSERT_FALSE(bEsperaOperando);
            ASSERT_GE(--iAbiertos, 0);
        } else if (std::string("+-*/").find(c) != std::string::npos) {
            ASSERT_FALSE(bEsperaOperando);
            bEsperaOperando = true;
            ++iOperadores;
        } else {
            ASSERT_TRUE(bEsperaOperando);
            ASSERT_NE(std::string(bSinY ? "x123456789" : "xy123456789").find(c), std::string::npos);
            bEsperaOperando = false;
        }
    }
    EXPECT_FALSE(bEsperaOperando);
    EXPECT_EQ(iAbiertos, 0);
    EXPECT_GE(iOperadores, 1);
    EXPECT_LE(iOperadores, 6);
}

TEST(Generar, TodoTextoTieneLaFormaDeUnaExpresion) {
    SembrarAzar(12345);
    for (int i = 0; i < 20000; ++i) {
        ComprobarForma(Generar(kZona), false);
        ComprobarForma(Generar(kMaterial), true);
        if (HasFatalFailure()) {
            return;
        }
    }
    // Without parentheses in the pool, every text has six operand-operator pairs and a
    // final operand.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Generar(SPool{50, 50, 0, 0}).size(), 13u);
    }
}

TEST(Generar, TerminaLosTextosMasLargosQueLaParteBorrada) {
    // Only a pool of parentheses and one digit reaches 20 open quickly; with the length bound
    // raised, the texts run well past the 50 cleared characters and must still end with
    // their own terminator, even over a previous longer text.
    CGenerador oGenerador;
    oGenerador.PrepararSimbolos(1, 0, 0, 99);
    std::memset(oGenerador.m_sSalida, '#', sizeof oGenerador.m_sSalida);
    SembrarAzar(5);
    oGenerador.Generar(1, 0, 0, 99, 40);
    const std::string sTexto = oGenerador.m_sSalida;
    EXPECT_GT(sTexto.size(), 50u);
    EXPECT_EQ(sTexto.find('#'), std::string::npos);
    EXPECT_EQ(sTexto.back(), ')');

    // A length bound beyond what m_sSalida can hold is taken as the largest that fits.
    for (uint32_t iSemilla = 0; iSemilla < 100; ++iSemilla) {
        SembrarAzar(iSemilla);
        oGenerador.Generar(1, 0, 0, 99, 0xFFFFFFFFu);
        ASSERT_LT(strnlen(oGenerador.m_sSalida, sizeof oGenerador.m_sSalida),
                  sizeof oGenerador.m_sSalida);
    }
}

// GenerarTextoDeZona and GenerarTextoDeMaterial have a form of their own, for the world's
// two pools and bound; Generar, on a fresh generator, is the reference they must match.
struct STextoDelMundo {
    const char* sNombre;
    SPool oPool;
    uint32_t (*pfGenerar)(char (&)[kiLongitudMaximaTexto + 1]);
};
const STextoDelMundo kaTextosDelMundo[] = {{"zona", kZona, GenerarTextoDeZona},
                                           {"material", kMaterial, GenerarTextoDeMaterial}};

// The steps from iDesde to iHasta, up to 1000.
int PasosEntre(uint32_t iDesde, uint32_t iHasta) {
    for (int i = 0; i < 1000; ++i, iDesde = SiguienteEstadoAzar(iDesde)) {
        if (iDesde == iHasta) {
            return i;
        }
    }
    return -1;
}

// Writes a text from iEstado both ways and compares the texts, the lengths and the states
// left; returns the draws of the reference.
int CompararConGenerar(const STextoDelMundo& oCaso, uint32_t iEstado) {
    SembrarAzar(iEstado);
    const std::string sReferencia = Generar(oCaso.oPool);
    const uint32_t iEstadoTras = LeerEstadoAzar();

    SembrarAzar(iEstado);
    char sTexto[kiLongitudMaximaTexto + 1];
    std::memset(sTexto, '#', sizeof sTexto);
    const uint32_t iLongitud = oCaso.pfGenerar(sTexto);
    EXPECT_EQ(std::string(sTexto, strnlen(sTexto, sizeof sTexto)), sReferencia) << iEstado;
    EXPECT_EQ(iLongitud, sReferencia.size()) << iEstado;
    EXPECT_EQ(LeerEstadoAzar(), iEstadoTras) << iEstado;
    return PasosEntre(iEstado, iEstadoTras);
}

TEST(GenerarTexto, EscribeLoMismoQueGenerarDesdeCualquierEstado) {
    for (const STextoDelMundo& oCaso : kaTextosDelMundo) {
        SCOPED_TRACE(oCaso.sNombre);
        // States spread over the whole space, both values of bit 31 among them, and texts
        // one after another from one seed.
        for (uint32_t i = 0; i < 300000 && !HasFailure(); ++i) {
            CompararConGenerar(oCaso, i * 2654435761u + 0x9E3779B9u);
        }
        SembrarAzar(3);
        for (uint32_t i = 0; i < 100000 && !HasFailure(); ++i) {
            CompararConGenerar(oCaso, LeerEstadoAzar());
        }
    }
}

// The texts that pick a parenthesis with kiMaxAbiertos open are Generar's, whose draws
// show the extra one (a "(" takes one draw, an operand with its close and operator picks
// three, the last operand one), and the walk of a text alone stops at them; the texts
// that open kiMaxAbiertos and no more take no extra draw, and the walk reads them.
TEST(GenerarTexto, LosTextosQuePicanUnParentesisConVeinteAbiertosSonLosDeGenerar) {
    struct SCaso {
        const uint32_t* aiEstados;
        size_t iNumEstados;
        bool bAlLimite;
    };
    const SCaso aCasos[] = {
        {kaEstadosAlLimite, std::size(kaEstadosAlLimite), true},
        {kaEstadosConVeinteAbiertos, std::size(kaEstadosConVeinteAbiertos), false}};
    for (const SCaso& oCaso : aCasos) {
        for (size_t i = 0; i < oCaso.iNumEstados; ++i) {
            const uint32_t iEstado = oCaso.aiEstados[i];
            SembrarAzar(iEstado);
            const std::string sTexto = Generar(kMaterial);
            const auto iAbre = std::count(sTexto.begin(), sTexto.end(), '(');
            const auto iOperadores = std::count_if(sTexto.begin(), sTexto.end(), [](char c) {
                return std::string("+-*/").find(c) != std::string::npos;
            });
            const int iSorteos = CompararConGenerar(kaTextosDelMundo[1], iEstado);
            EXPECT_EQ(iSorteos > iAbre + 3 * iOperadores + 1, oCaso.bAlLimite)
                << iEstado << " " << sTexto;
            EXPECT_EQ(SeDetieneSolo<kMezclaMaterial>(iEstado), oCaso.bAlLimite) << iEstado;
        }
    }
}

TEST(Generar, UnPoolSinOperandosDaElTextoVacioSinSortear) {
    CGenerador oGenerador;
    oGenerador.PrepararSimbolos(0, 0, 0, 100);
    SembrarAzar(7);
    oGenerador.Generar(0, 0, 0, 100, 10);
    EXPECT_STREQ(oGenerador.m_sSalida, "");
    const int32_t iSiguiente = SacarAzar();
    EXPECT_EQ(iSiguiente, SorteoTras(7, 0));
}

}  // namespace
