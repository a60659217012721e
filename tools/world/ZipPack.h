// A zip archive of a few entries, deflated as the release host packs them,
// made through a scratch file: the hot-fix package and announcement packs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace world {

// Entry names and their bytes, in archive order.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// The archive's bytes; empty when it cannot be made. scratch is a file path
// written on the way and removed.
std::string zipBytes(const ZipEntries& entries, const std::string& scratch);

}  // namespace world
