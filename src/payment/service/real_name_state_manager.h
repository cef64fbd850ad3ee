// The purchase gate: whether the signed-in player may spend an amount, asked before any order
// is made. The real-name module installs the check (its anti-addiction client's spending rules
// and refusal view) when the facade creates it; the payment feature only asks, and a build
// without a check lets every purchase through.
//
//   RealNameStateManager::Instance().SetCanPurchaseFunc([client](double price) {
//     return client->CanPurchaseWithUI(price);
//   });
//   RealNameStateManager::Instance().CanPurchase(price).Subscribe([](const auto& answer) {
//     if (!answer->IsOk()) refuse(answer->Error().LocalizationMessage);
//   });
//
// The price passes through unchanged, in whatever unit the purchase's caller and the installed
// check agree on. Thread: any (the installed check is swapped and read under a lock).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/rx/observable.h"
#include "service_core/errors/result.h"

// A check's success. The gate itself only ever answers StatusCode -1, RemainingAmount 0 (no
// check installed).
class CanPurchaseResult {
 public:
  int32_t StatusCode = 0;
  double RemainingAmount = 0;
};

// A check's refusal; LocalizationMessage is the text the player was shown.
class CanPurchaseError {
 public:
  int32_t StatusCode = 0;
  std::string RawMessage{};
  std::string LocalizationMessage{};
};

class CheckCanPurchase : public Korvane::Services::Core::Result<CanPurchaseResult, CanPurchaseError> {};

class RealNameStateManager {
 public:
  using Answer = std::shared_ptr<Korvane::Services::Core::IResult<CanPurchaseResult, CanPurchaseError>>;
  // From a price to a one-value stream of the answer.
  using CanPurchaseFunc = std::function<Platform::Rx::Observable<Answer>(double price)>;

  // The one gate, made on first use.
  static RealNameStateManager& Instance();

  // Installs the check, replacing any earlier one.
  void SetCanPurchaseFunc(CanPurchaseFunc func);
  // The installed check's stream for price, unchanged. Without one: the log "This channel has
  // not found any anti-addiction library implementation. ..." and a stream of one success
  // {StatusCode -1, RemainingAmount 0}.
  Platform::Rx::Observable<Answer> CanPurchase(double price) const;

 private:
  RealNameStateManager() = default;

  mutable std::mutex mu_;
  CanPurchaseFunc _canPurchaseFunc;
};
