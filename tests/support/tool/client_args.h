#pragma once

#include <string>

namespace xq::test {

// The client program's options that point it at a game server on 127.0.0.1: "--server ws://…
// --http http://…".
std::string ServerArgs(int wsPort, int httpPort);

}  // namespace xq::test
