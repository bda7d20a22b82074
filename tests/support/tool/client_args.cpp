/*
 * Joins the two ports into one option string, ready to append to a command line.
 */
#include "tests/support/tool/client_args.h"

namespace xq::test {

std::string ServerArgs(int wsPort, int httpPort) {
  return "--server ws://127.0.0.1:" + std::to_string(wsPort) +
         " --http http://127.0.0.1:" + std::to_string(httpPort);
}

}  // namespace xq::test
