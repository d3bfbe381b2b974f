#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// A block of consecutive seeds, both ends included. Ends are 64-bit so that a range can
// end at the last 32-bit seed without wrapping.
struct SBloque {
    uint64_t iDesde;
    uint64_t iHasta;
};

constexpr uint64_t kiSemillasPorBloque = 1024;
// The most threads a walk starts, and the most --hilos accepts: more would only wait for
// blocks.
constexpr uint32_t kiMaxHilos = 1024;
// Blocks computed ahead of the one being delivered, per thread: room for a thread that
// finishes early to take another block while a slower one holds up delivery.
constexpr uint32_t kiBloquesEnVueloPorHilo = 2;

// Hands oResultado to pfEntregar; whether the walk goes on: pfEntregar's answer, or true
// when it gives none.
template <class FEntregar, class TResultado>
bool EntregarResultado(FEntregar& pfEntregar, TResultado&& oResultado) {
    if constexpr (std::is_void_v<decltype(pfEntregar(std::forward<TResultado>(oResultado)))>) {
        pfEntregar(std::forward<TResultado>(oResultado));
        return true;
    } else {
        return pfEntregar(std::forward<TResultado>(oResultado));
    }
}

// For tests: while one is alive, a walk that has started iArrancables threads besides the
// calling one fails to start the next, as when the system has no room for another thread.
// Read by the thread that starts a walk; guards nest, each restoring the limit it found.
class CLimiteDeArranques {
  public:
    explicit CLimiteDeArranques(uint32_t iArrancables) : m_iAnterior(Limite()) {
        Limite() = iArrancables;
    }
    ~CLimiteDeArranques() { Limite() = m_iAnterior; }
    CLimiteDeArranques(const CLimiteDeArranques&) = delete;
    CLimiteDeArranques& operator=(const CLimiteDeArranques&) = delete;

    static uint32_t& Limite() {
        static uint32_t iLimite = UINT32_MAX;
        return iLimite;
    }

  private:
    uint32_t m_iAnterior;
};

// A walk could not start every thread it was given: it stopped, and the threads it had
// started finished the block each held and were joined before this was thrown.
class CHilosSinArrancar : public std::system_error {
  public:
    CHilosSinArrancar(const std::system_error& oCausa, uint32_t iArrancados, uint32_t iPedidos)
        : std::system_error(oCausa), m_iArrancados(iArrancados), m_iPedidos(iPedidos) {}
    uint32_t Arrancados() const { return m_iArrancados; }  // the calling thread among them
    uint32_t Pedidos() const { return m_iPedidos; }

  private:
    uint32_t m_iArrancados, m_iPedidos;
};

// The state of one walk of RepartirBloques, shared by its threads under one lock.
template <class TResultado, class FBloque, class FTrabajar, class FEntregar>
class CReparto {
  public:
    CReparto(uint64_t iNumBloques, uint32_t iNumHilos, FBloque& pfBloque, FTrabajar& pfTrabajar,
             FEntregar& pfEntregar)
        : m_iNumBloques(iNumBloques),
          m_iNumHilos(iNumHilos),
          m_iVentana(uint64_t{iNumHilos} * kiBloquesEnVueloPorHilo),
          m_pfBloque(pfBloque),
          m_pfTrabajar(pfTrabajar),
          m_pfEntregar(pfEntregar),
          m_aVentana(static_cast<size_t>(m_iVentana)) {}

    // Starts the threads, works with them, joins them; true when every result was delivered.
    bool Repartir() {
        std::vector<std::thread> aHilos;
        aHilos.reserve(m_iNumHilos - 1);
        try {
            for (uint32_t h = 1; h < m_iNumHilos; ++h) {
                Arrancar(aHilos);
            }
        } catch (...) {  // no room for a thread, or for what it is handed
            Parar(nullptr);
            Juntar(aHilos);
            try {
                throw;
            } catch (const std::system_error& oFallo) {
                throw CHilosSinArrancar(oFallo, static_cast<uint32_t>(aHilos.size()) + 1,
                                        m_iNumHilos);
            }
        }
        Trabajar();  // the calling thread works too
        Juntar(aHilos);
        if (m_pFallo) {
            std::rethrow_exception(m_pFallo);
        }
        return m_iEntregados == m_iNumBloques;
    }

  private:
    void Arrancar(std::vector<std::thread>& aHilos) {
        if (aHilos.size() >= CLimiteDeArranques::Limite()) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread start refused");
        }
        aHilos.emplace_back([this] { Trabajar(); });
    }

    static void Juntar(std::vector<std::thread>& aHilos) {
        for (std::thread& oHilo : aHilos) {
            oHilo.join();
        }
    }

    // Stops the walk: no block is delivered or started after it. The first failure of any
    // thread is kept, to be thrown in the calling thread once all have finished.
    void Parar(const std::exception_ptr& pFallo) {
        const std::lock_guard<std::mutex> oLlave(m_oCerrojo);
        if (pFallo && !m_pFallo) {
            m_pFallo = pFallo;
        }
        m_bParar = true;
        m_oHayLugar.notify_all();
    }

    // One thread's part: blocks until none is left or the walk stops. A failure in the work
    // or the delivery stops the walk instead of ending the program from this thread.
    void Trabajar() {
        try {
            TrabajarBloques();
        } catch (...) {
            Parar(std::current_exception());
        }
    }

    void TrabajarBloques() {
        std::unique_lock<std::mutex> oLlave(m_oCerrojo);
        for (;;) {
            m_oHayLugar.wait(oLlave, [&] {
                return m_bParar || m_iSiguiente >= m_iNumBloques ||
                       m_iSiguiente < m_iEntregados + m_iVentana;
            });
            if (m_bParar || m_iSiguiente >= m_iNumBloques) {
                return;
            }
            const uint64_t i = m_iSiguiente++;
            oLlave.unlock();
            TResultado oResultado = m_pfTrabajar(m_pfBloque(i));
            oLlave.lock();
            Casilla(i).emplace(std::move(oResultado));
            EntregarListos(oLlave);
        }
    }

    // The window's place for block i; the window is small, so the index fits a size_t of
    // any width.
    std::optional<TResultado>& Casilla(uint64_t i) {
        return m_aVentana[static_cast<size_t>(i % m_iVentana)];
    }

    // Delivers, in order, every result ready at the head of the window; called with the
    // lock held, by a thread that has just filed a result.
    void EntregarListos(std::unique_lock<std::mutex>& oLlave) {
        while (!m_bEntregando && !m_bParar && m_iEntregados < m_iNumBloques &&
               Casilla(m_iEntregados).has_value()) {
            std::optional<TResultado>& oCasilla = Casilla(m_iEntregados);
            TResultado oResultado = std::move(*oCasilla);
            oCasilla.reset();
            m_bEntregando = true;
            oLlave.unlock();
            const bool bSeguir = EntregarResultado(m_pfEntregar, std::move(oResultado));
            oLlave.lock();
            m_bEntregando = false;
            ++m_iEntregados;
            m_bParar = m_bParar || !bSeguir;
            m_oHayLugar.notify_all();
        }
    }

    const uint64_t m_iNumBloques;
    const uint32_t m_iNumHilos;
    const uint64_t m_iVentana;
    FBloque& m_pfBloque;
    FTrabajar& m_pfTrabajar;
    FEntregar& m_pfEntregar;

    std::mutex m_oCerrojo;
    std::condition_variable m_oHayLugar;  // the window has moved on, or the walk stops
    std::vector<std::optional<TResultado>> m_aVentana;
    uint64_t m_iSiguiente = 0;   // next block to take
    uint64_t m_iEntregados = 0;  // blocks delivered so far
    bool m_bEntregando = false;  // a thread is delivering
    bool m_bParar = false;
    std::exception_ptr m_pFallo;  // the first failure of a thread, if any
};

// Computes pfTrabajar(pfBloque(i)) for the blocks i = 0 to iNumBloques - 1 on up to iHilos
// threads (the calling thread among them) that live for the whole walk, each taking the
// next block as soon as it has finished one, and hands the results to pfEntregar in block
// order, whatever the number of threads: one result at a time, by whichever thread finds
// the next one ready, so that no thread waits for another to be scheduled just to deliver.
// At most kiBloquesEnVueloPorHilo blocks per thread are computed or held at once, so memory
// does not grow with the number of blocks. pfEntregar may return false to stop the walk:
// nothing is delivered and no block is started after that, and the function returns false
// once every thread has finished the block it holds; it returns true when every result
// was delivered. A thread that cannot be started stops the walk the same way, and
// CHilosSinArrancar is thrown; an exception from pfBloque, pfTrabajar or pfEntregar on any
// thread stops it too, and is thrown again in the calling thread once all have finished.
template <class TResultado, class FBloque, class FTrabajar, class FEntregar>
bool RepartirBloques(uint64_t iNumBloques, FBloque pfBloque, uint32_t iHilos, FTrabajar pfTrabajar,
                     FEntregar pfEntregar) {
    if (iNumBloques == 0) {
        return true;
    }
    const auto iNumHilos =
        static_cast<uint32_t>(std::min<uint64_t>(std::clamp(iHilos, 1u, kiMaxHilos), iNumBloques));
    CReparto<TResultado, FBloque, FTrabajar, FEntregar> oReparto(iNumBloques, iNumHilos, pfBloque,
                                                                 pfTrabajar, pfEntregar);
    return oReparto.Repartir();
}

// How often, in blocks, the walks below report their progress.
constexpr uint64_t kiBloquesPorAvance = 8;

// Cuts [iDesde, iHasta] into blocks of kiSemillasPorBloque seeds and walks them with
// RepartirBloques; pfAvance(seeds delivered) is called every few blocks and after the
// last one delivered. Returns what RepartirBloques returns.
template <class TResultado, class FTrabajar, class FEntregar, class FAvance>
bool RepartirSemillas(uint64_t iDesde, uint64_t iHasta, uint32_t iHilos, FTrabajar pfTrabajar,
                      FEntregar pfEntregar, FAvance pfAvance) {
    if (iDesde > iHasta) {
        return true;
    }
    const uint64_t iNumBloques = (iHasta - iDesde) / kiSemillasPorBloque + 1;
    uint64_t iEntregados = 0;
    return RepartirBloques<TResultado>(
        iNumBloques,
        [&](uint64_t i) {
            const uint64_t iInicio = iDesde + i * kiSemillasPorBloque;
            return SBloque{iInicio, std::min(iHasta, iInicio + kiSemillasPorBloque - 1)};
        },
        iHilos, pfTrabajar,
        [&](TResultado&& oResultado) {
            const bool bSeguir = EntregarResultado(pfEntregar, std::move(oResultado));
            ++iEntregados;
            if (iEntregados % kiBloquesPorAvance == 0 || iEntregados == iNumBloques) {
                pfAvance(std::min(iHasta - iDesde + 1, iEntregados * kiSemillasPorBloque));
            }
            return bSeguir;
        });
}
