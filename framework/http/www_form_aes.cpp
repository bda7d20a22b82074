/*
 * Enciphers form fields before they are added. The form holds plain Base64 text; HttpForm::Encode
 * escapes its "+", "/" and "=" later, so it must not be escaped here.
 */
#include "framework/http/www_form_aes.h"

#include "framework/storage/aes_util.h"

namespace xq {

bool WWWFormAESExtention::AddFieldAES(HttpForm& form, std::string_view name,
                                      std::string_view value) {
  auto cipher = AESUtil::DefaultEncrypt(value);
  if (!cipher) return false;
  form.AddField(std::string(name), std::move(*cipher));
  return true;
}

bool WWWFormAESExtention::AddFieldAESAll(HttpForm& form, std::string_view name,
                                         std::string_view value) {
  auto cipherName = AESUtil::DefaultEncrypt(name);
  auto cipherValue = AESUtil::DefaultEncrypt(value);
  // Both results are checked before adding, so a failure leaves the form unchanged.
  if (!cipherName || !cipherValue) return false;
  form.AddField(std::move(*cipherName), std::move(*cipherValue));
  return true;
}

}  // namespace xq
