/*
 * Holds a single product list, made on first use, and answers lookups by scanning it in order. The
 * process state callback destroys the list, so a reference from Instance must not be kept across
 * it, while products handed out live on through their shared pointers. Replacing a product swaps
 * the pointer: whoever holds the old object keeps its old values.
 */
#include "payment/agents/store_manager_iap.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Halvern::Config {

namespace {

// StoreManagerIAP's constructor is protected, out of reach for make_unique; this derived type has
// a public one.
struct Holder : StoreManagerIAP {};

std::unique_ptr<StoreManagerIAP>& Slot() {
  static std::unique_ptr<StoreManagerIAP> slot;
  return slot;
}

const bool registered = Platform::ProcessState::Register(
    "payment.store_manager_iap", [] { Slot().reset(); }, Platform::ProcessState::kFeatures);

// The member pointer chooses the field to compare, so both lookups share one scan and one log
// format; what only names the field in the log.
std::shared_ptr<ProductInfoIAP> FindBy(const std::vector<std::shared_ptr<ProductInfoIAP>>& products,
                                       std::string ProductInfoIAP::*member, const std::string& value,
                                       const char* what) {
  for (const auto& product : products)
    if (product && (*product).*member == value) return product;
  Platform::Log::Error(std::string("IAP product not fount by ") + what + " : " + value +
                       ", products list count : " + std::to_string(products.size()));
  return nullptr;
}

}  // namespace

StoreManagerIAP& StoreManagerIAP::Instance() {
  (void)registered;
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<Holder>();
    // Runs once the slot is filled, so a hook that calls Instance() gets this list instead of
    // starting to make another.
    slot->AdjustProducts();
  }
  return *slot;
}

std::shared_ptr<ProductInfoIAP> StoreManagerIAP::GetProduct(const std::string& id) const {
  return FindBy(products, &ProductInfoIAP::id, id, "id");
}

std::shared_ptr<ProductInfoIAP> StoreManagerIAP::GetProductByChannelId(const std::string& channelId) const {
  return FindBy(products, &ProductInfoIAP::channelId, channelId, "channelId");
}

void StoreManagerIAP::ReplaceProducts(const std::vector<std::shared_ptr<ProductInfoIAP>>& productInfos,
                                      bool clearOldInfos) {
  if (clearOldInfos) products.clear();
  for (const auto& given : productInfos) {
    if (!given) continue;
    // The search also covers products appended earlier in this loop, so c=3 followed by c=30 in
    // one batch ends as the single entry c=30.
    auto same = std::find_if(products.begin(), products.end(),
                             [&](const auto& listed) { return listed && listed->id == given->id; });
    if (same != products.end()) *same = given;
    else products.push_back(given);
  }
}

void StoreManagerIAP::SetProductsInvalid() {
  for (const auto& product : products)
    if (product) product->price = -1;
}

}  // namespace Halvern::Config
