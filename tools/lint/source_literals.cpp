/*
 * Finds the string literals of C++ text with a small hand-written scanner instead of a full
 * parser. LiteralsBelow turns folders into a sorted file list, AddFile reads each file, and
 * LiteralsOf runs a Scanner over its text. The scanner moves one position forward through the text
 * and keeps the line number and line start in step with it, because each literal records its line
 * and the code before it.
 */
#include "tools/lint/source_literals.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

namespace xq::lint {
namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Walks one source text once, collecting literals; comments and character literals are
// stepped over so that a quote inside them opens nothing.
class Scanner {
 public:
  // Keeps references to both strings, so they must outlive the scanner. Run hands its results away
  // and leaves the position at the end, so a scanner serves for one run.
  Scanner(const std::string& code, const std::string& file) : code_(code), file_(file) {}

  std::vector<SourceLiteral> Run() {
    while (at_ < code_.size()) {
      const char c = code_[at_];
      if (c == '\n') {
        NewLine();
      } else if (Starts("//")) {
        while (at_ < code_.size() && code_[at_] != '\n') ++at_;
        // The newline is left unread so that the next turn of the loop counts it.
        continue;
      } else if (Starts("/*")) {
        SkipBlockComment();
        continue;
      } else if (c == '\'') {
        SkipQuoted('\'');
        continue;
      } else if (c == '"') {
        ReadLiteral(RawStart());
        continue;
      }
      ++at_;
    }
    return std::move(found_);
  }

 private:
  // compare throws when the position lies beyond the end, so callers test `at_` against the size
  // first. Near the end it compares the shorter rest, which is simply unequal.
  bool Starts(std::string_view s) const { return code_.compare(at_, s.size(), s) == 0; }

  void NewLine() {
    ++line_;
    // Relies on `at_` still standing on the newline, so call this before stepping on.
    lineStart_ = at_ + 1;
  }

  void SkipBlockComment() {
    at_ += 2;
    while (at_ < code_.size() && !Starts("*/")) {
      if (code_[at_] == '\n') NewLine();
      ++at_;
    }
    // Without a closing mark the loop ends at the end of the text, and two more would overshoot
    // it.
    at_ = std::min(code_.size(), at_ + 2);
  }

  void SkipQuoted(char quote) {
    ++at_;
    while (at_ < code_.size() && code_[at_] != quote && code_[at_] != '\n') {
      // A backslash takes the next character with it, so an escaped quote does not end the
      // literal.
      at_ += code_[at_] == '\\' ? 2 : 1;
    }
    ++at_;
  }

  // Whether the quote at `at_` opens a raw literal: R"delim( ... )delim", with or without an
  // encoding prefix (u8R, uR, UR, LR).
  bool RawStart() const {
    if (at_ == 0 || code_[at_ - 1] != 'R') return false;
    size_t prefixStart = at_ - 1;
    if (prefixStart >= 2 && code_.compare(prefixStart - 2, 2, "u8") == 0) {
      prefixStart -= 2;
    } else if (prefixStart >= 1 &&
               std::string_view("uUL").find(code_[prefixStart - 1]) != std::string_view::npos) {
      prefixStart -= 1;
    }
    // With an identifier character in front, the R is the tail of a longer name: in BAR"x" it
    // belongs to BAR and the literal is an ordinary one, while u8R"(x)" after a space is raw.
    return prefixStart == 0 || !IsIdentifierChar(code_[prefixStart - 1]);
  }

  void ReadLiteral(bool raw) {
    SourceLiteral literal;
    literal.file = file_;
    literal.line = line_;
    // The R of a raw literal is left out of `before`, so t(R"(KEY)") still shows "t(" there, as an
    // ordinary literal would.
    const size_t beforeEnd = raw ? at_ - 1 : at_;
    literal.before.assign(code_, lineStart_, beforeEnd > lineStart_ ? beforeEnd - lineStart_ : 0);
    ++at_;
    if (raw) {
      // Without an open parenthesis the raw literal has no readable extent; scanning stops and
      // nothing is recorded for it.
      const size_t open = code_.find('(', at_);
      if (open == std::string::npos) {
        at_ = code_.size();
        return;
      }
      // Builds the closing mark from the delimiter: for R"x(a)x" the delimiter is x, the mark is
      // )x" and the text is a. A plain quote inside the text therefore does not end it.
      std::string close(1, ')');
      close.append(code_, at_, open - at_).push_back('"');
      const size_t end = code_.find(close, open);
      const size_t stop = end == std::string::npos ? code_.size() : end;
      literal.text = code_.substr(open + 1, stop - open - 1);
      // Run never sees the newlines inside a raw literal, so they are counted here. The literal's
      // own line was stored earlier and stays the one it opens on.
      for (size_t i = at_; i < stop; ++i) {
        if (code_[i] == '\n') {
          ++line_;
          lineStart_ = i + 1;
        }
      }
      at_ = std::min(code_.size(), stop + close.size());
    } else {
      const size_t start = at_;
      while (at_ < code_.size() && code_[at_] != '"' && code_[at_] != '\n') {
        at_ += code_[at_] == '\\' ? 2 : 1;
      }
      // An escape at the very end can carry `at_` past the text, hence the min. Escapes stay as
      // written, so \n remains two characters.
      literal.text = code_.substr(start, std::min(at_, code_.size()) - start);
      ++at_;
    }
    // Only spaces and tabs are skipped, so a "+" on the following line does not count.
    size_t next = at_;
    while (next < code_.size() && (code_[next] == ' ' || code_[next] == '\t')) ++next;
    literal.concatenated = next < code_.size() && code_[next] == '+';
    found_.push_back(std::move(literal));
  }

  const std::string& code_;
  const std::string& file_;
  size_t at_ = 0;
  size_t lineStart_ = 0;
  int line_ = 1;
  std::vector<SourceLiteral> found_;
};

// Applies to files found in folders; a file given directly as a root is read whatever its
// extension.
bool IsSource(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".cpp" || ext == ".h";
}

// A file that cannot be opened reads as empty text and adds no literals.
void AddFile(const std::filesystem::path& path, const std::string& name,
             std::vector<SourceLiteral>& out) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<SourceLiteral> literals = LiteralsOf(text.str(), name);
  out.insert(out.end(), std::make_move_iterator(literals.begin()),
             std::make_move_iterator(literals.end()));
}

}  // namespace

std::vector<SourceLiteral> LiteralsOf(const std::string& code, const std::string& file) {
  return Scanner(code, file).Run();
}

std::vector<SourceLiteral> LiteralsBelow(const std::vector<std::filesystem::path>& roots) {
  std::vector<SourceLiteral> out;
  for (const std::filesystem::path& given : roots) {
    // Made absolute so that a relative root such as "client" has a parent to name files from. For
    // /work/client/ the root becomes /work/client and the base /work, giving names such as
    // client/a.cpp.
    std::filesystem::path root = std::filesystem::absolute(given).lexically_normal();
    if (root.filename().empty()) root = root.parent_path();  // a trailing separator
    const std::filesystem::path base = root.parent_path();
    if (std::filesystem::is_regular_file(root)) {
      AddFile(root, root.lexically_relative(base).generic_string(), out);
      continue;
    }
    // A root that is neither a file nor a folder adds nothing and raises no error.
    if (!std::filesystem::is_directory(root)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // a stable report order
    for (const auto& file : files)
      AddFile(file, file.lexically_relative(base).generic_string(), out);
  }
  return out;
}

}  // namespace xq::lint
