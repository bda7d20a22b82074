// jsonfmt: reads JSON text from a file or standard input and writes it compact (the
// default) or indented with tabs (--pretty). Bad input exits 1 with the reader's message.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "framework/json/jtoken.h"

namespace {

int Usage() {
  std::cerr << "usage: jsonfmt [--pretty] [FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool pretty = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--pretty") {
      pretty = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return Usage();
    } else if (path.empty()) {
      path = arg;
    } else {
      return Usage();
    }
  }
  std::ostringstream text;
  if (path.empty() || path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << "jsonfmt: cannot read " << path << "\n";
      return 1;
    }
    text << file.rdbuf();
  }
  try {
    xq::JTokenPtr token = xq::JToken::Parse(text.str());
    if (!token) {
      std::cerr << "jsonfmt: the input holds no JSON text\n";
      return 1;
    }
    std::cout << (pretty ? token->ToFormatString() : token->ToString()) << "\n";
  } catch (const xq::JsonException& e) {
    std::cerr << "jsonfmt: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
