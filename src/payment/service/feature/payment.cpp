// The feature itself and its product list: construction, the pay agent, the SKU listing with its
// cache, sharing and throttle, the installation into the pay agent and the display prices.
#include "payment/service/feature/payment.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "agent_hub/config/agent_config.h"
#include "agent_hub/log/log_utils.h"
#include "agent_hub/util/throttle_utils.h"
#include "payment/agents/price_text.h"
#include "payment/agents/web/global_aggregation_agent.h"
#include "payment/service/feature/display_price.h"
#include "payment/service/feature/payment_internal.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/json/json.h"

namespace Korvane::Services::Accounts::Features {

using Halvern::Agent::BasePayAgent;
using Korvane::Payment::V1::ListSKURequest;
using Korvane::Payment::V1::SKUType;

bool Payment::isReady = false;

namespace {

std::atomic<uint64_t> process_generation{0};

const bool registered = [] {
  Platform::Settings::Define(Payment::kPayCallbackTimeLimitKey, "900");
  Platform::Settings::Define(Payment::kStorePriceTimeLimitKey, "15");
  return Platform::ProcessState::Register("payment.feature", [] {
    Payment::isReady = false;
    ++process_generation;
  }, Platform::ProcessState::kFeatures);
}();

// Reads the item configuration of a SKU; nullopt (logged) when it is absent or unreadable.
std::optional<GenericItemConfig> ItemConfigOf(const Korvane::Payment::V1::SKU& sku) {
  if (!sku.Item_config) {
    Platform::Log::Error("sku " + sku.Id.ToString() + " has no item config; its product request is empty");
    return std::nullopt;
  }
  try {
    return GenericItemConfig::Read(*sku.Item_config);
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "sku " + sku.Id.ToString() + " item config");
    return std::nullopt;
  }
}

BasePayAgent::ProductRequestInfo ToRequest(const Korvane::Payment::V1::SKU& sku) {
  auto config = ItemConfigOf(sku);
  if (!config) return {};
  BasePayAgent::ProductRequestInfo info;
  info.id = config->ProductId;
  info.PropId = config->PropId;
  info.skuId = sku.Id.ToString();
  info.ItemConfig = *sku.Item_config;
  info.consumeType = sku.Type == SKUType::Consumable      ? BasePayAgent::ConsumeType::Consumable
                     : sku.Type == SKUType::Subscription ? BasePayAgent::ConsumeType::Subscription
                                                         : BasePayAgent::ConsumeType::UnConsumable;
  info.SkuPayType = static_cast<Halvern::Agent::SkuPayType>(static_cast<int32_t>(sku.Pay_type));
  auto name = [](auto value) {
    auto n = Platform::Json::EnumName(value);
    return n ? std::string(*n) : std::to_string(static_cast<int32_t>(value));
  };
  const char* consume = info.consumeType == BasePayAgent::ConsumeType::Consumable     ? "Consumable"
                        : info.consumeType == BasePayAgent::ConsumeType::Subscription ? "Subscription"
                                                                                      : "UnConsumable";
  Halvern::LogUtils::ShowLog("Payment", "sku:" + info.skuId + " productId:" + info.id + " consumeType:" + consume +
                                            ",PayType:" + name(sku.Pay_type) + " payType:" + name(info.SkuPayType));
  return info;
}

}  // namespace

QueryOrderRetryError::QueryOrderRetryError(QueryOrderRetryConditionKind kind)
    : Platform::Exception(std::string(Platform::Json::EnumName(kind).value_or("OrderNotClaimable"))), kind_(kind) {}

namespace detail {
std::chrono::milliseconds SecondsSetting(const char* key, int64_t fallback) {
  try {
    const double seconds = std::stod(Platform::Settings::Get(key));
    if (seconds > 0) return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  } catch (...) {
  }
  return std::chrono::milliseconds(fallback * 1000);
}
}  // namespace detail

Payment::LegacyOrder Payment::LegacyOrder::From(const ParamPay& pay) {
  return LegacyOrder{pay.productId, pay.channelOrderId, pay.purchaseToken, pay.orderId, pay.dateTimeOffset, pay.extra};
}

Payment::Payment(std::shared_ptr<Platform::Http::HttpClient> http, bool disableLoadingScreen)
    : generation_(process_generation.load()), http_(http) {
  _WaitForGetMetaProductsInfoObservable = MetaAnswer{};
  Client = std::make_shared<Korvane::Payment::V1::PayClient>(http->BaseAddress(), http);
  if (!Sdk::AccountStateManager::Instance())
    throw Platform::InvalidOperationException("The payment feature needs the account SDK first.");
  State = PaymentState{.DisableLoadingScreen = disableLoadingScreen, .LegacyOrdersCache = {}};
  Halvern::ThrottleUtils::AddThrottleMethod(Halvern::ThrottleConfig{.Tag = "Pay",
                                                                    .DetectTimes = 1000,
                                                                    .LimitCounts = 3,
                                                                    .DeltaTimes = 3000,
                                                                    .CurrentCounts = 0,
                                                                    .BaseLockTime = 3000});
  Sdk::SdkEvents::LoginResultAction.Add(Utils::Handler<void(const Sdk::AccountEventResult&)>::Of<&Payment::InitializePayAgent>(this));
}

Payment::~Payment() {
  // A purchase waiting for its channel holds no feature: it ends now, and nothing of it outlives
  // the feature.
  EndPayWait();
  Sdk::SdkEvents::LoginResultAction.Remove(
      Utils::Handler<void(const Sdk::AccountEventResult&)>::Of<&Payment::InitializePayAgent>(this));
  if (query_order_registered_) {
    if (auto hub = _adaptor.AgentHub()) hub->Callback().onQueryOrder.Remove(query_order_token_);
  }
}

void Payment::ThrowIfGone() const {
  if (generation_ != process_generation.load()) throw Platform::ObjectDisposedException("Payment");
}

std::shared_ptr<Sdk::AccountStateManager> Payment::StateManager() const {
  auto manager = Sdk::AccountStateManager::Instance();
  if (!manager) throw Platform::InvalidOperationException("The account SDK is not started.");
  return manager;
}

std::shared_ptr<Payment::PayAgent> Payment::GetPayAgent() const {
  auto key = StateManager()->Config().GetDefaultPayTypeKey();
  auto agent = _adaptor.AgentHub() ? _adaptor.AgentHub()->GetPayAgent(key) : nullptr;
  if (!agent) throw Platform::InvalidOperationException("PayAgent not found");
  return agent;
}

void Payment::InitializePayAgent(const Sdk::AccountEventResult& result) {
  if (!result || !result->IsOk()) return;
  ListSku(false).Subscribe([](const ListSkuAnswer&) {}, [](std::exception_ptr) {});
}

// ---- SKU list ----

Platform::Rx::Observable<ListSkuAnswer> Payment::ListSku(bool forceRefresh) {
  std::lock_guard lock(lockObject);
  Platform::Log::Info("客户端开始拉取Sku");
  if (waitObservable) {
    Platform::Log::Info("当前有ListSku任务在进行，需要等待统一返回的结果！");
    return *waitObservable;
  }
  if (skuCache && (*skuCache)->IsOk() && !forceRefresh &&
      (Platform::DateTime::Now() - lastCacheTime).Duration() <= refreshInterval) {
    Platform::Log::Info("当前sku缓存有效，直接返回");
    return Platform::Rx::Return(*skuCache);
  }
  if (!Halvern::ThrottleUtils::CanExecute("Pay")) {
    Platform::Log::Info("太频繁");
    return Platform::Rx::Return(Err<std::vector<SKU>>(
        ListSkuErrorKind::ListSkutThrottled, std::make_exception_ptr(Platform::Exception("调用接口太频繁！"))));
  }
  auto request = MakeSkuRequest();
  waitObservable = request;
  return request;
}

Platform::Rx::Observable<ListSkuAnswer> Payment::MakeSkuRequest() {
  const uint64_t id = ++sku_request_;
  std::weak_ptr<Payment> weak = weak_from_this();
  auto clear = [weak, id] {
    auto self = weak.lock();
    if (!self) return;
    std::lock_guard lock(self->lockObject);
    if (self->sku_request_ == id) self->waitObservable.reset();
  };
  return Platform::Rx::FromAsync([weak] {
           auto self = weak.lock();
           if (!self) throw Platform::ObjectDisposedException("Payment");
           return self->RequestSkus();
         }) |
         Platform::Rx::Finally(clear) | Platform::Rx::ShareReplay();
}

Platform::Task<ListSkuAnswer> Payment::RequestSkus() {
  auto self = shared_from_this();
  ListSkuAnswer result;
  try {
    auto listing = Client->ListSKUAsync(ListSKURequest{});
    auto reply = co_await listing;
    ThrowIfGone();
    result = Ok<std::vector<SKU>, ListSkuErrorKind>(reply.Skus);
    auto installing = InstallSkus(result);
    const bool ready = co_await installing;
    ThrowIfGone();
    result = ready ? OverrideLocalizedPrice(result->Data()) : Err<std::vector<SKU>>(ListSkuErrorKind::PaymentModuleNotReady);
  } catch (...) {
    result = Err<std::vector<SKU>>(ListSkuErrorKind::UnknownError, std::current_exception());
  }
  if (result->IsOk()) {
    std::lock_guard lock(lockObject);
    skuCache = result;
    lastCacheTime = Platform::DateTime::Now();
    Platform::Log::Info("RealTime GetSku Success, Update Cache");
  }
  isReady = true;
  co_return result;
}

Platform::Rx::Observable<bool> Payment::InstallSkuListForNativeClient(std::optional<ListSkuAnswer> listSkusResult) {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::FromAsync([weak, listSkusResult] {
    auto self = weak.lock();
    if (!self) throw Platform::ObjectDisposedException("Payment");
    return self->InstallSkus(listSkusResult);
  });
}

Platform::Task<bool> Payment::InstallSkus(std::optional<ListSkuAnswer> listSkusResult) {
  auto self = shared_from_this();
  _WaitForGetMetaProductsInfoObservable = MetaAnswer{};
  ListSkuAnswer list;
  if (listSkusResult) {
    list = *listSkusResult;
  } else {
    try {
      auto listing = Client->ListSKUAsync(ListSKURequest{});
      auto reply = co_await listing;
      ThrowIfGone();
      list = Ok<std::vector<SKU>, ListSkuErrorKind>(reply.Skus);
    } catch (...) {
      list = Err<std::vector<SKU>>(ListSkuErrorKind::UnknownError, std::current_exception());
    }
  }
  if (!list || !list->IsOk()) co_return false;
  std::shared_ptr<PayAgent> agent;
  try {
    agent = GetPayAgent();
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "InstallSkuListForNativeClient");
    co_return false;
  }
  std::vector<BasePayAgent::ProductRequestInfo> infos;
  for (const auto& sku : list->Data()) infos.push_back(ToRequest(sku));
  agent->callRequestProductInfo(infos);
  const uint64_t wait = ++LastWaitMetaInfo;
  m_retryCount = 0;
  auto waiting = WaitForStorePrices(agent, wait);
  co_return co_await waiting;
}

Platform::Task<bool> Payment::WaitForStorePrices(std::shared_ptr<PayAgent> agent, uint64_t wait) {
  auto self = shared_from_this();
  const auto limit = detail::SecondsSetting(kStorePriceTimeLimitKey, 15);
  for (;;) {
    std::optional<MetaAnswer> answer;
    bool failed = false;
    try {
      // Tasks are made outside the co_await: temporaries inside one are not safe with this compiler.
      auto query = agent->callGetMetaProductsInfo();
      auto bounded = detail::WithinTimeLimit(query, limit);
      answer = co_await bounded;
    } catch (...) {
      failed = true;
      Platform::Log::Exception(std::current_exception(), "callGetMetaProductsInfo");
    }
    ThrowIfGone();
    // A newer wait took over: this one ends quietly.
    if (wait != LastWaitMetaInfo) co_return false;
    ++m_retryCount;
    if (answer && answer->isOk) {
      _WaitForGetMetaProductsInfoObservable = *answer;
      detail::AgentLog(Platform::Text::FormatIndexed("中台：获取原生商品信息成功 当前第{0}次", {std::to_string(m_retryCount)}));
      co_return true;
    }
    if (answer) {
      _WaitForGetMetaProductsInfoObservable = *answer;
      Platform::Log::Info(Platform::Text::FormatIndexed("中台：获取原生商品信息失败，3秒后重试 当前第{0}次，总计{1}次",
                                                  {std::to_string(m_retryCount), std::to_string(m_maxRetryCount)}));
    } else if (!failed) {
      Platform::Log::Warning("Store prices did not come in time, attempt " + std::to_string(m_retryCount));
    }
    auto pause = Platform::Delay(std::chrono::seconds(m_intervalTime));
    co_await pause;
    ThrowIfGone();
    if (wait != LastWaitMetaInfo) co_return false;
    if (m_retryCount >= m_maxRetryCount) {
      Platform::Log::Info(Platform::Text::FormatIndexed("中台：获取原生商品信息异常 Observable终止 当前第{0}",
                                                  {std::to_string(m_retryCount)}));
      co_return false;
    }
  }
}

ListSkuAnswer Payment::OverrideLocalizedPrice(std::vector<SKU> skus) {
  const MetaAnswer& products = _WaitForGetMetaProductsInfoObservable;
  if (!products.isOk) return Err<std::vector<SKU>>(ListSkuErrorKind::PaymentModuleNotReady);
  if (!products.Data) return Ok<std::vector<SKU>, ListSkuErrorKind>(std::move(skus));
  auto agent = GetPayAgent();
  // The aggregated agent sells through the store when the list has store SKUs, else through
  // its web pay, whose prices are the service's own.
  if (std::dynamic_pointer_cast<Halvern::Agent::GlobalAggregationAgent>(agent)) {
    std::vector<SKU> store, web;
    for (const auto& sku : skus) {
      if (sku.Pay_type == Korvane::Payment::V1::PayType::GooglePlay) store.push_back(sku);
      else if (sku.Pay_type == Korvane::Payment::V1::PayType::PayerMax) web.push_back(sku);
    }
    if (store.empty()) return Ok<std::vector<SKU>, ListSkuErrorKind>(std::move(web));
    skus = std::move(store);
  }
  for (auto& sku : skus) {
    std::optional<GenericItemConfig> config;
    if (sku.Item_config) config = GenericItemConfig::Read(*sku.Item_config);  // unreadable: the list fails
    if (!config || config->ProductId.empty()) {
      Platform::Log::Error(Platform::Text::FormatIndexed(
          "GM sku id{0}的itemConfig为null，或者其Item_config的ProductId为空，请检查", {sku.Id.ToString()}));
      continue;
    }
    BasePayAgent::MetaProductInfo product;
    for (const auto& p : *products.Data) {
      if (p.id == config->ProductId) {
        product = p;
        break;
      }
    }
    if (!product.price.empty()) {
      // The store writes its prices in the device's number format ("1,299.00", "4,99").
      auto rounded = RoundPrice(product.price, Halvern::Config::DecimalSeparator(), Halvern::Config::GroupingSeparator());
      if (!rounded) throw Platform::FormatException("The store price of " + config->ProductId + " is not a number.");
      sku.Loc_price = product.isoCurrencyCode + " " + *rounded;
      Halvern::LogUtils::ShowLog("Payment", "isoCurrencyCode:" + product.isoCurrencyCode +
                                                " nativeProduct:" + product.id + " " + product.price);
    }
    if (product.localizedPrice && !product.localizedPrice->empty()) {
      sku.Loc_price = *product.localizedPrice;
      Halvern::LogUtils::ShowLog("Payment", "localizedPrice:" + *product.localizedPrice);
    }
  }
  return Ok<std::vector<SKU>, ListSkuErrorKind>(std::move(skus));
}

GenericItemConfig GenericItemConfig::Read(const std::string& text) {
  return Platform::Json::Parse<GenericItemConfig>(text);
}

}  // namespace Korvane::Services::Accounts::Features
