/*
 * Both methods draw from the same engine, so the order of calls decides what each returns for a
 * given seed.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::getInstance() {
    static Random r;
    return r;
}

int Random::nextInt(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(_engine);
}

double Random::nextReal() { return std::uniform_real_distribution<double>(0.0, 1.0)(_engine); }

}  // namespace engine
