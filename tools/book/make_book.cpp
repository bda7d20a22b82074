// make_book <line list> <book_data>: writes the opening book asset made from our list of
// opening lines. Nothing is written when a line does not play out.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/book/book_maker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_book <line list> <book_data>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const BookMakeResult book = MakeBook(text.str());
  if (!book.error.empty()) {
    std::cerr << argv[1] << ": " << book.error << '\n';
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << FormatBook(book.rows);
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  std::cout << book.rows.size() << " rows written to " << argv[2] << '\n';
  return 0;
}
