#pragma once

#include <cstdint>

#include "common/Plataforma.h"
#include "simulation/CAmbiente.h"
#include "simulation/CMaterial.h"
#include "simulation/COrganismo.h"
#include "simulation/Coordenadas.h"
#include "simulation/NumerosDelMundo.h"

// The world: its zones, materials and organisms, the field's bounds and the clock second
// that seeds its random source. What the survey adds to it is simulation/MundoEncuestado.h's.
class CMundo {
  public:
    // Reads the clock and sets the counts and bounds; the records are set up by Poblar.
    CMundo();
    // A world whose seed the caller gives: the counts and bounds as CMundo() sets them,
    // without reading the clock; its records are set up by PoblarConSemilla or the steps
    // below, which take the seed.
    static CMundo SinReloj();

    // Waits for the clock's next second (Sembrar), then sets the world up from it by
    // PoblarConSemilla: mundo's start.
    void Poblar();
    // Sows tSemilla in the random source, then sets up the zones, the materials and the
    // organisms in that order, printing the start-up report (nothing is formatted when
    // the thread's printing is discarded). The same world and report as Poblar gives
    // when the clock's next second is tSemilla. Returns the random state the set-up
    // leaves.
    uint32_t PoblarConSemilla(TSegundos tSemilla);
    // The three steps of PoblarConSemilla, in its order. Each takes the random state it
    // starts from and returns the one it leaves, the state the next step starts from: the
    // zones from the seed, the materials from the state the zones leave, the organisms
    // from the state the materials leave.
    uint32_t PoblarZonas(TSegundos tSemilla);
    uint32_t PoblarMateriales(uint32_t iEstado);
    uint32_t PoblarOrganismos(uint32_t iEstado);

    // Prints the survivors and runs a generation until nobody is alive, then prints a last
    // newline and returns what that print returned: 1 (0 when printing is discarded).
    int32_t Ejecutar();
    // What Ejecutar prints: each survivors line, its start and then each living
    // organism's number by ksSobreviviente; after the last, ksFinal.
    static constexpr char ksSobreviven[] = "\nSobreviven: ";
    static constexpr char ksSobreviviente[] = "%d,";
    static constexpr char ksFinal[] = "\n";

    // Every living organism gains or loses one unit per material, by the material's
    // reaction to the field at its point, and dies if its energy ends outside its bounds.
    void Generacion();

    // The field at (x, y): the single-precision sum of every zone's value, in zone order.
    float Campo(uint32_t x, uint32_t y);

    // The energy an organism gains or loses in each generation it lives: the sum of its
    // five materials' reactions to the field at their points, which never change after
    // set-up. Five odd terms: never 0.
    int32_t CambioPorGeneracion(const COrganismo& oOrganismo);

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
    // The world as constructed after a clock reading of tLectura.
    explicit CMundo(TSegundos tLectura);
    // Waits, busily, for the first clock reading that differs from m_tSemilla and keeps
    // it in m_tSemilla: the seed that Poblar then sows.
    void Sembrar();
    void AsignarMateriales(COrganismo& oOrganismo);
    bool ImprimirSobrevivientes() const;
    void VivirGeneracion(COrganismo& oOrganismo);
};
