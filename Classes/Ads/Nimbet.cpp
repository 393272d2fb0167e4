#include "Classes/Ads/Nimbet.h"

#include "engine/base/Log.h"

namespace Ads {

Nimbet& Nimbet::getInstance() {
    static Nimbet n;
    return n;
}

void Nimbet::loadNimbet(void (*callback)(int status)) {
    engine::log("Nimbet: the remote ad configuration is not available yet");
    engine::log("Nimbet load failure");
    if (callback) callback(601);
}

int Nimbet::getAdNetwork(const char*, int) const { return -99; }
int Nimbet::getFrequency(const char*, int) const { return -99; }
int Nimbet::getReleaseStatus() const { return -99; }

}  // namespace Ads
