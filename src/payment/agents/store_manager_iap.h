// The store product list: the one process-wide table of the products a store pay agent knows,
// with their names and prices as the store reported them. The Google Play agent fills it and
// reads prices back, the store purchase agent wraps its purchases' products in it, and the game
// logic may read it.
//
//   auto& store = StoreManagerIAP::Instance();
//   store.ReplaceProducts({std::make_shared<ProductInfoIAP>("gem_60", "60 Gems", 599)}, false);
//   if (auto gem = store.GetProduct("gem_60")) show(gem->PriceText());
//
// Products are shared: GetProduct hands out the list's own object. Main thread only, no locks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "payment/agents/product_info_iap.h"

namespace Halvern::Config {

class StoreManagerIAP {
 public:
  // The list, made on first use; AdjustProducts runs right after it is made.
  static StoreManagerIAP& Instance();
  virtual ~StoreManagerIAP() = default;

  // In insertion order.
  std::vector<std::shared_ptr<ProductInfoIAP>> products{};

  // The first product whose id is exactly id; null, after the error log "IAP product not fount
  // by id : <id>, products list count : <n>", when none is.
  std::shared_ptr<ProductInfoIAP> GetProduct(const std::string& id) const;
  // The same on channelId ("IAP product not fount by channelId : ...").
  std::shared_ptr<ProductInfoIAP> GetProductByChannelId(const std::string& channelId) const;
  // With clearOldInfos the list is emptied first. Then each given product, in order, takes the
  // place of the first listed product with its id, or is appended: a batch never reorders what
  // is listed, and of two given products with one id the later one stays, at the earlier one's
  // place. Null entries are skipped.
  void ReplaceProducts(const std::vector<std::shared_ptr<ProductInfoIAP>>& productInfos, bool clearOldInfos);
  // Every listed product gets price -1 (IsValid false, PriceText empty) and stays listed.
  void SetProductsInvalid();
  // A hook run once, when the list is made; nothing here.
  virtual void AdjustProducts() {}

 protected:
  StoreManagerIAP() = default;
};

}  // namespace Halvern::Config
