// A scripted game-server stand-in on 127.0.0.1 for trying the client by hand and for
// scripted runs: it answers by the rules of a script file, prints "port N" once it listens,
// then one line per received frame ("<ms since start> <connection> <frame>", credentials in the
// frame's parameters masked), and exits when the script's lifetime (default 60 s) is over.
//
//   ws_script_server SCRIPT.json [--port N] [--cert CERT.pem --key KEY.pem]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "framework/json/jtoken.h"
#include "framework/json/log_mask.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Printable(const xq::test::ScriptedWsServer::Record& record) {
  if (!record.frame) return record.text;
  const xq::JObjectPtr shown = record.frame->Copy()->GetObject();
  const xq::JTokenPtr params = shown["P"];
  if (params->IsValid()) shown->Add("P", xq::MaskedForLog(shown["A"]->OptString(""), params));
  return shown->ToString();
}

int Usage() {
  std::cerr << "usage: ws_script_server SCRIPT.json [--port N] [--cert CERT.pem --key KEY.pem]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  try {
    xq::test::ScriptedWsServer::Options options;
    options.lifetime = std::chrono::seconds(60);
    std::string cert;
    std::string key;
    for (int i = 2; i < argc; ++i) {
      const std::string flag = argv[i];
      if (i + 1 >= argc) return Usage();
      const std::string value = argv[++i];
      if (flag == "--port")
        options.port = static_cast<std::uint16_t>(std::stoi(value));
      else if (flag == "--cert")
        cert = ReadFile(value);
      else if (flag == "--key")
        key = ReadFile(value);
      else
        return Usage();
    }
    if (cert.empty() != key.empty()) return Usage();
    if (!cert.empty()) options.tls = xq::test::LoopbackWsServer::Tls{cert, key};

    const std::string script = ReadFile(argv[1]);
    const double lifetime = xq::JObject::Parse(script)["lifetime"]->OptDouble(60);
    xq::test::ScriptedWsServer server(script, options);
    server.SetObserver([](const xq::test::ScriptedWsServer::Record& record) {
      std::printf("%lld %d %s\n", static_cast<long long>(record.atMs), record.connection,
                  Printable(record).c_str());
      std::fflush(stdout);
    });
    std::printf("port %u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(lifetime * 1000)));
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "ws_script_server: " << e.what() << "\n";
    return 1;
  }
}
