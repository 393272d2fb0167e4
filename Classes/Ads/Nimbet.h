// Client of the remote ad-configuration service. Until the client is built, loadNimbet()
// completes at once the way a failed request does (status 601), so start-up runs its failure
// path.
#pragma once

namespace Ads {

class Nimbet {
public:
    static Nimbet& getInstance();
    // Calls callback exactly once with the request's status.
    void loadNimbet(void (*callback)(int status));
    int getAdNetwork(const char* type, int slot) const;
    int getFrequency(const char* type, int slot) const;
    int getReleaseStatus() const;
};

}  // namespace Ads
