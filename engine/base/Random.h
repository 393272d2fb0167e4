// The one random generator of the game. Seeded by --seed (or from the clock), so a headless run
// replays exactly. Main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& getInstance();
    void seed(std::uint64_t s) { _engine.seed(s); }
    // A whole number in [lo, hi] (inclusive); lo when hi < lo.
    int nextInt(int lo, int hi);
    // A uniformly random 32-bit number.
    std::uint32_t nextUint32() { return static_cast<std::uint32_t>(_engine() >> 32); }
    // A real in [0, 1).
    double nextReal();

private:
    std::mt19937_64 _engine{5489u};
};

}  // namespace engine
