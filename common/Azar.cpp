#include "common/Azar.h"

namespace {

// The state starts at 1 until a seed is sown.
thread_local uint32_t g_iEstadoAzar = 1;

}  // namespace

void SembrarAzar(uint32_t iSemilla) {
    g_iEstadoAzar = iSemilla;
}

uint32_t LeerEstadoAzar() {
    return g_iEstadoAzar;
}

int32_t SacarAzar() {
    g_iEstadoAzar = SiguienteEstadoAzar(g_iEstadoAzar);
    return ValorDeEstadoAzar(g_iEstadoAzar);
}
