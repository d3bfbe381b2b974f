#pragma once

#include <cstdint>

#include "common/Plataforma.h"
#include "expressions/ComportamientoSorteado.h"
#include "simulation/CMundo.h"

// A world as the survey sets it up and asks it, by the million: the plain world with its
// materials' texts not written, and beside it what each material's behaviour's draws
// picked, from which the survey computes each reaction (ReaccionSorteada). The same
// changes per generation as the world PoblarConSemilla sets up.
struct SMundoEncuestado {
    // A world whose seed the caller gives (CMundo::SinReloj); its records and draws hold
    // nothing defined until PoblarSinTextos, or the steps of SortearMaterialesEnCarriles,
    // set them up.
    SMundoEncuestado();

    CMundo oMundo;
    SComportamientoSorteado aSorteados[kiMaxMateriales];  // material i's draws
};

// Material id as CMaterial::Inicializar sets it up with printing discarded, but its
// behaviour is not written: its draws are taken and what they pick is kept in oSorteado.
void InicializarSinTexto(CMaterial& oMaterial, SComportamientoSorteado& oSorteado, uint32_t id,
                         uint32_t xmin, uint32_t ymin, uint32_t xmax, uint32_t ymax);

// PoblarConSemilla for the survey: the materials by InicializarSinTexto, the rest as
// PoblarConSemilla, and the same state left.
uint32_t PoblarSinTextos(SMundoEncuestado& oEncuestado, TSegundos tSemilla);

// CMundo::PoblarOrganismos of a world whose materials are all free, as their set-up leaves
// them, with the taken materials as the bits of a mask instead of each material's flag:
// the same draws, picks, flags and state left. Each pick of a taken material, which is
// drawn again, waits for a bit of a register instead of a flag that the pick before may
// just have stored.
uint32_t PoblarOrganismosConMascara(CMundo& oMundo, uint32_t iEstado);

// The field of oMundo at iNumPuntos points: afCampo[i] is, bit for bit,
// oMundo.Campo(aiX[i], aiY[i]). Each zone's text is walked once for all the points inside
// it (EvaluarEnPuntos) instead of once per point, which pays where many points are asked
// at once.
void CampoEnPuntos(CMundo& oMundo, const uint32_t* aiX, const uint32_t* aiY, uint32_t iNumPuntos,
                   float* afCampo);

// CambioPorGeneracion of every organism of oMundo, the field at all their materials'
// points computed together by CampoEnPuntos.
void CambiosPorGeneracion(CMundo& oMundo, int32_t (&aiCambios)[kiMaxOrganismos]);
// CambiosPorGeneracion of a world set up by PoblarSinTextos, each reaction computed from
// its behaviour's draws.
void CambiosPorGeneracionSinTextos(SMundoEncuestado& oEncuestado,
                                   int32_t (&aiCambios)[kiMaxOrganismos]);
