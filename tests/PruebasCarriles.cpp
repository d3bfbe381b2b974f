#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "common/Azar.h"
#include "expressions/CGenerador.h"
#include "expressions/CarrilesPortables.h"
#include "expressions/TextoDelMundo.h"
#include "tests/ApoyoTextos.h"

namespace {

using portatiles::kiCarriles;
using portatiles::MPortable;
using portatiles::SCarrilesPortables;
using portatiles::VPortable;

// Room for a text and for the symbols a lane is told of past it: a lane whose text has
// ended is told of a pass more, which its end writes over, and one that stops at the
// parenthesis limit of its run; what falls past the room is dropped.
constexpr uint32_t kiLargo = kiLongitudMaximaTexto + 1 + 2 * kiMaxAbiertos;

// Writes each lane's text at the places the walk gives, as the world's writer writes one
// (SEscritura, expressions/CGenerador.cpp): a "(" where a pass may open one, and the
// operand over it where none opens; a ")" after the operand, and the operator over it
// where none closes.
template <const SMezcla& kMezcla>
struct SEscrituras {
    void Poner(size_t k, uint32_t p, char c) {
        if (p < kiLargo) {
            as[k][p] = c;
        }
    }
    void Abrir(VPortable p, MPortable /*mAbre*/) {
        for (size_t k = 0; k < kiCarriles; ++k) {
            Poner(k, p[k], '(');
        }
    }
    void AbrirMas(VPortable p, VPortable vMas) {
        for (size_t k = 0; k < kiCarriles; ++k) {
            for (uint32_t i = 0; i < vMas[k]; ++i) {
                Poner(k, p[k] + i, '(');
            }
        }
    }
    void Operando(VPortable p, VPortable vEstado) {
        for (size_t k = 0; k < kiCarriles; ++k) {
            Poner(k, p[k],
                  generador::koPoolFijo<kMezcla>.SimboloDeSorteo(SorteoDeEstado(vEstado[k])));
        }
    }
    void Cerrar(VPortable p, VPortable /*vCierra*/) {
        for (size_t k = 0; k < kiCarriles; ++k) {
            Poner(k, p[k], ')');
        }
    }
    void Operador(VPortable p, VPortable vIndice, uint32_t /*iPaso*/) {
        for (size_t k = 0; k < kiCarriles; ++k) {
            Poner(k, p[k], generador::kcOperadores[vIndice[k]]);
        }
    }
    void Fin(VPortable p, VPortable vEstado, VPortable vAbiertos, VPortable vPasos) {
        for (size_t k = 0; k < kiCarriles; ++k) {
            Poner(k, p[k], generador::koPoolFijo<kMezcla>.Operando(vEstado[k]));
            for (uint32_t i = 1; i <= vAbiertos[k]; ++i) {
                Poner(k, p[k] + i, ')');
            }
            Poner(k, p[k] + 1 + vAbiertos[k], '\0');
            aiPasos[k] = vPasos[k];
        }
    }

    char as[kiCarriles][kiLargo]{};
    uint32_t aiPasos[kiCarriles]{};
};

// The plain form: CGenerador::Generar with the world's bound, from iEstado, which it
// advances.
std::string Generar(const SMezcla& oMezcla, uint32_t& iEstado) {
    SembrarAzar(iEstado);
    CGenerador oGenerador;
    oGenerador.PrepararSimbolos(oMezcla.iNumDigitos, oMezcla.iNumX, oMezcla.iNumY,
                                oMezcla.iNumParentesis);
    oGenerador.Generar(oMezcla.iNumDigitos, oMezcla.iNumX, oMezcla.iNumY, oMezcla.iNumParentesis,
                       kiLimiteDelMundo);
    iEstado = LeerEstadoAzar();
    return oGenerador.m_sSalida;
}

// Whether a text of the pool from iEstado stops at the parenthesis limit: where it is one
// of the states found for the material pool (none for the zone pool).
template <const SMezcla& kMezcla>
bool AlLimite(uint32_t iEstado) {
    return &kMezcla == &kMezclaMaterial &&
           std::count(std::begin(kaEstadosAlLimite), std::end(kaEstadosAlLimite), iEstado) != 0;
}

// Reads a text in every lane from the states aiEstados, each lane's text then the next
// from the state its text left, iTextos times: every lane's text, its passes and the state
// after it are Generar's from that state, in the lanes that go on; a lane in mRepetir at
// the start stays there untouched, and a lane is added to it, where its text stops at the
// limit and only there, to stay there.
template <const SMezcla& kMezcla>
void ProbarTextos(const uint32_t (&aiInicio)[kiCarriles], MPortable mRepetir, uint32_t iTextos) {
    VPortable vEstado{};
    uint32_t aiEstados[kiCarriles];
    std::copy(std::begin(aiInicio), std::end(aiInicio), std::begin(aiEstados));
    std::memcpy(&vEstado, aiEstados, sizeof vEstado);
    for (uint32_t iTexto = 0; iTexto < iTextos; ++iTexto) {
        const MPortable mAntes = mRepetir;
        SEscrituras<kMezcla> oEscrituras;
        generador::LeerTextosGenericos<SCarrilesPortables, kMezcla>(vEstado, mRepetir, oEscrituras);
        for (size_t k = 0; k < kiCarriles; ++k) {
            SCOPED_TRACE(testing::Message()
                         << "lane " << k << ", text " << iTexto << " from " << aiEstados[k]);
            if (mAntes[k] != 0) {
                ASSERT_EQ(mRepetir[k], -1) << "a lane left stays left";
                continue;
            }
            ASSERT_EQ(mRepetir[k], AlLimite<kMezcla>(aiEstados[k]) ? -1 : 0);
            if (mRepetir[k] != 0) {
                continue;
            }
            const std::string sTexto = Generar(kMezcla, aiEstados[k]);
            ASSERT_EQ(oEscrituras.as[k], sTexto);
            const auto iOperadores = std::count_if(sTexto.begin(), sTexto.end(), [](char c) {
                return std::count(std::begin(generador::kcOperadores),
                                  std::end(generador::kcOperadores), c) != 0;
            });
            ASSERT_EQ(oEscrituras.aiPasos[k], static_cast<uint32_t>(iOperadores));
            ASSERT_EQ(vEstado[k], aiEstados[k]) << "the state after the text";
        }
    }
}

// A fixed sequence of states, the same on every run.
struct SEstados {
    uint32_t iAzar = 2463534242u;
    uint32_t operator()() {
        iAzar ^= iAzar << 13;
        iAzar ^= iAzar >> 17;
        iAzar ^= iAzar << 5;
        return iAzar;
    }
};

}  // namespace

// The walk over the portable lanes writes in each lane the text that Generar writes from
// its state, for both pools of the world, texts after texts in every lane: lanes whose
// texts end after different passes, runs of "(" in some lanes and not in others, and
// lanes already left from the start.
TEST(TextosEnCarriles, EscribenLosTextosDeGenerar) {
    SEstados fSiguiente;
    for (uint32_t iJuego = 0; iJuego < 400; ++iJuego) {
        uint32_t aiInicio[kiCarriles];
        for (uint32_t& iInicio : aiInicio) {
            iInicio = fSiguiente();
        }
        // One lane in five games left from the start.
        MPortable mRepetir{};
        if (iJuego % 5 == 0) {
            mRepetir[iJuego / 5 % kiCarriles] = -1;
        }
        ASSERT_NO_FATAL_FAILURE(ProbarTextos<kMezclaZona>(aiInicio, mRepetir, 8));
        ASSERT_NO_FATAL_FAILURE(ProbarTextos<kMezclaMaterial>(aiInicio, mRepetir, 8));
    }
}

// A material text that stops at the parenthesis limit in one lane, or in all, leaves
// that lane alone and the others' texts as Generar writes them, the next texts too; one
// that opens as many as the limit allows and no more is read in its lane.
TEST(TextosEnCarriles, UnTextoAlLimiteDejaSoloSuCarril) {
    SEstados fSiguiente;
    const auto fEnCadaCarril = [&fSiguiente](const auto& aiCasos) {
        for (size_t k = 0; k < kiCarriles; ++k) {
            for (uint32_t iCaso : aiCasos) {
                uint32_t aiInicio[kiCarriles];
                for (uint32_t& iInicio : aiInicio) {
                    iInicio = fSiguiente();
                }
                aiInicio[k] = iCaso;
                ASSERT_NO_FATAL_FAILURE(ProbarTextos<kMezclaMaterial>(aiInicio, MPortable{}, 3));
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(fEnCadaCarril(kaEstadosAlLimite));
    ASSERT_NO_FATAL_FAILURE(fEnCadaCarril(kaEstadosConVeinteAbiertos));
    uint32_t aiTodos[kiCarriles];
    std::copy_n(std::begin(kaEstadosAlLimite), kiCarriles, std::begin(aiTodos));
    ASSERT_NO_FATAL_FAILURE(ProbarTextos<kMezclaMaterial>(aiTodos, MPortable{}, 1));
    std::copy_n(std::begin(kaEstadosConVeinteAbiertos), kiCarriles, std::begin(aiTodos));
    ASSERT_NO_FATAL_FAILURE(ProbarTextos<kMezclaMaterial>(aiTodos, MPortable{}, 1));
}
