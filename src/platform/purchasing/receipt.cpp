#include "platform/purchasing/receipt.h"

#include <nlohmann/json.hpp>

namespace Platform::Purchasing {
namespace {

// The receipt's own form: {"in_app": [{"product_id": ..., "purchase_date": ISO 8601, ...}]}.
std::string Text(const nlohmann::json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) throw InvalidReceiptException("A receipt entry lacks " + std::string(key) + ".");
  return it->get<std::string>();
}

DateTime Date(const nlohmann::json& entry, const char* key) {
  auto date = DateTime::ParseIso8601(Text(entry, key));
  if (!date) throw InvalidReceiptException("A receipt entry has an unreadable " + std::string(key) + ".");
  return *date;
}

}  // namespace

AppleReceipt ReceiptParser::Parse(std::string_view bytes) {
  if (bytes.empty()) throw EmptyReceiptException("The receipt is empty.");
  nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("in_app") ||
      !document["in_app"].is_array())
    throw InvalidReceiptException("The bytes are no receipt.");
  AppleReceipt receipt;
  for (const auto& entry : document["in_app"]) {
    if (!entry.is_object()) throw InvalidReceiptException("A receipt entry is no object.");
    InAppPurchaseReceipt item;
    item.productID = Text(entry, "product_id");
    item.transactionID = Text(entry, "transaction_id");
    item.originalTransactionIdentifier = Text(entry, "original_transaction_id");
    item.purchaseDate = Date(entry, "purchase_date");
    item.originalPurchaseDate = Date(entry, "original_purchase_date");
    const auto type = entry.find("product_type");
    if (type == entry.end() || !type->is_number_integer()) throw InvalidReceiptException("A receipt entry lacks product_type.");
    item.productType = type->get<int>();
    if (entry.contains("expires_date")) item.subscriptionExpirationDate = Date(entry, "expires_date");
    receipt.inAppPurchaseReceipts.push_back(std::move(item));
  }
  return receipt;
}

std::string ReceiptParser::Write(const AppleReceipt& receipt) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& item : receipt.inAppPurchaseReceipts) {
    nlohmann::json entry = {
        {"product_id", item.productID},
        {"transaction_id", item.transactionID},
        {"original_transaction_id", item.originalTransactionIdentifier},
        {"purchase_date", item.purchaseDate.ToIso8601()},
        {"original_purchase_date", item.originalPurchaseDate.ToIso8601()},
        {"product_type", item.productType},
    };
    if (item.subscriptionExpirationDate) entry["expires_date"] = item.subscriptionExpirationDate->ToIso8601();
    entries.push_back(std::move(entry));
  }
  return nlohmann::json{{"in_app", std::move(entries)}}.dump();
}

ExpiryState IsExpired(const InAppPurchaseReceipt& entry, const DateTime& now) {
  if (entry.productType != 3 || !entry.subscriptionExpirationDate) return ExpiryState::Unsupported;
  return entry.subscriptionExpirationDate->UtcTicks() <= now.UtcTicks() ? ExpiryState::True : ExpiryState::False;
}

}  // namespace Platform::Purchasing
