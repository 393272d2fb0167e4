// The player's point balance, kept in the settings store under DataManager::kPointKey
// ("sim_point", 0 when absent). It changes only through these calls; each write is committed
// before it returns. No notification is posted: the dialogs that change the balance post
// Notify::kPointUpdate themselves. Main thread only.
#pragma once

namespace common {

class PointManager {
public:
    static int getPoint();
    // Pays n: false (and nothing changes) when the balance is below n, otherwise stores the
    // balance minus n and answers true. A cost of 0 always succeeds.
    static bool setUsePoint(int n);
    // Adds n (a present such as the menu's one-time 15 points). The balance saturates at the
    // integer range instead of wrapping.
    static void setAddPoint(int n);
};

}  // namespace common
