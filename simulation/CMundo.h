#pragma once

#include <cstdint>

#include "common/Plataforma.h"
#include "simulation/CAmbiente.h"
#include "simulation/CMaterial.h"
#include "simulation/COrganismo.h"

constexpr uint32_t kiMaxAmbientes = 10;
constexpr uint32_t kiMaxMateriales = 100;
constexpr uint32_t kiMaxOrganismos = 10;
constexpr uint32_t kiLadoCampo = 200;  // the field's points run from 0 to 199 in x and y

static_assert(kiMaterialesPorOrganismo * kiMaxOrganismos <= kiMaxMateriales,
              "every organism needs materials of its own");

// The world: its zones, materials and organisms, the field's bounds and the clock second
// that seeds its random source.
class CMundo {
  public:
    // Reads the clock and sets the counts and bounds; the records are set up by Poblar.
    CMundo();

    // Seeds the random source with the clock's next second, then sets up the zones, the
    // materials and the organisms in that order, printing the start-up report (nothing is
    // formatted when the thread's printing is discarded).
    void Poblar();

    // Prints the survivors and runs a generation until nobody is alive, then prints a last
    // newline and returns what that print returned: 1 (0 when printing is discarded).
    int32_t Ejecutar();

    // Every living organism gains or loses one unit per material, by the material's
    // reaction to the field at its point, and dies if its energy ends outside its bounds.
    void Generacion();

    // The field at (x, y): the single-precision sum of every zone's value, in zone order.
    float Campo(uint32_t x, uint32_t y) {
        return CampoCon(x, y, [this, x, y](uint32_t k) { return m_aAmbientes[k].Valor(x, y); });
    }

    // The field at (x, y) with pfDentro(k) the value of zone k's expression there, asked
    // only of the zones that contain the point; +0.0 for each of the others.
    template <class FDentro>
    float CampoCon(uint32_t x, uint32_t y, FDentro&& pfDentro) const {
        float fSuma = +0.0f;
        for (uint32_t k = 0; k < m_iNumAmbientes; ++k) {
            const float fValor = m_aAmbientes[k].Contiene(x, y) == 1 ? pfDentro(k) : +0.0f;
            fSuma = fValor + fSuma;
        }
        return fSuma;
    }

    // The energy an organism gains or loses in each generation it lives: the sum of its
    // five materials' reactions to the field at their points, which never change after
    // set-up. Five odd terms: never 0.
    int32_t CambioPorGeneracion(const COrganismo& oOrganismo) {
        return CambioCon(oOrganismo, [this](uint32_t x, uint32_t y) { return Campo(x, y); });
    }

    // CambioPorGeneracion with pfCampo(x, y) the field at (x, y).
    template <class FCampo>
    int32_t CambioCon(const COrganismo& oOrganismo, FCampo&& pfCampo) {
        int32_t iCambio = 0;
        for (uint32_t iNumero : oOrganismo.m_iMateriales) {
            CMaterial& oMaterial = m_aMateriales[iNumero];
            iCambio += oMaterial.Reaccion(pfCampo(oMaterial.m_iPosX, oMaterial.m_iPosY));
        }
        return iCambio;
    }

    uint32_t m_iNumAmbientes;
    CAmbiente m_aAmbientes[kiMaxAmbientes];
    uint32_t m_iNumMateriales;
    CMaterial m_aMateriales[kiMaxMateriales];
    uint32_t m_iNumOrganismos;
    COrganismo m_aOrganismos[kiMaxOrganismos];
    uint32_t m_iXmin;
    uint32_t m_iYmin;
    uint32_t m_iXmax;
    uint32_t m_iYmax;
    TSegundos m_tSemilla;

  private:
    // Waits, busily, for the first clock reading that differs from m_tSemilla and seeds
    // the random source with it.
    void Sembrar();
    void AsignarMateriales(COrganismo& oOrganismo);
    bool ImprimirSobrevivientes() const;
    void VivirGeneracion(COrganismo& oOrganismo);
};
