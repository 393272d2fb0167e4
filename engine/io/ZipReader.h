// Reads one member of a ZIP archive into memory (stored or deflate, no encryption).
//
// A member is found by its exact name (case-sensitive, no normalisation); a name from an archive
// is never turned into a path and nothing is extracted to disk.
//
// Result: the member's bytes (an empty vector for an empty member), or std::nullopt with one log
// line naming the archive and the member when the archive is missing, unreadable, truncated or
// corrupt, when the member is missing, encrypted or compressed with another method, when its
// uncompressed size is over the cap, when its declared sizes contradict each other, when its data
// fails the CRC check, or when entries of the archive overlap (several names pointing into one
// compressed body, the trick of "overlapping" zip bombs: the whole archive is refused). Bytes are
// counted while inflating, so a member never produces more than its declared size.
//
// Threads: any thread (no shared state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ZipReader {
public:
    // Cap on a member's uncompressed size unless the caller passes another.
    static constexpr std::size_t kDefaultMemberCap = 16u << 20;
    // Archives larger than this are refused without being read.
    static constexpr std::size_t kMaxArchiveSize = 256u << 20;

    // archivePath is a filesystem path chosen by the code (for example the writable folder
    // followed by a fixed name).
    static std::optional<std::vector<std::uint8_t>> readMember(const std::string& archivePath,
                                                               const std::string& memberName,
                                                               std::size_t cap = kDefaultMemberCap);

    // The same on an archive already in memory; sourceName names it in log lines.
    static std::optional<std::vector<std::uint8_t>> readMemberFromMemory(const std::uint8_t* data, std::size_t size,
                                                                         const std::string& memberName, std::size_t cap,
                                                                         const std::string& sourceName);

    // Whether bytes in memory are a whole archive this reader can follow (its directory found,
    // every entry well-formed and disjoint); false with one log line naming sourceName otherwise.
    // A cut-off download fails here, since the directory sits at the end.
    static bool isReadableArchive(const std::uint8_t* data, std::size_t size, const std::string& sourceName);
};

}  // namespace engine
