#pragma once

#include <cstdint>

// The random source of a run: a 32-bit linear congruential generator. Every random choice
// of a world comes from here, in the order in which set-up asks for it.
//
// Each thread has its own state, so that separate threads can build separate worlds at
// once; within one thread it behaves as the one shared source of the run.

// Largest value a draw can return.
constexpr int32_t kiAzarMaximo = 32767;

// Sets the state to the seed's 32 bits.
void SembrarAzar(uint32_t iSemilla);

// Advances the state (state * 214013 + 2531011, modulo 2^32) and returns its bits 16 to 30:
// a value from 0 to kiAzarMaximo.
int32_t SacarAzar();
