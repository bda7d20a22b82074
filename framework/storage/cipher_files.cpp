/*
 * Joins the string ciphers to whole-file reading and writing. Reads load the complete file and
 * hand its Base64 text to AESUtil or DESUtil; writes encipher in memory first and then replace the
 * target through WriteCipher. A failure at any step comes back as nothing or false, without saying
 * which step failed. The Default forms look up the installed DES key and pass it to the keyed
 * forms.
 */
#include "framework/storage/cipher_files.h"

#include "framework/storage/aes_util.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/des_util.h"
#include "framework/storage/file_bytes.h"

namespace xq {
namespace {

// Takes the optional straight from an Encrypt call, so a refused key ends here and an existing
// file at `path` is left untouched.
bool WriteCipher(const std::filesystem::path& path, const std::optional<std::string>& cipher) {
  return cipher && WriteFileReplacing(path, *cipher);
}

}  // namespace

std::optional<std::string> AESFileUtil::ReadAllText(const std::filesystem::path& path,
                                                    const CipherKey& key) {
  const auto cipher = ReadFileBytes(path);
  return cipher ? AESUtil::Decrypt(*cipher, key) : std::nullopt;
}

// Writes the same form as WriteAllBytes; the two differ only on reading, where ReadAllText also
// demands valid UTF-8.
bool AESFileUtil::WriteAllText(const std::filesystem::path& path, std::string_view text,
                               const CipherKey& key) {
  return WriteCipher(path, AESUtil::Encrypt(text, key));
}

// Goes through DecryptBytes, so content that is not UTF-8 is accepted, but zero bytes at its end
// are still dropped.
std::optional<std::string> AESFileUtil::ReadAllBytes(const std::filesystem::path& path,
                                                     const CipherKey& key) {
  const auto cipher = ReadFileBytes(path);
  return cipher ? AESUtil::DecryptBytes(*cipher, key) : std::nullopt;
}

bool AESFileUtil::WriteAllBytes(const std::filesystem::path& path, std::string_view bytes,
                                const CipherKey& key) {
  return WriteCipher(path, AESUtil::Encrypt(bytes, key));
}

std::optional<std::string> DESFileUtil::Read(const std::filesystem::path& path,
                                             const CipherKey& key) {
  const auto cipher = ReadFileBytes(path);
  return cipher ? DESUtil::Decrypt(*cipher, key) : std::nullopt;
}

bool DESFileUtil::Write(const std::filesystem::path& path, std::string_view text,
                        const CipherKey& key) {
  return WriteCipher(path, DESUtil::Encrypt(text, key));
}

// The source is fully read before the target is replaced, so `src` and `dst` may name the same
// file.
bool DESFileUtil::Encrypt(const std::filesystem::path& src, const std::filesystem::path& dst,
                          const CipherKey& key) {
  const auto plain = ReadFileBytes(src);
  return plain && Write(dst, *plain, key);
}

// The target is written only after the whole text has deciphered and passed the padding and UTF-8
// checks, so a wrong key that fails them leaves `dst` as it was.
bool DESFileUtil::Decrypt(const std::filesystem::path& src, const std::filesystem::path& dst,
                          const CipherKey& key) {
  const auto plain = Read(src, key);
  return plain && WriteFileReplacing(dst, *plain);
}

// With no key installed, the Default forms return before touching a file.
std::optional<std::string> DESFileUtil::DefaultRead(const std::filesystem::path& path) {
  const CipherKey* key = CipherSettings::InstalledDes();
  return key ? Read(path, *key) : std::nullopt;
}

bool DESFileUtil::DefaultWrite(const std::filesystem::path& path, std::string_view text) {
  const CipherKey* key = CipherSettings::InstalledDes();
  return key && Write(path, text, *key);
}

bool DESFileUtil::DefaultEncrypt(const std::filesystem::path& src,
                                 const std::filesystem::path& dst) {
  const CipherKey* key = CipherSettings::InstalledDes();
  return key && Encrypt(src, dst, *key);
}

bool DESFileUtil::DefaultDecrypt(const std::filesystem::path& src,
                                 const std::filesystem::path& dst) {
  const CipherKey* key = CipherSettings::InstalledDes();
  return key && Decrypt(src, dst, *key);
}

}  // namespace xq
