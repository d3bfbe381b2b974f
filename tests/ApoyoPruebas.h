#pragma once

#include <string>

#include "common/Plataforma.h"
#include "semilla/Corrida.h"
#include "simulation/CMundo.h"

// A world constructed and set up through the real clock path, with a clock whose next
// second is tSemilla; what set-up printed goes to *pInforme when it is given (without it,
// nothing is printed or formatted).
inline CMundo MundoDeSemilla(TSegundos tSemilla, std::string* pInforme = nullptr) {
    if (pInforme == nullptr) {
        return MundoEnSilencio(tSemilla);
    }
    CRelojDeSemilla oReloj(tSemilla);
    CMundo oMundo;
    CSalidaCapturada oSalida;
    oMundo.Poblar();
    *pInforme = oSalida.m_sTexto;
    return oMundo;
}
