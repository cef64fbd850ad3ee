/*
 * Builds store products and edits them in place; the price stays an integer until PriceText
 * renders it. Nothing here checks a value: a price of 0 or less is stored as given and shows up
 * only in IsValid and in the empty text. The fields are public, so the setters add just chaining,
 * each returning the same object.
 */
#include "payment/agents/product_info_iap.h"

#include "payment/agents/price_text.h"

namespace Halvern::Config {

ProductInfoIAP::ProductInfoIAP(std::string id, std::string displayName, std::string isoCurrencyCode)
    : id(std::move(id)), displayName(std::move(displayName)), isoCurrencyCode(std::move(isoCurrencyCode)) {}

ProductInfoIAP::ProductInfoIAP(std::string id, int32_t count) : id(std::move(id)), count(count) {}

ProductInfoIAP::ProductInfoIAP(std::string id, std::string displayName, int32_t price)
    : ProductInfoIAP(std::move(id), std::move(displayName), std::string()) {
  // Set in the body because a constructor that delegates to another cannot initialise members of
  // its own.
  this->price = price;
}

ProductInfoIAP::ProductInfoIAP(std::string id, std::string displayName, int32_t price, ConsumeType consumeType)
    : ProductInfoIAP(std::move(id), std::move(displayName), price) {
  this->consumeType = consumeType;
}

std::string ProductInfoIAP::PriceText() const {
  // Without this, a price never set would read "0.00" and an invalid product's -1 would read
  // "-0.01".
  if (price <= 0) return {};
  return FormatHundredths(price, DecimalSeparator());
}

ProductInfoIAP& ProductInfoIAP::SetId(std::string value) {
  id = std::move(value);
  return *this;
}
ProductInfoIAP& ProductInfoIAP::SetCount(int32_t value) {
  count = value;
  return *this;
}
ProductInfoIAP& ProductInfoIAP::SetDisplayName(std::string value) {
  displayName = std::move(value);
  return *this;
}
ProductInfoIAP& ProductInfoIAP::SetConsumable(ConsumeType value) {
  consumeType = value;
  return *this;
}
ProductInfoIAP& ProductInfoIAP::SetPrice(int32_t value) {
  price = value;
  return *this;
}
ProductInfoIAP& ProductInfoIAP::SetChannelId(std::string value) {
  channelId = std::move(value);
  return *this;
}

}  // namespace Halvern::Config
