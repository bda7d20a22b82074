// crypt: the client's ciphers and digests from the command line, for authors and for checking
// stored data by hand.
//
//   crypt COMMAND (--key KEY --iv IV | --keys FILE) [TEXT]
//   crypt md5|base64-enc|base64-dec [TEXT]
//
// COMMAND is aes-enc, aes-dec, des-enc or des-dec. TEXT is read from standard input when not
// given. Cipher text and digests are printed with a newline; deciphered and decoded bytes are
// written exactly as they are.

#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/storage/aes_util.h"
#include "framework/storage/base64.h"
#include "framework/storage/des_util.h"
#include "framework/storage/md5_util.h"

namespace {

using xq::CipherKey;

constexpr const char* kUsage =
    "usage: crypt aes-enc|aes-dec|des-enc|des-dec --key KEY --iv IV [TEXT]\n"
    "       crypt md5|base64-enc|base64-dec [TEXT]\n"
    "TEXT is read from standard input when not given.\n";

struct Command {
  bool needsKey;
  bool printsLine;  // encoded output ends with a newline; decoded bytes do not
  std::function<std::optional<std::string>(const std::string& input, const CipherKey& key)> run;
};

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"aes-enc", {true, true, [](const std::string& in, const CipherKey& k) { return xq::AESUtil::Encrypt(in, k); }}},
      {"aes-dec", {true, false, [](const std::string& in, const CipherKey& k) { return xq::AESUtil::DecryptBytes(in, k); }}},
      {"des-enc", {true, true, [](const std::string& in, const CipherKey& k) { return xq::DESUtil::Encrypt(in, k); }}},
      {"des-dec", {true, false, [](const std::string& in, const CipherKey& k) { return xq::DESUtil::Decrypt(in, k); }}},
      {"md5", {false, true, [](const std::string& in, const CipherKey&) { return std::optional(xq::MD5Util::GetMD5(in)); }}},
      {"base64-enc", {false, true, [](const std::string& in, const CipherKey&) { return std::optional(xq::Base64Encode(in)); }}},
      {"base64-dec", {false, false, [](const std::string& in, const CipherKey&) { return xq::Base64Decode(in); }}},
  };
  return commands;
}

int Usage(const std::string& problem) {
  std::cerr << "crypt: " << problem << '\n' << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command");
  const auto found = Commands().find(args[0]);
  if (found == Commands().end()) return Usage("unknown command " + args[0]);
  const Command& command = found->second;

  std::optional<std::string> key, iv, text;
  for (size_t i = 1; i < args.size(); ++i) {
    if ((args[i] == "--key" || args[i] == "--iv") && i + 1 < args.size()) {
      (args[i] == "--key" ? key : iv) = args[i + 1];
      ++i;
    } else if (!text && args[i].rfind("--", 0) != 0) {
      text = args[i];
    } else {
      return Usage("unexpected argument " + args[i]);
    }
  }
  if (command.needsKey && (!key || !iv)) return Usage(args[0] + " needs --key and --iv");
  if (!text) text.emplace(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());

  const auto output = command.run(*text, CipherKey{key.value_or(""), iv.value_or("")});
  if (!output) {
    std::cerr << "crypt: " << args[0] << " failed: bad key length, or input that is not valid for it\n";
    return 1;
  }
  std::cout << *output;
  if (command.printsLine) std::cout << '\n';
  return std::cout.good() ? 0 : 1;
}
