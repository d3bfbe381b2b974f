#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The thin layer between the simulation and its host: the wall clock in whole seconds and
// formatted printing. The program uses the real clock and standard output; tests and tools
// on the same library replace either for the current thread, so that a world can be built
// from a chosen second and its report captured, without changing what the program does.

// A clock reading: whole seconds since 1970-01-01 (UTC), 32 bits.
using TSegundos = uint32_t;

// A source of clock readings.
using FuncionReloj = TSegundos (*)(void* pContexto);

// A clock: the function that reads it and what it is called with; no function is the
// system clock.
struct SReloj {
    FuncionReloj pfLeer = nullptr;
    void* pContexto = nullptr;
};

// A destination for printed text: receives iLongitud bytes at sTexto (not NUL-terminated).
using FuncionSalida = void (*)(void* pContexto, const char* sTexto, size_t iLongitud);

// The CPUs the calling thread may run on: those of its affinity mask, fewer when the
// control group's CPU quota (cgroup v2's cpu.max, or v1's cfs quota) allows less time than
// that, and at least 1. A batch scheduler or a container gives a process part of its host;
// a thread per CPU of the host would only share that part.
uint32_t CpusUsables();

// The whole CPUs that a quota of iCuota microseconds per iPeriodo allows, rounded up (1.5
// CPUs' time keeps two busy part of the time); 0 when there is no quota (iCuota or
// iPeriodo not positive).
uint32_t CpusDeCuota(int64_t iCuota, int64_t iPeriodo);

// The smallest CPU quota, in whole CPUs, of the control group that membership file
// sPertenencia (as /proc/self/cgroup) names and of every group above it, in the
// hierarchies mounted at sRaiz (as /sys/fs/cgroup): cgroup v2's cpu.max, or v1's cfs quota
// at the group or at the root of the CPU controller's mount. 0 when none sets one.
uint32_t CpusDeLosGrupos(const std::string& sPertenencia, const std::string& sRaiz);

// Reads the current thread's clock (the system clock unless replaced).
TSegundos LeerReloj();

// Makes oReloj the current thread's clock and gives the one it replaces, for the caller
// to put back: a world can then be built from a chosen second without waiting for it.
SReloj CambiarReloj(SReloj oReloj);

// Formats like printf and writes the text to the current thread's output (standard output
// unless replaced). Returns the number of characters written, as printf does; a failed
// format or write returns a negative value, and discarded output counts as 0 written.
int Imprimir(const char* sFormato, ...) __attribute__((format(printf, 1, 2)));

// The current thread's flag that its printing is discarded, which CSalidaDescartada sets.
// Inline, with a constant initial value, so that reading it needs no call: every record's
// set-up asks it.
inline bool& DescarteDeSalida() {
    static thread_local bool bDescartar = false;
    return bDescartar;
}

// Whether the current thread's printing is discarded: a report nobody reads need not be
// formatted at all.
inline bool SalidaDescartada() {
    return DescarteDeSalida();
}

// The seams below replace the current thread's output for the lifetime of the object and
// put back what was there before it, so that they nest: the innermost one holds.

// The current thread's printing is appended to m_sTexto.
class CSalidaCapturada {
  public:
    CSalidaCapturada();
    ~CSalidaCapturada();
    CSalidaCapturada(const CSalidaCapturada&) = delete;
    CSalidaCapturada& operator=(const CSalidaCapturada&) = delete;

    std::string m_sTexto;

  private:
    FuncionSalida m_pfAnterior;
    void* m_pContextoAnterior;
    bool m_bDescartabaAntes;
};

// The current thread's printing is a no-op that formats nothing: for runs whose report
// nobody reads.
class CSalidaDescartada {
  public:
    CSalidaDescartada();
    ~CSalidaDescartada();
    CSalidaDescartada(const CSalidaDescartada&) = delete;
    CSalidaDescartada& operator=(const CSalidaDescartada&) = delete;

  private:
    bool m_bDescartabaAntes;
};
