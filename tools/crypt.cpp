// crypt: the client's ciphers and digests from the command line, for authors and for checking
// stored data by hand.
//
//   crypt COMMAND (--keys FILE | --key KEY --iv IV) [TEXT]
//   crypt md5|base64-enc|base64-dec [TEXT]
//
// COMMAND is aes-enc, aes-dec, des-enc or des-dec. FILE is the deployment's key file (see
// deploy/README.md): its "AESKey" serves the aes commands and its "DESKey" the des ones. Keys
// given with --key and --iv are visible to every process of the machine, so prefer the file
// for real keys. TEXT is read from standard input when not given. Cipher text and digests are
// printed with a newline; deciphered and decoded bytes are written exactly as they are.

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/storage/aes_util.h"
#include "framework/storage/base64.h"
#include "framework/storage/cipher_settings_file.h"
#include "framework/storage/des_util.h"
#include "framework/storage/md5_util.h"

namespace {

using xq::CipherKey;
using xq::CipherSettings;

constexpr const char* kUsage =
    "usage: crypt aes-enc|aes-dec|des-enc|des-dec (--keys FILE | --key KEY --iv IV) [TEXT]\n"
    "       crypt md5|base64-enc|base64-dec [TEXT]\n"
    "TEXT is read from standard input when not given.\n";

struct Command {
  CipherKey CipherSettings::*keyInFile;  // nullptr: the command takes no key
  bool printsLine;                       // encoded output ends with a newline; decoded bytes do not
  std::function<std::optional<std::string>(const std::string& input, const CipherKey& key)> run;
};

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"aes-enc",
       {&CipherSettings::aes, true,
        [](const std::string& in, const CipherKey& k) { return xq::AESUtil::Encrypt(in, k); }}},
      {"aes-dec",
       {&CipherSettings::aes, false,
        [](const std::string& in, const CipherKey& k) {
          return xq::AESUtil::DecryptBytes(in, k);
        }}},
      {"des-enc",
       {&CipherSettings::des, true,
        [](const std::string& in, const CipherKey& k) { return xq::DESUtil::Encrypt(in, k); }}},
      {"des-dec",
       {&CipherSettings::des, false,
        [](const std::string& in, const CipherKey& k) { return xq::DESUtil::Decrypt(in, k); }}},
      {"md5",
       {nullptr, true,
        [](const std::string& in, const CipherKey&) {
          return std::optional(xq::MD5Util::GetMD5(in));
        }}},
      {"base64-enc",
       {nullptr, true,
        [](const std::string& in, const CipherKey&) {
          return std::optional(xq::Base64Encode(in));
        }}},
      {"base64-dec",
       {nullptr, false,
        [](const std::string& in, const CipherKey&) { return xq::Base64Decode(in); }}},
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

  std::optional<std::string> key, iv, keyFile, text;
  for (size_t i = 1; i < args.size(); ++i) {
    if ((args[i] == "--key" || args[i] == "--iv" || args[i] == "--keys") && i + 1 < args.size()) {
      (args[i] == "--key" ? key : args[i] == "--iv" ? iv : keyFile) = args[i + 1];
      ++i;
    } else if (!text && args[i].rfind("--", 0) != 0) {
      text = args[i];
    } else {
      return Usage("unexpected argument " + args[i]);
    }
  }
  CipherKey cipherKey{key.value_or(""), iv.value_or("")};
  if (command.keyInFile != nullptr) {
    if (keyFile && (key || iv)) return Usage("give either --keys or --key and --iv");
    if (!keyFile && (!key || !iv)) return Usage(args[0] + " needs --keys, or --key and --iv");
    if (keyFile) {
      std::string error;
      const auto settings = xq::CipherSettingsFile::Read(*keyFile, error);
      if (!settings) {
        std::cerr << "crypt: " << error << '\n';
        return 1;
      }
      cipherKey = (*settings).*command.keyInFile;
    }
  }
  if (!text) {
    std::ostringstream input;
    input << std::cin.rdbuf();
    text = input.str();
  }

  const auto output = command.run(*text, cipherKey);
  if (!output) {
    std::cerr << "crypt: " << args[0]
              << " failed: bad key length, or input that is not valid for it\n";
    return 1;
  }
  std::cout << *output;
  if (command.printsLine) std::cout << '\n';
  return std::cout.good() ? 0 : 1;
}
