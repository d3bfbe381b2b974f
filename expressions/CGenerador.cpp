#include "expressions/CGenerador.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/Azar.h"
#include "expressions/TextoDelMundo.h"

using generador::EsParentesis;
using generador::kcOperadores;
using generador::LlenarSimbolos;

int32_t CGenerador::PrepararSimbolos(uint32_t iNumDigitos, uint32_t iNumX, uint32_t iNumY,
                                     uint32_t iNumParentesis) {
    if (iNumDigitos + iNumX + iNumY + iNumParentesis != kiNumSimbolos) {
        return -1;
    }
    LlenarSimbolos({iNumDigitos, iNumX, iNumY, iNumParentesis}, m_sSimbolos);
    return 1;
}

namespace {

// A pool as Generar reads it: a symbol pick takes position (draw mod 100), an operand
// draw position (draw mod S) among the S operand symbols.
struct SPoolVariable {
    const char* sSimbolos;
    uint32_t iNumOperandos;

    char Simbolo(uint32_t iSorteo) const { return sSimbolos[iSorteo % kiNumSimbolos]; }
    char Operando(uint32_t iSorteo) const { return sSimbolos[iSorteo % iNumOperandos]; }
};

// Writes one expression from oPool at sSalida and terminates it, drawing from iEstado;
// returns its length. sSalida holds iLimite + kiExcesoMaximo + 1 characters.
template <class TPool>
uint32_t Escribir(const TPool& oPool, uint32_t iLimite, char* sSalida, uint32_t& iEstado) {
    CAzarLocal oAzar(iEstado);
    uint32_t p = 0;          // write position
    uint32_t iAbiertos = 0;  // parentheses opened and not yet closed
    while (p <= iLimite) {
        // Open parentheses until an operand comes up; with the maximum open, a
        // parenthesis symbol is replaced by an operand drawn from the operand block.
        char cSimbolo = oPool.Simbolo(oAzar.SacarSinSigno());
        while (EsParentesis(cSimbolo) && iAbiertos < kiMaxAbiertos) {
            sSalida[p++] = '(';
            ++iAbiertos;
            cSimbolo = oPool.Simbolo(oAzar.SacarSinSigno());
        }
        if (EsParentesis(cSimbolo)) {
            cSimbolo = oPool.Operando(oAzar.SacarSinSigno());
        }
        sSalida[p] = cSimbolo;

        // A close pick is drawn after every operand, even with nothing open; only then is
        // its symbol looked at.
        const uint32_t iCierre = oAzar.SacarSinSigno();
        if (iAbiertos > 0 && oPool.Simbolo(iCierre) == ')') {
            sSalida[++p] = ')';
            --iAbiertos;
        }
        sSalida[++p] = kcOperadores[oAzar.SacarSinSigno() % std::size(kcOperadores)];
        ++p;
    }
    sSalida[p++] = oPool.Operando(oAzar.SacarSinSigno());
    while (iAbiertos > 0) {
        sSalida[p++] = ')';
        --iAbiertos;
    }
    sSalida[p] = '\0';
    return p;
}

}  // namespace

void CGenerador::Generar(uint32_t iNumDigitos, uint32_t iNumX, uint32_t iNumY,
                         uint32_t /*iNumParentesis*/, uint32_t iLimite) {
    std::memset(m_sSalida, '\0', kiSalidaBorrada);
    const uint32_t iNumOperandos = iNumDigitos + iNumX + iNumY;
    if (iNumOperandos == 0 || iNumOperandos > kiNumSimbolos) {
        return;  // no operand to write: the empty text
    }
    // Texts of 51 or 53 characters run past the cleared part: Escribir terminates every
    // text.
    SortearDelHilo([&](uint32_t& iEstado) {
        return Escribir(SPoolVariable{m_sSimbolos, iNumOperandos},
                        std::min(iLimite, kiLimiteMaximo), m_sSalida, iEstado);
    });
}

namespace {

using generador::koPoolFijo;
using generador::SPoolFijo;

constexpr char kCierres[] = "))))))))))))))))))))";
static_assert(sizeof kCierres == kiMaxAbiertos + 1, "one for every parenthesis open");

// A text with kiMaxAbiertos open when a parenthesis comes up, written from its first
// state, iEstado, by Escribir; out of the way of the common path, whose frame it would
// otherwise widen.
template <const SMezcla& kMezcla>
[[gnu::noinline, gnu::cold]] uint32_t EscribirDesdeElPrincipio(char* sSalida, uint32_t& iEstado) {
    return Escribir(
        SPoolVariable{koPoolFijo<kMezcla>.sSimbolos, SPoolFijo<kMezcla>::kiNumOperandos},
        kiLimiteDelMundo, sSalida, iEstado);
}

// Writes the symbols of LeerTextoDelMundo. A ")" is written after the operand in any case,
// and the operator after it or over it; where no "(" opens, the operand is written over
// the one written. The closing run writes kiMaxAbiertos ")" at once and puts the
// terminator after the ones open: the characters after the terminator are not kept.
template <const SMezcla& kMezcla>
struct SEscritura {
    // The last pass of the loop starts at most at the bound and writes at most
    // kiMaxAbiertos + 3 characters: the run fits after the last operand.
    static_assert(kiLimiteDelMundo + kiMaxAbiertos + 3 + 1 + kiMaxAbiertos <=
                      kiLongitudMaximaTexto + 1,
                  "the closing run within the text's array");

    void Abrir(size_t p, bool /*bAbre*/) { sSalida[p] = '('; }
    void AbrirMas(size_t p, size_t iMas) { std::memset(sSalida + p, '(', iMas); }
    void Operando(size_t p, uint32_t iEstado) {
        sSalida[p] = koPoolFijo<kMezcla>.SimboloDeSorteo(SorteoDeEstado(iEstado));
    }
    void Cerrar(size_t p, size_t /*iCierra*/) { sSalida[p] = ')'; }
    void Operador(size_t p, uint32_t iIndice, uint32_t /*iPaso*/) {
        sSalida[p] = kcOperadores[iIndice];
    }
    void Fin(size_t p, uint32_t iEstado, size_t iAbiertos, size_t /*iPasos*/) {
        sSalida[p] = koPoolFijo<kMezcla>.Operando(iEstado);
        std::memcpy(sSalida + p + 1, kCierres, kiMaxAbiertos);
        iLargo = p + 1 + iAbiertos;
        sSalida[iLargo] = '\0';
    }

    char* sSalida;
    size_t iLargo;
};

// What Escribir writes from the pool with the world's bound, from the same draws: the
// text of LeerTextoDelMundo, or Escribir's from the start where that leaves it.
template <const SMezcla& kMezcla>
uint32_t EscribirDelMundo(char (&sSalida)[kiLongitudMaximaTexto + 1], uint32_t& iEstado) {
    SEscritura<kMezcla> oEscritura{sSalida, 0};
    if (!generador::LeerTextoDelMundo<kMezcla>(iEstado, oEscritura)) {  // iEstado as it was
        return EscribirDesdeElPrincipio<kMezcla>(sSalida, iEstado);
    }
    return static_cast<uint32_t>(oEscritura.iLargo);
}

}  // namespace

uint32_t EscribirTextoDeZona(char (&sDestino)[kiLongitudMaximaTexto + 1], uint32_t& iEstado) {
    return EscribirDelMundo<kMezclaZona>(sDestino, iEstado);
}

uint32_t EscribirTextoDeMaterial(char (&sDestino)[kiLongitudMaximaTexto + 1], uint32_t& iEstado) {
    return EscribirDelMundo<kMezclaMaterial>(sDestino, iEstado);
}

uint32_t GenerarTextoDeZona(char (&sDestino)[kiLongitudMaximaTexto + 1]) {
    return SortearDelHilo([&sDestino](uint32_t& iEstado) {
        return EscribirDelMundo<kMezclaZona>(sDestino, iEstado);
    });
}

uint32_t GenerarTextoDeMaterial(char (&sDestino)[kiLongitudMaximaTexto + 1]) {
    return SortearDelHilo([&sDestino](uint32_t& iEstado) {
        return EscribirDelMundo<kMezclaMaterial>(sDestino, iEstado);
    });
}
