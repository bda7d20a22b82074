#pragma once

#include "core/player/item_data.h"

namespace xq {

// A card whose use the server answers with the card's new total ("amount"), which goes to the
// bag record of the first item of the card's type.
class CountedCard : public ItemData {
 public:
  using ItemData::ItemData;
  void OnUse(int amount, const std::vector<std::string>& args, UseDone onDone) override;

 protected:
  virtual const char* Action() const = 0;
  virtual JObjectPtr Param(int amount, const std::vector<std::string>& args) const;
  // Applies a successful reply's result.
  virtual void Apply(const JTokenPtr& result) const;
};

class BackCard : public CountedCard {
 public:
  using CountedCard::CountedCard;

 protected:
  const char* Action() const override { return "Item.UseUndo"; }
};

class TipCard : public CountedCard {
 public:
  using CountedCard::CountedCard;

 protected:
  const char* Action() const override { return "Item.UseTipCard"; }
};

class ChangeNameCard : public CountedCard {
 public:
  using CountedCard::CountedCard;

 protected:
  const char* Action() const override { return "Item.UseChangeName"; }
  JObjectPtr Param(int amount, const std::vector<std::string>& args) const override;
  void Apply(const JTokenPtr& result) const override;
};

class ResetCard : public CountedCard {
 public:
  using CountedCard::CountedCard;

 protected:
  const char* Action() const override { return "Item.UseResetGame"; }
  JObjectPtr Param(int amount, const std::vector<std::string>& args) const override;
};

// A skin: its use puts it in use (SkinModule::UseSuccess).
class SkinItem : public ItemData {
 public:
  using ItemData::ItemData;
  void OnUse(int amount, const std::vector<std::string>& args, UseDone onDone) override;
};

class BackgroundSkin : public SkinItem {
 public:
  using SkinItem::SkinItem;
};

class ChessSkin : public SkinItem {
 public:
  using SkinItem::SkinItem;
};

class PieceSkin : public SkinItem {
 public:
  using SkinItem::SkinItem;
};

}  // namespace xq
