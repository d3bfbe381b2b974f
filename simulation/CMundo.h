#pragma once

#include <cstdint>

#include "common/Plataforma.h"
#include "simulation/CAmbiente.h"
#include "simulation/CMaterial.h"
#include "simulation/COrganismo.h"
#include "simulation/Coordenadas.h"
#include "simulation/NumerosDelMundo.h"

// Which of the first iNumZonas zones contain (x, y): bit k is 1 when zone k's Contiene
// gives 1. Every zone is tested, without a jump on any; the two forms give the same mask,
// and the field uses the SSE2 one wherever the compiler targets SSE2.
uint32_t ZonasConPuntoLlano(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                            uint32_t x, uint32_t y);
#ifdef __SSE2__
uint32_t ZonasConPuntoSSE2(const CAmbiente (&aZonas)[kiMaxAmbientes], uint32_t iNumZonas,
                           uint32_t x, uint32_t y);
#endif

// The world: its zones, materials and organisms, the field's bounds and the clock second
// that seeds its random source.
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
    // PoblarConSemilla for a world whose behaviours are only asked for their reactions:
    // the materials set up by InicializarSinTexto, their texts not written; the rest as
    // PoblarConSemilla, and the same state left. For CambiosPorGeneracionSinTextos alone.
    uint32_t PoblarSinTextos(TSegundos tSemilla);
    // The zones' and the organisms' steps of PoblarSinTextos, for worlds whose materials
    // SortearMaterialesEnCarriles sets up together (simulation/MaterialesEnCarriles.h),
    // as InicializarSinTexto would in order. Each takes the random state it starts from
    // and returns the one it leaves, the state the next step starts from: the zones from
    // the seed, the organisms from the state the materials leave.
    uint32_t PoblarZonas(TSegundos tSemilla);
    uint32_t PoblarOrganismos(uint32_t iEstado);

    // Prints the survivors and runs a generation until nobody is alive, then prints a last
    // newline and returns what that print returned: 1 (0 when printing is discarded).
    int32_t Ejecutar();

    // Every living organism gains or loses one unit per material, by the material's
    // reaction to the field at its point, and dies if its energy ends outside its bounds.
    void Generacion();

    // The field at (x, y): the single-precision sum of every zone's value, in zone order.
    float Campo(uint32_t x, uint32_t y);

    // The field at iNumPuntos points: afCampo[i] is, bit for bit, Campo(aiX[i], aiY[i]).
    // Each zone's text is walked once for all the points inside it (EvaluarEnPuntos)
    // instead of once per point, which pays where many points are asked at once.
    void CampoEnPuntos(const uint32_t* aiX, const uint32_t* aiY, uint32_t iNumPuntos,
                       float* afCampo);

    // The energy an organism gains or loses in each generation it lives: the sum of its
    // five materials' reactions to the field at their points, which never change after
    // set-up. Five odd terms: never 0.
    int32_t CambioPorGeneracion(const COrganismo& oOrganismo);

    // CambioPorGeneracion of every organism, the field at all their materials' points
    // computed together by CampoEnPuntos.
    void CambiosPorGeneracion(int32_t (&aiCambios)[kiMaxOrganismos]);
    // CambiosPorGeneracion of a world set up by PoblarSinTextos, each reaction computed
    // from its behaviour's draws: the same changes as the world Poblar sets up.
    void CambiosPorGeneracionSinTextos(int32_t (&aiCambios)[kiMaxOrganismos]);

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
    // The materials' step, with their texts written or not.
    template <bool kbTextos>
    uint32_t PoblarMaterialesCon(uint32_t iEstado);
    // CambiosPorGeneracion, each material's reaction to its stimulus by fReaccion.
    template <class FReaccion>
    void CambiosCon(int32_t (&aiCambios)[kiMaxOrganismos], FReaccion fReaccion);
    void AsignarMateriales(COrganismo& oOrganismo);
    bool ImprimirSobrevivientes() const;
    void VivirGeneracion(COrganismo& oOrganismo);
    // CampoEnPuntos for at most one world's material points.
    void CampoEnTanda(const uint32_t* aiX, const uint32_t* aiY, uint32_t iNumPuntos,
                      float* afCampo);
    // The change of an organism whose materials meet the field afEstimulos[j] at their
    // points, material j in the organism's order, each reaction by fReaccion.
    template <class FReaccion>
    int32_t SumaDeReacciones(const COrganismo& oOrganismo,
                             const float (&afEstimulos)[kiMaterialesPorOrganismo],
                             FReaccion fReaccion);
};
