#include "common/Plataforma.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// What the current thread reads the time from and prints to.
struct SPlataforma {
    SReloj oReloj;                     // no function: the system clock
    FuncionSalida pfSalida = nullptr;  // null: standard output
    void* pContextoSalida = nullptr;
};

thread_local SPlataforma g_oPlataforma;

// Lines of the report are short; longer texts take a heap buffer.
constexpr size_t kiLineaCorta = 256;

void AgregarATexto(void* pContexto, const char* sTexto, size_t iLongitud) {
    static_cast<std::string*>(pContexto)->append(sTexto, iLongitud);
}

}  // namespace

TSegundos LeerReloj() {
    if (g_oPlataforma.oReloj.pfLeer != nullptr) {
        return g_oPlataforma.oReloj.pfLeer(g_oPlataforma.oReloj.pContexto);
    }
    return static_cast<TSegundos>(std::time(nullptr));  // the low 32 bits of the count
}

SReloj CambiarReloj(SReloj oReloj) {
    const SReloj oAnterior = g_oPlataforma.oReloj;
    g_oPlataforma.oReloj = oReloj;
    return oAnterior;
}

int Imprimir(const char* sFormato, ...) {
    if (DescarteDeSalida()) {
        return 0;
    }
    va_list lArgs;
    va_start(lArgs, sFormato);
    int iEscritos = 0;
    if (g_oPlataforma.pfSalida == nullptr) {
        iEscritos = std::vprintf(sFormato, lArgs);
    } else {
        va_list lCopia;
        va_copy(lCopia, lArgs);
        char sCorta[kiLineaCorta];
        iEscritos = std::vsnprintf(sCorta, sizeof sCorta, sFormato, lArgs);
        if (iEscritos >= 0) {
            const auto iLongitud = static_cast<size_t>(iEscritos);
            if (iLongitud < sizeof sCorta) {
                g_oPlataforma.pfSalida(g_oPlataforma.pContextoSalida, sCorta, iLongitud);
            } else {
                std::vector<char> sLarga(iLongitud + 1);
                std::vsnprintf(sLarga.data(), sLarga.size(), sFormato, lCopia);
                g_oPlataforma.pfSalida(g_oPlataforma.pContextoSalida, sLarga.data(), iLongitud);
            }
        }
        va_end(lCopia);
    }
    va_end(lArgs);
    return iEscritos;
}

CSalidaCapturada::CSalidaCapturada()
    : m_pfAnterior(g_oPlataforma.pfSalida),
      m_pContextoAnterior(g_oPlataforma.pContextoSalida),
      m_bDescartabaAntes(DescarteDeSalida()) {
    g_oPlataforma.pfSalida = AgregarATexto;
    g_oPlataforma.pContextoSalida = &m_sTexto;
    DescarteDeSalida() = false;
}

CSalidaCapturada::~CSalidaCapturada() {
    g_oPlataforma.pfSalida = m_pfAnterior;
    g_oPlataforma.pContextoSalida = m_pContextoAnterior;
    DescarteDeSalida() = m_bDescartabaAntes;
}

CSalidaDescartada::CSalidaDescartada() : m_bDescartabaAntes(DescarteDeSalida()) {
    DescarteDeSalida() = true;
}

CSalidaDescartada::~CSalidaDescartada() {
    DescarteDeSalida() = m_bDescartabaAntes;
}
