#include <cerrno>
#include <cstdio>
#include <cstring>

#include "simulation/CMundo.h"

namespace {

// A report that did not reach its destination in full is a failure, not a run.
constexpr int kiEstadoSinInforme = 2;

// Whether standard output took every byte; says so on standard error when it did not.
bool InformeEscrito() {
    errno = 0;
    const bool bVaciado = std::fflush(stdout) == 0;
    const int iError = errno;
    if (bVaciado && std::ferror(stdout) == 0) {
        return true;
    }
    if (!bVaciado && iError != 0) {
        std::fprintf(stderr, "mundo: cannot write the report: %s\n", std::strerror(iError));
    } else {
        std::fprintf(stderr, "mundo: cannot write the report: a write failed\n");
    }
    return false;
}

}  // namespace

// One run: a world built from the clock's next second, its start-up report and its
// generations until every organism has died. The exit status is what the last print
// returned (1), or 2 when the report could not be written.
int main() {
    CMundo oMundo;
    oMundo.Poblar();
    const int iEstado = oMundo.Ejecutar();
    return InformeEscrito() ? iEstado : kiEstadoSinInforme;
}
