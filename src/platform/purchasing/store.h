// The device's in-app purchase store, as the store pay agent drives it: a store module the app
// configures with its products, a listener the store calls back, a controller that starts and
// confirms purchases, and the Apple-side extras (application user name, restoring
// transactions, the app receipt).
//
//   auto config = StoreConfiguration::For(StoreModule::Default());
//   config.AddProduct("gem_60", ProductType::Consumable);
//   InitializePurchasing(listener, config);        // later: listener->OnInitialized(controller, ext)
//   controller->InitiatePurchase(*controller->WithId("gem_60"), payload);
//                                                   // later: ProcessPurchase or OnPurchaseFailed
//   controller->ConfirmPendingPurchase(purchase);   // after the order was claimed
//
// A purchase the listener answers Pending stays open in the store until it is confirmed; the
// store hands open purchases over again after every start. Product records are values: each
// hand-over carries its own transaction id, receipt and application user name. Receipts are
// secrets (they prove a payment): nothing here logs one.
//
// Thread: main thread only. The store answers in later frames, never inside the call that asked.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Purchasing {

enum class ProductType { Consumable, NonConsumable, Subscription };
const char* ToString(ProductType type) noexcept;

enum class InitFailureReason { StoreUnavailable, NoProductsAvailable, AppNotKnown };
const char* ToString(InitFailureReason reason) noexcept;

enum class PurchaseFailureReason {
  StoreUnavailable, ExistingPurchasePending, ProductUnavailable, UserCancelled, PaymentDeclined, Unknown,
};
const char* ToString(PurchaseFailureReason reason) noexcept;

// What the listener makes of a purchase handed over: Complete closes it in the store at once,
// Pending keeps it open until ConfirmPendingPurchase.
enum class ProcessingResult { Complete, Pending };

struct ProductDefinition {
  std::string id{};               // the app's product id
  std::string storeSpecificId{};  // the store's own id; the app's id when the store has none
  ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
  std::string localizedPrice{};        // the price as a decimal number in invariant form ("4.99")
  std::string localizedPriceString{};  // as the store shows it ("$4.99")
  std::string isoCurrencyCode{};
  std::string localizedTitle{};
};

struct Product {
  ProductDefinition definition{};
  ProductMetadata metadata{};
  bool availableToPurchase = false;
  // Set on a purchase being handed over or failing; empty in the product collection.
  std::string transactionID{};
  std::string receipt{};              // a secret: never logged
  std::string applicationUsername{};  // the name the app set for the purchase, when the store kept it
  bool hasReceipt() const { return !receipt.empty(); }
};

// A transaction the store still holds open for a product.
struct HeldTransaction {
  std::string storeProductId{};
  std::string transactionId{};
};

class StoreController {
 public:
  virtual ~StoreController() = default;
  // The configured products the store knows, in configuration order.
  virtual std::vector<Product> AllProducts() const = 0;
  virtual std::optional<Product> WithId(std::string_view id) const = 0;
  // Starts a purchase; the answer comes to the listener.
  virtual void InitiatePurchase(const Product& product, const std::string& payload) = 0;
  // Closes the purchase of the product's transaction id; nothing for one the store does not hold.
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class AppleExtensions {
 public:
  virtual ~AppleExtensions() = default;
  // The name purchases started from now on carry (the app puts its order id there).
  virtual void SetApplicationUsername(const std::string& name) = 0;
  // Asks the store to hand over the account's earlier purchases; done(success) in a later frame.
  virtual void RestoreTransactions(std::function<void(bool success)> done) = 0;
  virtual void RefreshAppReceipt(std::function<void(const std::string& receipt)> success,
                                 std::function<void()> error) = 0;
  // The device's native probe for an unfinished transaction of a product.
  virtual std::optional<HeldTransaction> HeldTransactionOf(std::string_view storeProductId) const = 0;
};

class ExtensionProvider {
 public:
  virtual ~ExtensionProvider() = default;
  virtual std::shared_ptr<AppleExtensions> Apple() const = 0;
};

class AppleConfiguration {
 public:
  virtual ~AppleConfiguration() = default;
  virtual bool canMakePayments() const = 0;
  // The app receipt as Base64 text; empty when the device has none yet.
  virtual std::string appReceipt() const = 0;
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitializeFailed(InitFailureReason reason) = 0;
  virtual void OnInitializeFailed(InitFailureReason reason, const std::string& message) = 0;
  virtual ProcessingResult ProcessPurchase(const Product& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
  virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                             std::shared_ptr<ExtensionProvider> extensions) = 0;
};

// The store behind the configuration: the device's store, or the one a test installs.
class StoreModule {
 public:
  virtual ~StoreModule() = default;
  virtual std::shared_ptr<AppleConfiguration> Apple() = 0;
  // Starts the store with the products; the answer comes to the listener (held weakly).
  virtual void Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products) = 0;

  // The store of this device: the desktop store (desktop_store.h) unless another was installed.
  static std::shared_ptr<StoreModule> Default();
  // Installs module as the device's store until the next process-state reset (null: the default).
  static void Install(std::shared_ptr<StoreModule> module);
};

class StoreConfiguration {
 public:
  static StoreConfiguration For(std::shared_ptr<StoreModule> module);
  // Adds a product; the store's id is the app's id.
  StoreConfiguration& AddProduct(std::string id, ProductType type);
  std::shared_ptr<AppleConfiguration> Apple() const { return module_->Apple(); }
  const std::vector<ProductDefinition>& Products() const { return products_; }
  const std::shared_ptr<StoreModule>& Module() const { return module_; }

 private:
  explicit StoreConfiguration(std::shared_ptr<StoreModule> module) : module_(std::move(module)) {}
  std::shared_ptr<StoreModule> module_;
  std::vector<ProductDefinition> products_;
};

// Starts purchasing on the configuration's store with listener.
void InitializePurchasing(const std::shared_ptr<StoreListener>& listener, const StoreConfiguration& configuration);

}  // namespace Platform::Purchasing
