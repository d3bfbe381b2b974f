#include "common/Azar.h"

namespace {

// The state starts at 1 until a seed is sown.
thread_local uint32_t g_iEstadoAzar = 1;

}  // namespace

void SembrarAzar(uint32_t iSemilla) {
    g_iEstadoAzar = iSemilla;
}

int32_t SacarAzar() {
    g_iEstadoAzar = g_iEstadoAzar * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
    return static_cast<int32_t>((g_iEstadoAzar >> 16) & 0x7FFFu);
}
