/*
 * Checks how many CPUs a process may use, from three sides: the arithmetic that turns a quota and
 * a period into whole CPUs, the search for the tightest quota among control groups, and the
 * affinity mask of the calling thread. The group tests read a made-up tree in a scratch folder, so
 * their results don't depend on the host's own groups. The mask test works on the real CPUs of the
 * thread that runs it, and skips the counts that thread doesn't have.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/Plataforma.h"

namespace {

TEST(Cpus, LaCuotaEnCpusEnterasRedondeaHaciaArriba) {
    struct SCaso {
        int64_t iCuota, iPeriodo;
        uint32_t iCpus;
    };
    // A part of a CPU counts as a whole one: 150000 per 100000 is 1.5 and gives 2. Zero means no
    // bound, for a quota or a period that isn't positive.
    const SCaso aCasos[] = {
        {100000, 100000, 1}, {150000, 100000, 2}, {50000, 100000, 1}, {400000, 100000, 4},
        {-1, 100000, 0},     {0, 100000, 0},      {100000, 0, 0},     {1, 1000000, 1},
    };
    for (const SCaso& oCaso : aCasos) {
        EXPECT_EQ(CpusDeCuota(oCaso.iCuota, oCaso.iPeriodo), oCaso.iCpus)
            << oCaso.iCuota << " per " << oCaso.iPeriodo;
    }
}

// A tree of control groups as the kernel mounts it, in a scratch folder.
class CArbolDeGrupos {
  public:
    // The folder is named by process id alone, so two trees alive at once would share it; each
    // case below keeps its tree in its own block, removed before the next begins.
    CArbolDeGrupos()
        : m_sRaiz(std::filesystem::temp_directory_path() / ("grupos-" + std::to_string(getpid()))) {
    }
    ~CArbolDeGrupos() { std::filesystem::remove_all(m_sRaiz); }
    CArbolDeGrupos(const CArbolDeGrupos&) = delete;
    CArbolDeGrupos& operator=(const CArbolDeGrupos&) = delete;

    void Escribir(const std::string& sRuta, const std::string& sTexto) const {
        const std::filesystem::path sFichero = m_sRaiz / sRuta;
        std::filesystem::create_directories(sFichero.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on file before
        // Cota reads it; writing a path again replaces its content.
        std::ofstream(sFichero) << sTexto;
    }
    uint32_t Cota() const {
        return CpusDeLosGrupos((m_sRaiz / "pertenencia").string(), (m_sRaiz / "fs").string());
    }

  private:
    std::filesystem::path m_sRaiz;
};

// The tightest quota of the process's group and of those above it: cgroup v2's cpu.max,
// v1's cfs quota; no quota, no bound.
TEST(Cpus, LaCuotaMasEstrechaDelGrupoYDeLosDeArriba) {
    {
        CArbolDeGrupos oArbol;
        oArbol.Escribir("pertenencia", "0::/trabajo/paso\n");
        oArbol.Escribir("fs/trabajo/paso/cpu.max", "max 100000\n");
        oArbol.Escribir("fs/trabajo/cpu.max", "250000 100000\n");
        oArbol.Escribir("fs/cpu.max", "800000 100000\n");
        // The group's own "max" sets no bound, and its parent's 2.5 CPUs, rounded up to 3, are
        // tighter than the root's 8.
        EXPECT_EQ(oArbol.Cota(), 3u);
        oArbol.Escribir("fs/trabajo/paso/cpu.max", "100000 100000\n");
        EXPECT_EQ(oArbol.Cota(), 1u);
    }
    {
        CArbolDeGrupos oArbol;
        oArbol.Escribir("pertenencia", "0::/\n");
        EXPECT_EQ(oArbol.Cota(), 0u);  // no file says one
        oArbol.Escribir("fs/cpu.max", "max 100000\n");
        EXPECT_EQ(oArbol.Cota(), 0u);
    }
    {
        CArbolDeGrupos oArbol;
        // The quota is looked up under /lote, the path on the line that lists the cpu controller,
        // not under memory's /otro.
        oArbol.Escribir("pertenencia", "4:memory:/otro\n3:cpu,cpuacct:/lote\n0::/\n");
        oArbol.Escribir("fs/cpu/lote/cpu.cfs_quota_us", "400000\n");
        oArbol.Escribir("fs/cpu/lote/cpu.cfs_period_us", "100000\n");
        EXPECT_EQ(oArbol.Cota(), 4u);
        oArbol.Escribir("fs/cpu/lote/cpu.cfs_quota_us", "-1\n");
        EXPECT_EQ(oArbol.Cota(), 0u);
    }
}

// A thread held to some of the CPUs may use that many at most, whatever the host has.
TEST(Cpus, LasDeLaMascaraDelHiloNoLasDeLaMaquina) {
    cpu_set_t oTodas;
    ASSERT_EQ(sched_getaffinity(0, sizeof oTodas, &oTodas), 0);
    const auto iTodas = static_cast<uint32_t>(CPU_COUNT(&oTodas));
    EXPECT_GE(CpusUsables(), 1u);
    EXPECT_LE(CpusUsables(), iTodas);
    for (uint32_t iQueridas : {1u, 2u}) {
        if (iQueridas > iTodas) {
            continue;
        }
        uint32_t iVistas = 0;
        // Pid 0 in sched_setaffinity means the calling thread, so narrowing the mask in a thread
        // of its own leaves the test's thread as it was.
        std::thread oHilo([&] {
            cpu_set_t oAlgunas;
            CPU_ZERO(&oAlgunas);
            uint32_t iPuestas = 0;
            // The loop has no limit on iCpu; it ends because the check above ensures oTodas holds
            // at least iQueridas CPUs.
            for (size_t iCpu = 0; iPuestas < iQueridas; ++iCpu) {
                if (CPU_ISSET(iCpu, &oTodas)) {
                    CPU_SET(iCpu, &oAlgunas);
                    ++iPuestas;
                }
            }
            if (sched_setaffinity(0, sizeof oAlgunas, &oAlgunas) == 0) {
                iVistas = CpusUsables();
            }
        });
        oHilo.join();
        // If the mask could not be set, iVistas is still 0 and this fails.
        EXPECT_GE(iVistas, 1u);
        EXPECT_LE(iVistas, iQueridas);
        if (iQueridas == 1) {
            EXPECT_EQ(iVistas, 1u);
        }
    }
}

}  // namespace
