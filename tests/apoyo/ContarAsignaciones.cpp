/*
 * Counts heap allocations by standing in for the allocator's entry points, each of which calls
 * Contar before passing the request on. A build with AddressSanitizer replaces the global operator
 * new and delete; any other build replaces the C functions and forwards them to glibc's internal
 * names. Both share one atomic counter, which Asignaciones reads, and CuentaFuncionesDeC tells a
 * caller which of the two was built.
 */
#include "apoyo/ContarAsignaciones.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MUNDO_CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Kept in a nested #if because a preprocessor without __has_feature could not parse the call, even
// after a false defined() on the same line.
#define MUNDO_CON_ASAN 1
#endif
#endif
#ifndef MUNDO_CON_ASAN
#define MUNDO_CON_ASAN 0
#endif

namespace {

// Initialized at compile time, so allocations made before main or by other static constructors are
// counted too.
std::atomic<uint64_t> g_iAsignaciones{0};  // shared by every thread of the program

// Runs inside malloc itself in the ordinary build, so it must not allocate, or it would call
// itself without end. Relaxed order is enough: the total loses no increment, and no other data
// depends on it.
void Contar() {
    g_iAsignaciones.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

uint64_t Asignaciones() {
    return g_iAsignaciones.load(std::memory_order_relaxed);
}

#if MUNDO_CON_ASAN

bool CuentaFuncionesDeC() {
    return false;
}

// The sanitizer keeps malloc; the global operator new is replaced, every form of it, and
// takes its memory from malloc, so that the sanitizer still watches it.
namespace {

void* Tomar(std::size_t iTamano) {
    Contar();
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer for size 0; so one byte is requested.
    void* p = std::malloc(iTamano == 0 ? 1 : iTamano);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* TomarAlineado(std::size_t iTamano, std::align_val_t iAlineacion) {
    Contar();
    const auto iAlinear = static_cast<std::size_t>(iAlineacion);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t iRedondeado = (iTamano + iAlinear - 1) / iAlinear * iAlinear;
    // A size of 20 with alignment 16 was rounded up to 32. Size 0 rounds to 0, so one whole
    // alignment unit is requested instead.
    void* p = std::aligned_alloc(iAlinear, iRedondeado == 0 ? iAlinear : iRedondeado);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

}  // namespace

void* operator new(std::size_t iTamano) {
    return Tomar(iTamano);
}
void* operator new[](std::size_t iTamano) {
    return Tomar(iTamano);
}
// The forms with nothrow report failure as null. The exception has to be caught here, since
// letting it leave a noexcept function would end the program.
void* operator new(std::size_t iTamano, const std::nothrow_t&) noexcept {
    try {
        return Tomar(iTamano);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t iTamano, const std::nothrow_t&) noexcept {
    try {
        return Tomar(iTamano);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t iTamano, std::align_val_t iAlineacion) {
    return TomarAlineado(iTamano, iAlineacion);
}
void* operator new[](std::size_t iTamano, std::align_val_t iAlineacion) {
    return TomarAlineado(iTamano, iAlineacion);
}
void* operator new(std::size_t iTamano, std::align_val_t iAlineacion,
                   const std::nothrow_t&) noexcept {
    try {
        return TomarAlineado(iTamano, iAlineacion);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t iTamano, std::align_val_t iAlineacion,
                     const std::nothrow_t&) noexcept {
    try {
        return TomarAlineado(iTamano, iAlineacion);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Each form of delete ends in free, which accepts memory from both malloc and aligned_alloc, so
// the size and alignment arguments can be ignored.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

#else

bool CuentaFuncionesDeC() {
    return true;
}

// The C library's allocator under its own names: the functions below count a call and
// hand it on, and every other allocation function of the library keeps working on the
// same heap.
extern "C" {
// Calling malloc by its usual name from the replacement would only come back to it, so the
// forwarding goes through these glibc entry points.
void* __libc_malloc(std::size_t iTamano);
void* __libc_calloc(std::size_t iCuantos, std::size_t iTamano);
void* __libc_realloc(void* p, std::size_t iTamano);
void* __libc_memalign(std::size_t iAlineacion, std::size_t iTamano);
void __libc_free(void* p);

void* malloc(std::size_t iTamano) noexcept {
    Contar();
    return __libc_malloc(iTamano);
}

void* calloc(std::size_t iCuantos, std::size_t iTamano) noexcept {
    Contar();
    return __libc_calloc(iCuantos, iTamano);
}

// Adds one for each call, even when the block is resized in place.
void* realloc(void* p, std::size_t iTamano) noexcept {
    Contar();
    return __libc_realloc(p, iTamano);
}

void* aligned_alloc(std::size_t iAlineacion, std::size_t iTamano) noexcept {
    Contar();
    return __libc_memalign(iAlineacion, iTamano);
}

void* memalign(std::size_t iAlineacion, std::size_t iTamano) noexcept {
    Contar();
    return __libc_memalign(iAlineacion, iTamano);
}

int posix_memalign(void** pp, std::size_t iAlineacion, std::size_t iTamano) noexcept {
    Contar();
    // A power of two shares no bit with the number below it: 16 & 15 is 0, but 24 & 23 is 16. With
    // 8-byte pointers, 4 passes this and is still refused for not being a multiple of 8.
    const bool bPotenciaDeDos = iAlineacion != 0 && (iAlineacion & (iAlineacion - 1)) == 0;
    if (!bPotenciaDeDos || iAlineacion % sizeof(void*) != 0) {
        return EINVAL;
    }
    // Errors are returned as the result, and *pp is written only on success. The call was counted
    // on entry, so refused ones are in the total as well.
    void* p = __libc_memalign(iAlineacion, iTamano);
    if (p == nullptr) {
        return ENOMEM;
    }
    *pp = p;
    return 0;
}

// Releases are passed on without being counted, so the total never goes down.
void free(void* p) noexcept {
    __libc_free(p);
}
}

#endif
