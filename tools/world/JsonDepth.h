// The nesting check run over a world's text before it is parsed into a
// document: the document parser and every reader after it walk the values
// recursively, so a file of deeply nested lists would exhaust the stack.
#pragma once

#include <string>

namespace world {

// Lists and objects may nest this deep, the world's own object counting as one.
constexpr int kMaxJsonDepth = 64;

// False when a list or object starts deeper than kMaxJsonDepth; path is then
// the field path of that value ("world.files[0].json.a[3]"). Text that is
// not JSON passes: the parser reports it.
bool withinJsonDepth(const std::string& text, const std::string& root, std::string& path);

}  // namespace world
