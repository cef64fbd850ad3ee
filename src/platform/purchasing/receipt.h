// The Apple-style app receipt: the account's in-app purchases as the store signs them over to
// the device, and the parser that reads its bytes. The receipt text handed out by the store's
// configuration is Base64 of those bytes.
//
//   AppleReceipt receipt = ReceiptParser::Parse(*Base64::Decode(config->appReceipt()));
//   for (const auto& entry : receipt.inAppPurchaseReceipts) ...
//
// Entries carry the purchase's product type as the store numbers it: 0 non-consumable,
// 1 consumable, 2 non-renewing subscription, 3 auto-renewing subscription.
//
// A receipt proves payments: it is never logged, and the parser's errors never quote it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/errors.h"

namespace Platform::Purchasing {

// Bytes that are no receipt.
PLATFORM_DECLARE_EXCEPTION(InvalidReceiptException, FormatException);
// A receipt without any content: the account made no purchase in this app (or the receipt was
// never fetched).
PLATFORM_DECLARE_EXCEPTION(EmptyReceiptException, InvalidReceiptException);

struct InAppPurchaseReceipt {
  std::string productID{};
  std::string transactionID{};
  std::string originalTransactionIdentifier{};
  DateTime purchaseDate{};
  DateTime originalPurchaseDate{};
  int productType = 1;
  std::optional<DateTime> subscriptionExpirationDate{};  // auto-renewing subscriptions only
};

struct AppleReceipt {
  std::vector<InAppPurchaseReceipt> inAppPurchaseReceipts{};
};

class ReceiptParser {
 public:
  // EmptyReceiptException for no bytes, InvalidReceiptException for bytes that are no receipt.
  static AppleReceipt Parse(std::string_view bytes);
  // The bytes of a receipt, as the store writes them.
  static std::string Write(const AppleReceipt& receipt);
};

// Whether a subscription entry has run out at now.
enum class ExpiryState { True, False, Unsupported };
// Unsupported for entries that are not auto-renewing subscriptions or that carry no
// expiration date.
ExpiryState IsExpired(const InAppPurchaseReceipt& entry, const DateTime& now);

}  // namespace Platform::Purchasing
