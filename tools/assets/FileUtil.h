// Small file helpers for the asset compiler. Paths are std::filesystem paths; errors come back
// as text naming the file, never as exceptions.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assets {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path);
// Writes through a temporary file in the same folder and renames it into place, so a reader
// (or a killed build) never sees half a file. Creates missing folders. Returns false and fills
// error on failure.
bool writeFileAtomic(const fs::path& path, const std::string& bytes, std::string& error);
// Every regular file below root, as paths relative to root with '/' separators, sorted.
std::vector<std::string> listFiles(const fs::path& root);
// A path for a temporary sibling of path (unique per thread and call).
fs::path tempSibling(const fs::path& path);

bool endsWith(const std::string& s, const std::string& suffix);

}  // namespace assets
