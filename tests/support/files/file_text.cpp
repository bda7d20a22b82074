/*
 * Copies the stream buffer whole in binary mode, so line endings and zero bytes survive.
 */
#include "tests/support/files/file_text.h"

#include <fstream>
#include <sstream>

namespace xq::test {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace xq::test
