#include "common/Plataforma.h"

#include <sched.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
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

// The path of the process's control group, in its membership file sPertenencia (as
// /proc/self/cgroup), in the hierarchy of sControlador: "" for the unified one of cgroup
// v2, "cpu" for v1's CPU controller (alone or mounted with others). Empty when it has none.
std::string GrupoDelProceso(const std::string& sPertenencia, const std::string& sControlador) {
    std::ifstream oFichero(sPertenencia);
    std::string sLinea;
    while (std::getline(oFichero, sLinea)) {
        const size_t iPrimero = sLinea.find(':');
        const size_t iSegundo = sLinea.find(':', iPrimero + 1);
        if (iPrimero == std::string::npos || iSegundo == std::string::npos) {
            continue;
        }
        const std::string sLista = "," + sLinea.substr(iPrimero + 1, iSegundo - iPrimero - 1) + ",";
        const bool bUnificado = sControlador.empty() && sLista == ",,";
        if (bUnificado ||
            (!sControlador.empty() && sLista.find("," + sControlador + ",") != std::string::npos)) {
            return sLinea.substr(iSegundo + 1);
        }
    }
    return "";
}

// A whole number at the start of file sRuta; -1 when it cannot be read.
int64_t LeerEntero(const std::string& sRuta) {
    std::ifstream oFichero(sRuta);
    long long iValor = -1;
    return oFichero >> iValor ? iValor : -1;
}

// The CPUs that cgroup v2's cpu.max at sRuta allows ("max PERIOD" is no quota); 0 for none.
uint32_t CpusDeCpuMax(const std::string& sRuta) {
    std::ifstream oFichero(sRuta);
    std::string sCuota;
    long long iPeriodo = 0;
    if (!(oFichero >> sCuota >> iPeriodo) || sCuota == "max") {
        return 0;
    }
    return CpusDeCuota(std::strtoll(sCuota.c_str(), nullptr, 10), iPeriodo);
}

// The smaller of two CPU counts where 0 is no bound.
uint32_t MenorCota(uint32_t iA, uint32_t iB) {
    return iA == 0 ? iB : (iB == 0 ? iA : std::min(iA, iB));
}

}  // namespace

uint32_t CpusDeCuota(int64_t iCuota, int64_t iPeriodo) {
    if (iCuota <= 0 || iPeriodo <= 0) {
        return 0;
    }
    const int64_t iCpus = (iCuota + iPeriodo - 1) / iPeriodo;
    return static_cast<uint32_t>(std::min<int64_t>(iCpus, UINT32_MAX));
}

uint32_t CpusDeLosGrupos(const std::string& sPertenencia, const std::string& sRaiz) {
    uint32_t iCota = 0;
    for (std::string sGrupo = GrupoDelProceso(sPertenencia, "");
         !sGrupo.empty() && sGrupo[0] == '/'; sGrupo.resize(sGrupo.rfind('/'))) {
        iCota = MenorCota(iCota, CpusDeCpuMax(sRaiz + sGrupo + "/cpu.max"));
    }
    iCota = MenorCota(iCota, CpusDeCpuMax(sRaiz + "/cpu.max"));
    const std::string sV1 = sRaiz + "/cpu" + GrupoDelProceso(sPertenencia, "cpu");
    for (const std::string& sCarpeta : {sV1, sRaiz + "/cpu"}) {
        iCota = MenorCota(iCota, CpusDeCuota(LeerEntero(sCarpeta + "/cpu.cfs_quota_us"),
                                             LeerEntero(sCarpeta + "/cpu.cfs_period_us")));
    }
    return iCota;
}

namespace {

// The CPUs of the process's affinity mask; 0 where it cannot be read, or where the system
// keeps none (a browser's WebAssembly has no affinity).
uint32_t CpusDeAfinidad() {
#if defined(__linux__)
    cpu_set_t oMascara;
    CPU_ZERO(&oMascara);
    if (sched_getaffinity(0, sizeof oMascara, &oMascara) == 0) {
        return static_cast<uint32_t>(CPU_COUNT(&oMascara));
    }
#endif
    return 0;
}

}  // namespace

uint32_t CpusUsables() {
    uint32_t iCpus = CpusDeAfinidad();
    if (iCpus == 0) {
        iCpus = std::thread::hardware_concurrency();  // more CPUs than a mask holds here
    }
    return std::max(1u, MenorCota(iCpus, CpusDeLosGrupos("/proc/self/cgroup", "/sys/fs/cgroup")));
}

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
    // Discarding comes before any formatting, so it costs no conversion and reports 0 characters.
    if (DescarteDeSalida()) {
        return 0;
    }
    va_list lArgs;
    va_start(lArgs, sFormato);
    int iEscritos = 0;
    if (g_oPlataforma.pfSalida == nullptr) {
        iEscritos = std::vprintf(sFormato, lArgs);
    } else {
        // The first vsnprintf uses up lArgs, so a second formatting pass needs its own copy, taken
        // beforehand.
        va_list lCopia;
        va_copy(lCopia, lArgs);
        char sCorta[kiLineaCorta];
        iEscritos = std::vsnprintf(sCorta, sizeof sCorta, sFormato, lArgs);
        if (iEscritos >= 0) {
            const auto iLongitud = static_cast<size_t>(iEscritos);
            // The length excludes the terminator: 255 characters fit in the short buffer, 256 need
            // the heap. A negative result, a formatting error, reaches no sink and is returned as
            // it is.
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
    // Capturing inside a discarded scope must still receive text, so the flag is lowered here and
    // restored at the end.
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
    // Restores the earlier value rather than false, so an inner discard leaves an outer one in
    // force.
    DescarteDeSalida() = m_bDescartabaAntes;
}
