/*
 * Keeps the balance as one integer in the settings store, with no copy in memory; changes are
 * computed in long long and clamped in store, so overflow cannot wrap.
 */
#include "Classes/Common/PointManager.h"

#include <climits>

#include "Classes/Common/DataManager.h"
#include "engine/io/UserDefault.h"

namespace common {

namespace {

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

void store(long long balance) {
    engine::UserDefault::getInstance().setIntegerForKey(DataManager::kPointKey, clampToInt(balance));
}

}  // namespace

int PointManager::getPoint() { return engine::UserDefault::getInstance().getIntegerForKey(DataManager::kPointKey, 0); }

bool PointManager::setUsePoint(int n) {
    int balance = getPoint();
    if (balance < n) return false;
    store(static_cast<long long>(balance) - n);
    return true;
}

// With the balance at INT_MAX, adding 15 stores INT_MAX again.
void PointManager::setAddPoint(int n) { store(static_cast<long long>(getPoint()) + n); }

}  // namespace common
