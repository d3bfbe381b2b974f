#pragma once

#include <cstdint>

constexpr uint32_t kiMaterialesPorOrganismo = 5;

// An organism: five materials of its own and an energy that must stay within its bounds.
// Its number is its index in the world.
class COrganismo {
  public:
    // Energy 50, alive, bounds 10 and 100; the materials are given by the world.
    void Inicializar();

    uint32_t m_iEnergia;
    uint32_t m_bVivo;  // 1 alive, 0 dead
    uint32_t m_iEnergiaMin;
    uint32_t m_iEnergiaMax;
    uint32_t m_iMateriales[kiMaterialesPorOrganismo];  // material numbers, in the order drawn
};
