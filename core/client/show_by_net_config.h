#pragma once
// Parts of a screen shown only where the build offers them: an outside link's object is
// shown exactly when the client configuration supports that link, judged when the screen is
// created (left as it is while there is no client).

#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

enum class ExternalLink { UserFeedback = 1, UserCenter = 2, CDKey = 3, SNS = 4 };

class ShowByNetConfig : public rt::Script {
  RT_COMPONENT(ShowByNetConfig, rt::Script)

 public:
  ExternalLink type = ExternalLink::SNS;

  // The configuration's switches; false while there is no client.
  static bool isSuppotFeedBack();
  static bool isSuppotUserCenter();
  static bool isSupportCDkey();
  static bool isSupportSNS();

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Start() override;
};

// Marks a part of a screen that depends on the payment mode; it changes nothing yet.
class ShowByPayMode : public rt::Script {
  RT_COMPONENT(ShowByPayMode, rt::Script)

 public:
  bool oppose = false;

  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
