// assettool: prepares the client's packaged assets.
//
//   assettool encrypt --keys FILE IN OUT   DES-encipher a JSON file ("ClientConfig", ".patchIndex")
//   assettool decrypt --keys FILE IN [OUT] decipher one (to standard output without OUT)
//   assettool lint ASSETS_DIR             check the text tables of every language folder
//
// FILE is the deployment's key file (see deploy/README.md); only its "DESKey" is used.
// The lint checks that each table is a JSON object whose values are all texts with
// well-formed {0} places, and that no key appears in two tables of one language.

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"
#include "framework/localization/composite_format.h"
#include "framework/storage/cipher_settings_file.h"
#include "framework/storage/des_util.h"
#include "framework/storage/file_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: assettool encrypt --keys FILE IN OUT\n"
    "       assettool decrypt --keys FILE IN [OUT]\n"
    "       assettool lint ASSETS_DIR\n";

const char* const kTables[] = {"UIPrefabText", "ClientScriptText", "KavoText"};
const char* const kLanguages[] = {"zh", "zht", "en", "fr", "vi"};

int Usage(const std::string& problem) {
  std::cerr << "assettool: " << problem << '\n' << kUsage;
  return 2;
}

int Cipher(bool encrypt, const std::vector<std::string>& args) {
  if (args.size() < 4 || args[1] != "--keys") return Usage("expected --keys FILE");
  std::string error;
  const auto keys = xq::CipherSettingsFile::Read(args[2], error);
  if (!keys) {
    std::cerr << "assettool: " << error << '\n';
    return 1;
  }
  const fs::path in = args[3];
  const std::optional<fs::path> out =
      args.size() > 4 ? std::optional<fs::path>(args[4]) : std::nullopt;
  if (encrypt && !out) return Usage("encrypt needs IN and OUT");
  const auto input = xq::ReadFileBytes(in);
  if (!input) {
    std::cerr << "assettool: cannot read " << in << '\n';
    return 1;
  }
  std::optional<std::string> result;
  if (encrypt) {
    // Both enciphered assets are JSON objects: refuse anything else before it is packaged.
    if (!xq::JObject::OptParse(*input, nullptr)) {
      std::cerr << "assettool: " << in << " is not a JSON object\n";
      return 1;
    }
    result = xq::DESUtil::Encrypt(*input, keys->des);
  } else {
    result = xq::DESUtil::Decrypt(*input, keys->des);
  }
  if (!result) {
    std::cerr << "assettool: " << in << " does not decipher with these keys\n";
    return 1;
  }
  if (!out) {
    std::cout << *result;
    return std::cout.good() ? 0 : 1;
  }
  if (!xq::WriteFileReplacing(*out, *result)) {
    std::cerr << "assettool: cannot write " << *out << '\n';
    return 1;
  }
  return 0;
}

// Problems of one language folder, one line each.
std::vector<std::string> LintLanguage(const fs::path& folder) {
  std::vector<std::string> problems;
  std::map<std::string, std::string> firstTable;  // key -> table that defined it
  for (const char* table : kTables) {
    const fs::path file = folder / (std::string(table) + ".json");
    const std::string where = file.string();
    const auto text = xq::ReadFileBytes(file);
    if (!text) {
      problems.push_back(where + ": missing");
      continue;
    }
    xq::JObjectPtr json;
    try {
      json = xq::JObject::Parse(*text);
    } catch (const std::exception& e) {
      problems.push_back(where + ": " + e.what());
      continue;
    }
    if (!json) {
      problems.push_back(where + ": not a JSON object");
      continue;
    }
    for (const auto& [key, value] : *json) {
      if (!value->IsString()) {
        problems.push_back(where + ": " + key + " is not a text");
      } else if (!xq::IsWellFormedComposite(value->AsString())) {
        problems.push_back(where + ": " + key + " has an unbalanced brace");
      }
      const auto [previous, added] = firstTable.emplace(key, table);
      if (!added) problems.push_back(where + ": " + key + " is also in " + previous->second);
    }
  }
  return problems;
}

int Lint(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage("lint needs ASSETS_DIR");
  const fs::path root = args[1];
  std::vector<std::string> problems;
  int folders = 0;
  for (const char* language : kLanguages) {
    std::error_code error;
    if (!fs::is_directory(root / language, error)) continue;
    ++folders;
    for (auto& problem : LintLanguage(root / language)) problems.push_back(std::move(problem));
  }
  if (folders == 0) problems.push_back(root.string() + ": no language folder");
  for (const std::string& problem : problems) std::cerr << problem << '\n';
  if (!problems.empty()) return 1;
  std::cout << "text tables of " << folders << " languages are clean\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command");
  if (args[0] == "encrypt" || args[0] == "decrypt") return Cipher(args[0] == "encrypt", args);
  if (args[0] == "lint") return Lint(args);
  return Usage("unknown command " + args[0]);
}
