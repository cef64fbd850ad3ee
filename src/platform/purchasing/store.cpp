#include "platform/purchasing/store.h"

#include <mutex>

#include "platform/base/process_state.h"
#include "platform/purchasing/desktop_store.h"

namespace Platform::Purchasing {
namespace {

std::mutex installed_mu;
std::shared_ptr<StoreModule> installed;

const bool registered = ProcessState::Register(
    "purchasing.store_module",
    [] {
      std::lock_guard lock(installed_mu);
      installed.reset();
    },
    ProcessState::kPlatform);

}  // namespace

const char* ToString(ProductType type) noexcept {
  switch (type) {
    case ProductType::Consumable: return "Consumable";
    case ProductType::NonConsumable: return "NonConsumable";
    case ProductType::Subscription: return "Subscription";
  }
  return "Unknown";
}

const char* ToString(InitFailureReason reason) noexcept {
  switch (reason) {
    case InitFailureReason::StoreUnavailable: return "StoreUnavailable";
    case InitFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitFailureReason::AppNotKnown: return "AppNotKnown";
  }
  return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) noexcept {
  switch (reason) {
    case PurchaseFailureReason::StoreUnavailable: return "StoreUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  return "Unknown";
}

std::shared_ptr<StoreModule> StoreModule::Default() {
  (void)registered;
  {
    std::lock_guard lock(installed_mu);
    if (installed) return installed;
  }
  return DesktopStore::Get();
}

void StoreModule::Install(std::shared_ptr<StoreModule> module) {
  std::lock_guard lock(installed_mu);
  installed = std::move(module);
}

StoreConfiguration StoreConfiguration::For(std::shared_ptr<StoreModule> module) {
  return StoreConfiguration(module ? std::move(module) : StoreModule::Default());
}

StoreConfiguration& StoreConfiguration::AddProduct(std::string id, ProductType type) {
  std::string store_id = id;
  products_.push_back({std::move(id), std::move(store_id), type});
  return *this;
}

void InitializePurchasing(const std::shared_ptr<StoreListener>& listener, const StoreConfiguration& configuration) {
  configuration.Module()->Initialize(listener, configuration.Products());
}

}  // namespace Platform::Purchasing
