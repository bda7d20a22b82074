#pragma once

#include <string>
#include <vector>

namespace xq::test {

// A key and its certificate in PEM form, made fresh for a test run.
struct TestCertificate {
  std::string certPem;
  std::string keyPem;
};

// A self-signed certificate authority, valid from an hour ago for a day.
TestCertificate MakeTestCa(const std::string& commonName);

// A server certificate signed by `ca` for the given DNS names and IP addresses.
TestCertificate MakeServerCertificate(const TestCertificate& ca,
                                      const std::vector<std::string>& dnsNames,
                                      const std::vector<std::string>& ipAddresses);

// Writes `text` to a new file in the temporary folder and returns its path; the file is
// removed when the object goes away.
class TempTextFile {
 public:
  explicit TempTextFile(const std::string& text);
  ~TempTextFile();
  TempTextFile(const TempTextFile&) = delete;
  TempTextFile& operator=(const TempTextFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace xq::test
