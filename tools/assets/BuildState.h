// What the last run of the asset compiler made: a content hash per source file (kept with its
// size and modification time, so unchanged files are not read again) and, per job, the hash of
// everything it was made from and the outputs it wrote. Stored as a text file beside the build.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assets {

class BuildState {
public:
    struct Source {
        std::uintmax_t size = 0;
        std::int64_t mtime = 0;
        std::string hash;
    };
    struct Job {
        std::string hash;
        std::vector<std::string> outputs;
    };

    // A missing or unreadable file gives an empty state (everything is rebuilt).
    void load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file, std::string& error) const;

    std::map<std::string, Source> sources;  // by absolute path
    std::map<std::string, Job> jobs;        // by job id
};

}  // namespace assets
