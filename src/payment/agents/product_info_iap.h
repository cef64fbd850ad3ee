// One product of the store product list: its ids, name and price as the store reported them.
// The price is in hundredths of the currency unit (599 is 5.99); -1 marks a product made
// invalid (StoreManagerIAP::SetProductsInvalid).
//
//   auto gem = std::make_shared<ProductInfoIAP>("gem_60", "60 Gems", 599);
//   gem->SetChannelId("60gems").SetCount(1);
//   gem->PriceText();   // "5.99" under an English number format
//
// Products are shared objects: what one holder changes, every holder sees. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "agent_hub/agents/base_pay_agent.h"
#include "platform/json/record.h"

namespace Halvern::Config {

class ProductInfoIAP {
 public:
  using ConsumeType = Agent::BasePayAgent::ConsumeType;

  ProductInfoIAP() = default;
  ProductInfoIAP(std::string id, std::string displayName, std::string isoCurrencyCode);
  ProductInfoIAP(std::string id, int32_t count);
  ProductInfoIAP(std::string id, std::string displayName, int32_t price);
  ProductInfoIAP(std::string id, std::string displayName, int32_t price, ConsumeType consumeType);

  std::string id{};
  // A second id the caller gives the product (SetChannelId), for GetProductByChannelId.
  std::string channelId{};
  std::string displayName{};
  // Set by the caller; nothing in the pay agents reads it.
  int32_t count = 0;
  ConsumeType consumeType = ConsumeType::Consumable;
  int32_t price = 0;
  std::string localizedPrice{};
  std::string isoCurrencyCode{};

  bool Consumable() const { return consumeType == ConsumeType::Consumable; }
  bool IsValid() const { return price > 0; }
  // The empty text for a price of 0 or less; otherwise the price with exactly two decimals in
  // the current culture's number format (599 -> "5.99", 100 -> "1.00"). Exact for every price.
  std::string PriceText() const;

  ProductInfoIAP& SetId(std::string value);
  ProductInfoIAP& SetCount(int32_t value);
  ProductInfoIAP& SetDisplayName(std::string value);
  ProductInfoIAP& SetConsumable(ConsumeType value);
  ProductInfoIAP& SetPrice(int32_t value);
  ProductInfoIAP& SetChannelId(std::string value);
};

JSON_RECORD(ProductInfoIAP, id, channelId, displayName, count, consumeType, price, localizedPrice, isoCurrencyCode);

}  // namespace Halvern::Config
