#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "semilla/LectorResumen.h"
#include "semilla/Resumen.h"

// Reads a whole summary from sTexto and adds it to oResumen as AgregarResumen does; false
// with a one-line description of the first fault otherwise.
bool LeerResumen(const std::string& sTexto, SResumen& oResumen, std::string& sError);

// Adds oNuevo, a summary that was read whole, to oTotal: its counts, and its ranges when
// both say what they cover (the result covers the ranges of both, merged where they meet;
// when either does not say, neither does the result). Refuses, leaving oTotal as it was,
// a summary that covers seeds oTotal covers already, one that would take the count past
// every seed there is, or one that would leave more ranges than a summary may have.
// Summaries of positions of the cycle merge in the same way with one another, and the
// positions of the whole cycle become every seed; one of positions and one of seeds, or
// one that does not say what it covers, are refused together: which seeds the positions
// hold, only a walk of the cycle would say.
bool AgregarResumen(SResumen& oTotal, const SResumen& oNuevo, std::string& sError);

// Why a summary of positions (bPosiciones) does not merge with those before it, which are
// not, or the other way round.
std::string PosicionesConOtros(bool bPosiciones);

// Every seed a summary names as the lowest of a row is a world it counted: that world,
// computed again, must give the row's value. False, with a one-line reason that names the
// first row whose seed's world does not, otherwise. One world for each seed named (a few
// dozen at most, each computed in microseconds).
bool ComprobarMundos(const CLectorResumen& oLector, std::string& sError);

// The seeds between the ranges of oResumen, or the positions between its positions: those a
// merge of summaries left out.
std::vector<SRango> Huecos(const SResumen& oResumen);

// A merge of summaries read one after another, as --unir makes it, that counts no seed
// twice. An input is refused when a range it covers overlaps a range an earlier input
// covers or a seed an earlier input names, and, for a summary without ranges, when a seed
// it names lies in what an earlier input covers or names: every seed a summary names as the
// lowest of a row is one it counted. An input is refused first of all when ComprobarMundos
// refuses it. (Two summaries without ranges that overlap but name no
// seed in common cannot be told from two that do not.) Summaries of positions of the cycle
// are held to one another's positions in the same way, and refused beside any other.
class CUnionResumenes {
  public:
    // Adds the summary that oLector read whole from sNombre; false, the merge left as it
    // was, with a one-line reason in sError that names the input and the line that
    // ComprobarMundos refuses, both inputs and their lines, or the reason AgregarResumen
    // gave.
    bool Agregar(const std::string& sNombre, const CLectorResumen& oLector, std::string& sError);
    const SResumen& Total() const { return m_oTotal; }

  private:
    // Seeds an input covers (a range row) or names (a row of a summary without ranges).
    struct STomadas {
        uint32_t iHasta;
        size_t iEntrada;
        uint64_t iLinea;
        bool bRango;
        bool bPosiciones;  // positions of the cycle, not seeds
    };
    const std::pair<const uint32_t, STomadas>* Tomada(uint32_t iDesde, uint32_t iHasta) const;
    std::string Describir(const std::pair<const uint32_t, STomadas>& oTomadas) const;
    std::vector<std::pair<uint32_t, STomadas>> Toma(const CLectorResumen& oLector) const;

    SResumen m_oTotal;
    std::vector<std::string> m_aNombres;
    std::vector<bool> m_aConPosiciones;       // of each input: whether it covers positions
    std::map<uint32_t, STomadas> m_aTomadas;  // by first seed; none overlaps another
};
