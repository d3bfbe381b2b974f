#include "semilla/Filtrar.h"

#include <algorithm>
#include <vector>

#include "semilla/Encuesta.h"
#include "semilla/EncuestaEnOrden.h"
#include "semilla/Reparto.h"

namespace {

// A world held for the line of its upper seed, key + 2^31.
struct SApartado {
    uint32_t iClave;
    SMundoResumido oMundo;
};

// The lines of the seeds of part of a block that met the condition.
struct SLineas {
    std::string sTexto;
    uint64_t iHallados = 0;
    uint64_t iCalculados = 0;
};

void Agregar(SLineas& oLineas, uint32_t iSemilla, const SMundoResumido& oMundo) {
    oLineas.sTexto += LineaTabla(iSemilla, oMundo);
    ++oLineas.iHallados;
}

// A block of the lower half: its lines, and the worlds that met the condition whose
// partners are in the range too.
struct SBloqueBajo {
    SLineas oLineas;
    std::vector<SApartado> aPares;
};

// A block of the upper half: the lines of the seeds computed before and after the held
// pairs, and the block's ends, which tell the held pairs that fall in it.
struct SBloqueAlto {
    SBloque oBloque;
    SLineas oAntes, oDespues;
};

// One filter: the range cut into its halves, the held worlds and what was done.
class CFiltro {
  public:
    CFiltro(uint64_t iDesde, uint64_t iHasta, const SCondicion& oCondicion, size_t iMaxApartados,
            uint64_t iMitad, FResumirMundos pfResumir)
        : m_iDesde(iDesde),
          m_iHasta(iHasta),
          m_oCondicion(oCondicion),
          m_iMaxApartados(iMaxApartados),
          m_iMitad(iMitad),
          m_pfResumir(pfResumir) {
        // Keys of pairs: lower seeds whose partner lies in the range.
        m_iParesHasta = iHasta >= iMitad && iDesde < iMitad
                            ? std::min(iMitad - 1, iHasta - iMitad) + 1
                            : iDesde;
        m_iTope = m_iParesHasta;
    }

    // The lower half's blocks, holding pairs, then the upper half's, taking them.
    SFiltrado FiltrarMitades(uint32_t iHilos,
                             const std::function<bool(const std::string&)>& pfLineas,
                             const std::function<void(uint64_t)>& pfAvance);

  private:
    SBloqueBajo FiltrarBajo(SBloque oBloque) const;
    SBloqueAlto FiltrarAlto(SBloque oBloque) const;
    void Filtrar(uint64_t iDesde, uint64_t iHasta, SLineas& oLineas) const;
    void Apartar(SBloqueBajo& oBloque, uint64_t iPrimeraClave);
    bool Entregar(SLineas& oLineas, const std::function<bool(const std::string&)>& pfLineas);

    uint64_t m_iDesde, m_iHasta;
    const SCondicion& m_oCondicion;
    size_t m_iMaxApartados;
    uint64_t m_iMitad;  // seeds S and S + m_iMitad have the same world
    FResumirMundos m_pfResumir;
    uint64_t m_iParesHasta;  // the keys of pairs are m_iDesde to m_iParesHasta - 1
    uint64_t m_iTope;        // the pairs held are those of keys below it
    std::vector<SApartado> m_aApartados;
    size_t m_iSiguienteApartado = 0;  // the next held world for the upper half
    SFiltrado m_oFiltrado;
};

void CFiltro::Filtrar(uint64_t iDesde, uint64_t iHasta, SLineas& oLineas) const {
    if (iDesde > iHasta) {
        return;
    }
    ResumirEnTandas(
        iDesde, iHasta,
        [&](uint32_t iSemilla, const SMundoResumido& oMundo) {
            if (Cumple(m_oCondicion, oMundo)) {
                Agregar(oLineas, iSemilla, oMundo);
            }
        },
        m_pfResumir);
    oLineas.iCalculados += iHasta - iDesde + 1;
}

SBloqueBajo CFiltro::FiltrarBajo(SBloque oBloque) const {
    SBloqueBajo oResultado;
    ResumirEnTandas(
        oBloque.iDesde, oBloque.iHasta,
        [&](uint32_t iSemilla, const SMundoResumido& oMundo) {
            if (Cumple(m_oCondicion, oMundo)) {
                Agregar(oResultado.oLineas, iSemilla, oMundo);
                if (iSemilla < m_iParesHasta) {
                    oResultado.aPares.push_back({iSemilla, oMundo});
                }
            }
        },
        m_pfResumir);
    oResultado.oLineas.iCalculados = oBloque.iHasta - oBloque.iDesde + 1;
    return oResultado;
}

// The seeds of the block outside the held pairs' partners are computed; those inside are
// left to the held worlds.
SBloqueAlto CFiltro::FiltrarAlto(SBloque oBloque) const {
    SBloqueAlto oResultado{oBloque, {}, {}};
    const uint64_t iApartadosDesde = m_iDesde + m_iMitad;  // partners of held pairs
    const uint64_t iApartadosHasta = m_iTope + m_iMitad;   // one past them
    if (m_iTope <= m_iDesde || oBloque.iHasta < iApartadosDesde ||
        oBloque.iDesde >= iApartadosHasta) {
        Filtrar(oBloque.iDesde, oBloque.iHasta, oResultado.oAntes);
        return oResultado;
    }
    if (oBloque.iDesde < iApartadosDesde) {
        Filtrar(oBloque.iDesde, iApartadosDesde - 1, oResultado.oAntes);
    }
    Filtrar(std::max(oBloque.iDesde, iApartadosHasta), oBloque.iHasta, oResultado.oDespues);
    return oResultado;
}

// Keeps the block's pairs while they fit; from the first block that does not fit on, no
// pair is held and the upper half computes them afresh.
void CFiltro::Apartar(SBloqueBajo& oBloque, uint64_t iPrimeraClave) {
    if (m_iTope < m_iParesHasta || oBloque.aPares.empty()) {
        return;
    }
    if (m_aApartados.size() + oBloque.aPares.size() > m_iMaxApartados) {
        m_iTope = std::max(iPrimeraClave, m_iDesde);
        return;
    }
    if (m_aApartados.empty()) {  // room for the bound at once: never more than it
        m_aApartados.reserve(
            static_cast<size_t>(std::min<uint64_t>(m_iMaxApartados, m_iParesHasta - m_iDesde)));
    }
    m_aApartados.insert(m_aApartados.end(), oBloque.aPares.begin(), oBloque.aPares.end());
}

bool CFiltro::Entregar(SLineas& oLineas, const std::function<bool(const std::string&)>& pfLineas) {
    m_oFiltrado.iHallados += oLineas.iHallados;
    m_oFiltrado.iCalculados += oLineas.iCalculados;
    if (!oLineas.sTexto.empty() && !pfLineas(oLineas.sTexto)) {
        m_oFiltrado.bCompleto = false;
    }
    return m_oFiltrado.bCompleto;
}

SFiltrado CFiltro::FiltrarMitades(uint32_t iHilos,
                                  const std::function<bool(const std::string&)>& pfLineas,
                                  const std::function<void(uint64_t)>& pfAvance) {
    const uint64_t iFinBajo = std::min(m_iHasta, m_iMitad - 1);
    const uint64_t iSemillasBajas = m_iDesde <= iFinBajo ? iFinBajo - m_iDesde + 1 : 0;
    RepartirSemillas<SBloqueBajo>(
        m_iDesde, iFinBajo, iHilos, [this](SBloque o) { return FiltrarBajo(o); },
        [&](SBloqueBajo&& oBloque) {
            Apartar(oBloque, oBloque.aPares.empty() ? 0 : oBloque.aPares.front().iClave);
            return Entregar(oBloque.oLineas, pfLineas);
        },
        pfAvance);
    if (!m_oFiltrado.bCompleto) {
        return m_oFiltrado;
    }
    RepartirSemillas<SBloqueAlto>(
        std::max(m_iDesde, m_iMitad), m_iHasta, iHilos,
        [this](SBloque o) { return FiltrarAlto(o); },
        [&](SBloqueAlto&& oBloque) {
            SLineas& oLineas = oBloque.oAntes;
            for (; m_iSiguienteApartado < m_aApartados.size() &&
                   m_aApartados[m_iSiguienteApartado].iClave + m_iMitad <= oBloque.oBloque.iHasta;
                 ++m_iSiguienteApartado) {
                const SApartado& oApartado = m_aApartados[m_iSiguienteApartado];
                Agregar(oLineas, static_cast<uint32_t>(oApartado.iClave + m_iMitad),
                        oApartado.oMundo);
            }
            oLineas.sTexto += oBloque.oDespues.sTexto;
            oLineas.iHallados += oBloque.oDespues.iHallados;
            oLineas.iCalculados += oBloque.oDespues.iCalculados;
            return Entregar(oLineas, pfLineas);
        },
        [&](uint64_t iHechas) { pfAvance(iSemillasBajas + iHechas); });
    return m_oFiltrado;
}

// A world of the cycle that met the condition: the lower seed of its pair and its changes,
// from which its survey is made again (MundoDeCambios).
struct SHallazgo {
    uint32_t iSemilla;
    int8_t aiCambio[kiMaxOrganismos];
};

SMundoResumido MundoDeHallazgo(const SHallazgo& oHallazgo) {
    int32_t aiCambio[kiMaxOrganismos];
    std::copy(std::begin(oHallazgo.aiCambio), std::end(oHallazgo.aiCambio), aiCambio);
    return MundoDeCambios(aiCambio);
}

// The worlds of one block of positions that met the condition.
std::vector<SHallazgo> HallarEnBloque(uint32_t iSemilla, SBloque oBloque,
                                      const SCondicion& oCondicion) {
    std::vector<SHallazgo> aHallazgos;
    CEncuestaEnOrden oEncuesta;
    RecorrerCiclo(
        oEncuesta, EstadoTrasPasos(iSemilla, oBloque.iDesde), oBloque.iHasta - oBloque.iDesde + 1,
        [&](uint32_t iSemillaMundo, const SMundoResumido& oMundo) {
            if (Cumple(oCondicion, oMundo)) {
                SHallazgo oHallazgo{iSemillaMundo & kiBitsDeRegistro, {}};
                std::copy(std::begin(oMundo.aCambio), std::end(oMundo.aCambio), oHallazgo.aiCambio);
                aHallazgos.push_back(oHallazgo);
            }
        });
    return aHallazgos;
}

// The lines of the sorted worlds, each under its seed plus iMas, a few thousand at a time.
bool EntregarHallazgos(const std::vector<SHallazgo>& aHallazgos, uint32_t iMas,
                       const std::function<bool(const std::string&)>& pfLineas) {
    constexpr size_t kiLineasPorEntrega = 4096;
    std::string sTexto;
    for (size_t i = 0; i < aHallazgos.size(); ++i) {
        sTexto += LineaTabla(aHallazgos[i].iSemilla + iMas, MundoDeHallazgo(aHallazgos[i]));
        if ((i + 1) % kiLineasPorEntrega == 0 || i + 1 == aHallazgos.size()) {
            if (!pfLineas(sTexto)) {
                return false;
            }
            sTexto.clear();
        }
    }
    return true;
}

}  // namespace

std::optional<SFiltrado> FiltrarCiclo(uint32_t iSemilla, uint64_t iNumPosiciones, uint32_t iHilos,
                                      const SCondicion& oCondicion,
                                      const std::function<bool(const std::string&)>& pfLineas,
                                      const std::function<void(uint64_t)>& pfAvance,
                                      size_t iMaxHallazgos, uint64_t iPorBloque) {
    iNumPosiciones = std::min(iNumPosiciones, kiMitadDeSemillas);
    std::vector<SHallazgo> aHallazgos;
    uint64_t iHechas = 0;
    bool bCaben = true;
    RepartirBloques<std::vector<SHallazgo>>(
        (iNumPosiciones + iPorBloque - 1) / iPorBloque,
        [&](uint64_t i) {
            return SBloque{i * iPorBloque, std::min(iNumPosiciones, (i + 1) * iPorBloque) - 1};
        },
        iHilos, [&](SBloque oBloque) { return HallarEnBloque(iSemilla, oBloque, oCondicion); },
        [&](std::vector<SHallazgo>&& aDelBloque) {
            bCaben = aHallazgos.size() + aDelBloque.size() <= iMaxHallazgos;
            if (!bCaben) {
                return false;
            }
            aHallazgos.insert(aHallazgos.end(), aDelBloque.begin(), aDelBloque.end());
            iHechas = std::min(iNumPosiciones, iHechas + iPorBloque);
            pfAvance(2 * iHechas);
            return true;
        });
    if (!bCaben) {
        return std::nullopt;
    }
    std::sort(aHallazgos.begin(), aHallazgos.end(),
              [](const SHallazgo& a, const SHallazgo& b) { return a.iSemilla < b.iSemilla; });
    SFiltrado oFiltrado{2 * aHallazgos.size(), iNumPosiciones, true};
    const auto iMitad = static_cast<uint32_t>(kiMitadDeSemillas);
    oFiltrado.bCompleto = EntregarHallazgos(aHallazgos, 0, pfLineas) &&
                          EntregarHallazgos(aHallazgos, iMitad, pfLineas);
    return oFiltrado;
}

SFiltrado FiltrarRangoCon(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                          const SCondicion& oCondicion,
                          const std::function<bool(const std::string&)>& pfLineas,
                          const std::function<void(uint64_t)>& pfAvance, size_t iMaxApartados,
                          uint64_t iMitad, FResumirMundos pfResumir) {
    if (iDesde > iHasta) {
        return {};
    }
    CFiltro oFiltro(iDesde, iHasta, oCondicion, iMaxApartados, iMitad, pfResumir);
    return oFiltro.FiltrarMitades(iHilos, pfLineas, pfAvance);
}

SFiltrado FiltrarRango(uint32_t iDesde, uint32_t iHasta, uint32_t iHilos,
                       const SCondicion& oCondicion,
                       const std::function<bool(const std::string&)>& pfLineas,
                       const std::function<void(uint64_t)>& pfAvance, size_t iMaxApartados,
                       size_t iMaxHallazgos) {
    if (iDesde == 0 && iHasta == UINT32_MAX) {
        const std::optional<SFiltrado> oFiltrado =
            FiltrarCiclo(0, kiMitadDeSemillas, iHilos, oCondicion, pfLineas, pfAvance,
                         iMaxHallazgos, kiPosicionesPorBloque);
        if (oFiltrado) {
            return *oFiltrado;
        }
    }
    return FiltrarRangoCon(iDesde, iHasta, iHilos, oCondicion, pfLineas, pfAvance, iMaxApartados,
                           kiMitadDeSemillas, ResumirSemillas);
}
