#pragma once
// The string literals of C++ sources, with what the lint needs to know of their place: the
// text before them on the line and whether a concatenation follows. Comments are skipped, so a
// path or key only mentioned in a comment is not taken for one the code names.

#include <filesystem>
#include <string>
#include <vector>

namespace xq::lint {

struct SourceLiteral {
  std::string text;  // the literal's characters, escapes left as written
  std::string file;  // as given, e.g. "table/menu/main_board.cpp"
  int line = 0;
  std::string before;         // the code on its line before the opening quote
  bool concatenated = false;  // a "+" follows: the literal is the start of a built text
};

// The literals of one source text.
std::vector<SourceLiteral> LiteralsOf(const std::string& code, const std::string& file);

// The literals of every .cpp and .h file below each folder (or of a file given directly),
// named relative to the folder's parent.
std::vector<SourceLiteral> LiteralsBelow(const std::vector<std::filesystem::path>& roots);

}  // namespace xq::lint
