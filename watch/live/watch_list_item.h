#pragma once
// One live desk in the lobby's watch list: its players, mode, watchers and moves; a tap joins
// the desk as a watcher and opens the watch screen.

#include "framework/json/jtoken.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "table/online/watch_list_cell.h"

namespace rt {
class Text;
}

namespace xq {

class WatchListItem final : public rt::Script, public WatchListCell {
  RT_COMPONENT(WatchListItem, rt::Script)

 public:
  rt::Ref<rt::Text> redName, blackName, modeText, infoText;

  void SetData(const JTokenPtr& desk) override;
  void OnClick();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 private:
  JTokenPtr desk_;
};

}  // namespace xq
