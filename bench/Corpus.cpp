/*
 * Builds a silent world for each seed and walks its living organisms' materials, recording each
 * evaluation as a text index and a point. Nothing is evaluated for its own sake here, except the
 * field that gives each behaviour its stimulus. Records hold indices, not pointers, because the
 * text list grows while worlds are added. The regrouping of zone records by text relies on those
 * indices and on the recorded order.
 */
#include "bench/Corpus.h"

#include <algorithm>
#include <iterator>

#include "semilla/Corrida.h"
#include "simulation/CMundo.h"
#include "simulation/Coordenadas.h"

namespace {

// The index of sTexto in the corpus, adding it the first time a world's evaluation reads it.
uint32_t Indice(SCorpus& oCorpus, const char* sTexto, int32_t& iIndice) {
    // The caller's slot, not the text's content, decides whether it is new: -1 means not stored
    // yet. Two zones with equal texts therefore keep two entries.
    if (iIndice < 0) {
        iIndice = static_cast<int32_t>(oCorpus.aTextos.size());
        STexto oTexto;
        CopiarTexto(oTexto.sTexto, sTexto);
        oCorpus.aTextos.push_back(oTexto);
    }
    return static_cast<uint32_t>(iIndice);
}

void AgregarMundo(SCorpus& oCorpus, CMundo& oMundo) {
    int32_t aZonas[kiMaxAmbientes];
    int32_t aMateriales[kiMaxMateriales];
    // The slots start afresh for each world, so worlds share no entries even where their texts
    // coincide.
    std::fill(std::begin(aZonas), std::end(aZonas), -1);
    std::fill(std::begin(aMateriales), std::end(aMateriales), -1);
    for (uint32_t i = 0; i < oMundo.m_iNumOrganismos; ++i) {
        if (oMundo.m_aOrganismos[i].m_bVivo != 1) {
            continue;
        }
        for (const uint32_t iNumero : oMundo.m_aOrganismos[i].m_iMateriales) {
            CMaterial& oMaterial = oMundo.m_aMateriales[iNumero];
            const uint32_t x = oMaterial.m_iPosX;
            const uint32_t y = oMaterial.m_iPosY;
            for (uint32_t k = 0; k < oMundo.m_iNumAmbientes; ++k) {
                const CAmbiente& oZona = oMundo.m_aAmbientes[k];
                if (oZona.Contiene(x, y) == 1) {
                    oCorpus.aEvaluaciones.push_back({Indice(oCorpus, oZona.m_sExpresion, aZonas[k]),
                                                     static_cast<float>(x), static_cast<float>(y),
                                                     true});
                }
            }
            const float fEstimulo = oMundo.Campo(x, y);
            oCorpus.aEvaluaciones.push_back(
                {Indice(oCorpus, oMaterial.m_sComportamiento, aMateriales[iNumero]), fEstimulo,
                 0.0f, false});
        }
    }
}

}  // namespace

SCorpus CorpusDeSemillas(TSegundos iDesde, TSegundos iHasta) {
    SCorpus oCorpus;
    // The counter is 64 bits wide so that an iHasta of 2^32 - 1 still ends the loop; a 32-bit one
    // would wrap to 0. With iDesde above iHasta the corpus is empty.
    for (uint64_t iSemilla = iDesde; iSemilla <= iHasta; ++iSemilla) {
        CMundo oMundo = MundoEnSilencio(static_cast<TSegundos>(iSemilla));
        AgregarMundo(oCorpus, oMundo);
    }
    return oCorpus;
}

std::vector<SZonaEnPuntos> ZonasEnPuntos(const SCorpus& oCorpus, uint32_t iPuntos) {
    std::vector<SZonaEnPuntos> aZonas;
    std::vector<int32_t> aIndices(oCorpus.aTextos.size(), -1);  // of each text in aZonas
    for (const SEvaluacion& oEvaluacion : oCorpus.aEvaluaciones) {
        if (!oEvaluacion.bZona) {
            continue;
        }
        int32_t& iIndice = aIndices[oEvaluacion.iTexto];
        if (iIndice < 0) {
            iIndice = static_cast<int32_t>(aZonas.size());
            aZonas.push_back({oEvaluacion.iTexto, {}, {}});
        }
        aZonas[static_cast<size_t>(iIndice)].afX.push_back(oEvaluacion.fX);
        aZonas[static_cast<size_t>(iIndice)].afY.push_back(oEvaluacion.fY);
    }
    if (iPuntos > 0) {
        for (SZonaEnPuntos& oZona : aZonas) {
            // At least 1, since a group is created only along with its first point, so the
            // remainder below never divides by zero. With 3 own points and iPuntos 8, positions 3
            // to 7 repeat points 0, 1, 2, 0, 1; with iPuntos 2, the third point is dropped.
            const size_t iPropios = oZona.afX.size();
            oZona.afX.resize(iPuntos);
            oZona.afY.resize(iPuntos);
            for (size_t i = iPropios; i < iPuntos; ++i) {
                oZona.afX[i] = oZona.afX[i % iPropios];
                oZona.afY[i] = oZona.afY[i % iPropios];
            }
        }
    }
    return aZonas;
}
