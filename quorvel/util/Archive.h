#pragma once
// Extraction of zip archives from a file or from bytes into a folder, always
// replacing files the folder already has.
#include <string>

namespace QuorvelLib {

// True when every entry was extracted; the archive file is deleted then.
// On failure the folder keeps its old content and the archive is kept, so
// a damaged download can be inspected or fetched again.
bool unZip(const char* zipPath, const char* folder);
// The bytes go through a private temporary file that is always removed.
bool unZip(const char* bytes, int length, const char* folder);

}  // namespace QuorvelLib
