#pragma once

#include <cstdint>

#include "simulation/NumerosDelMundo.h"

// The generation of death of an organism that never leaves its bounds.
constexpr uint32_t kiNuncaMuere = UINT32_MAX;

// An organism: five materials of its own and an energy that must stay within its bounds.
// Its number is its index in the world.
class COrganismo {
  public:
    // kiEnergiaInicial, alive, bounds kiEnergiaMinima and kiEnergiaMaxima; the materials
    // are given by the world.
    void Inicializar();

    // Whether an energy lies within the bounds, both included. Only the energy after all
    // five materials of a generation is held against them.
    bool SobreviveCon(uint32_t iEnergia) const {
        return iEnergia >= m_iEnergiaMin && iEnergia <= m_iEnergiaMax;
    }

    // The generation in which the organism, starting from its energy and moving by
    // iCambio in every generation (32-bit wrap-around included), first ends one outside
    // its bounds; kiNuncaMuere when iCambio is 0 and the energy lies within them. Exact
    // while no energy within the bounds lies within |iCambio| of the ends of the 32-bit
    // range, as with the bounds kiEnergiaMinima and kiEnergiaMaxima of every organism.
    uint32_t GeneracionDeMuerte(int32_t iCambio) const;

    uint32_t m_iEnergia;
    uint32_t m_bVivo;  // 1 alive, 0 dead
    uint32_t m_iEnergiaMin;
    uint32_t m_iEnergiaMax;
    uint32_t m_iMateriales[kiMaterialesPorOrganismo];  // material numbers, in the order drawn
};
