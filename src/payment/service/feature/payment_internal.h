// Helpers shared by the payment feature's sources; not part of its interface.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "payment/service/feature/payment_records.h"
#include "payment/service/pay_records.h"
#include "platform/async/cancellation.h"
#include "platform/async/delay.h"
#include "platform/async/task.h"
#include "platform/base/log.h"
#include "service_core/errors/error_response.h"
#include "service_core/sdk_cache.h"

namespace Korvane::Services::Accounts::Features::detail {

using Platform::WithinTimeLimit;

// Seconds of a setting, or fallback when it does not read as a positive number.
std::chrono::milliseconds SecondsSetting(const char* key, int64_t fallback);

// "[中台] " + text, the line prefix of the channel side.
inline void AgentLog(const std::string& text) { Platform::Log::Info(std::string(Platform::kAgentLogPrefix) + text); }

// Moves the text under tag, which does not read, out of the way of the next write: to
// tag + ".unreadable", or ".unreadable.2", ".3"... when an earlier one is kept there, never
// replacing one. Raises what the cache raises when it cannot.
void KeepAside(Core::Libs::SdkCache& cache, const std::string& tag);

// The status's name ("Claimed"), or its number when it has none.
std::string StatusName(Korvane::Payment::V1::OrderStatus status);

// An error record's details as texts (a null value as "").
std::map<std::string, std::string> DetailsOf(const Core::Errors::ErrorResponse& error);

// The kind a pay-service error number is answered with; numbers a table does not list answer
// the kind's unknown member.
template <typename K>
struct ServiceErrorKind {
  int32_t error;
  K kind;
};

template <typename K, size_t N>
K KindOf(int32_t error, const ServiceErrorKind<K> (&table)[N], K otherwise) {
  for (const auto& row : table)
    if (row.error == error) return row.kind;
  return otherwise;
}

// Making an order.
inline constexpr ServiceErrorKind<PurchaseErrorKind> kOrderCreationErrors[] = {
    {1, PurchaseErrorKind::InvalidArguments},
    {2, PurchaseErrorKind::SkuNotFound},
    {3, PurchaseErrorKind::OrderAlreadyClaimed},
    {20005, PurchaseErrorKind::RegionNotSupported},
};

// Claiming one order (20004, PurchaseNeedLogin, is unknown here too).
inline constexpr ServiceErrorKind<ClaimOrderErrorKind> kClaimErrors[] = {
    {1, ClaimOrderErrorKind::InvalidArguments},
    {2, ClaimOrderErrorKind::OrderNotFound},
    {3, ClaimOrderErrorKind::OrderAlreadyClaimed},
    {20001, ClaimOrderErrorKind::OrderClosed},
    {20002, ClaimOrderErrorKind::OrderNotClaimable},
    {20003, ClaimOrderErrorKind::OrderAlreadyClaimed},
    {20005, ClaimOrderErrorKind::RegionNotSupported},
};

// Claiming every unshipped order at once.
inline constexpr ServiceErrorKind<ClaimOrderErrorKind> kClaimUnshippedErrors[] = {
    {1, ClaimOrderErrorKind::InvalidArguments},
    {3, ClaimOrderErrorKind::OrderAlreadyClaimed},
};

// The pay service's "already claimed".
inline constexpr int32_t kOrderAlreadyClaimed = 20003;

// Why an answer that came for a sign-in that has ended fails.
inline constexpr const char* kSignInEnded = "The sign-in this request was made for has ended.";

// Whether the stored order was stored for a player other than the one signed in for userId.
inline bool StoredForAnother(const Korvane::Payment::V1::Order& stored, int64_t userId) {
  return stored.Stored_for && *stored.Stored_for != userId;
}

}  // namespace Korvane::Services::Accounts::Features::detail
