// The Google Play agent's pending-order cache: "OCahce.txt" in the persistent data path.
#include <algorithm>
#include <filesystem>

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/encrypt_handler.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "payment/agents/google_play_pay_agent.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

namespace {
constexpr const char* kNoCacheYet = "[中台] GooglePay 目前还未有订单缓存";
}  // namespace

std::string GooglePlayPayAgent::OrderCachePath() {
  GameConfigPath = (std::filesystem::path(Platform::Application::PersistentDataPath()) / kOrderCacheFile).string();
  return GameConfigPath;
}

std::optional<GooglePlayPayAgent::OrderCaches> GooglePlayPayAgent::ReadOrderCache() {
  const std::string path = OrderCachePath();
  Platform::Log::Info("路径打印" + path);
  const std::optional<std::string> text = Platform::Files::ReadIfPresent(path);
  if (!text || text->empty()) return std::nullopt;
  try {
    const std::string plain = EncryptHandler::Decrypt(*text, CryptSettings::PendingOrderKey());
    if (plain.empty()) return std::nullopt;
    return Platform::Json::FromDocument<std::optional<OrderCaches>>(JsonUtil::ParseDecrypted(plain));
  } catch (const std::exception& e) {
    // The messages name no content: the cache holds purchase tokens. The text may still hold
    // orders (another build's key): it is kept, not replaced by the next save.
    Platform::Log::Error(std::string("[中台] GooglePlay 反序列化订单缓存失败！") + e.what());
    Platform::Log::Error("[中台] GooglePlay order cache kept aside as " + Platform::Files::MoveAside(path));
    return std::nullopt;
  }
}

std::optional<GooglePlayPayAgent::OrderCaches> GooglePlayPayAgent::LoadOrderCaches() {
  try {
    return ReadOrderCache();
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("[中台] GooglePlay 反序列化订单缓存失败！") + e.what());
    return std::nullopt;
  }
}

void GooglePlayPayAgent::SaveOrderCache(const OrderCaches& cache) {
  // WriteFile replaces the file atomically, mode 0600.
  JsonUtil::SaveJsonWithCrypt(cache, OrderCachePath(), CryptSettings::PendingOrderKey());
}

void GooglePlayPayAgent::callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) {
  std::optional<OrderCaches> cache = ReadOrderCache();
  if (!cache) {
    Platform::Log::Info(kNoCacheYet);
    cache.emplace();
  }
  auto& list = cache->orderList;
  for (const auto& order : orders) {
    auto same = std::find_if(list.begin(), list.end(), [&](const CacheOrderInfo& kept) {
      return kept.ThirdPartyOrderId == order.ThirdPartyOrderId && kept.OrderId == order.OrderId;
    });
    if (same != list.end())
      *same = order;
    else
      list.push_back(order);
  }
  SaveOrderCache(*cache);
}

void GooglePlayPayAgent::AddKeptOrders() {
  const std::optional<OrderCaches> cache = LoadOrderCaches();
  if (!cache) return;
  size_t added = 0;
  for (const auto& kept : cache->orderList) {
    const bool fetched = std::any_of(resultOrderList.begin(), resultOrderList.end(), [&](const ParamPay& order) {
      return order.channelOrderId == kept.ThirdPartyOrderId && order.orderId == kept.OrderId;
    });
    if (fetched) continue;
    resultOrderList.push_back(ParamPay{.orderId = kept.OrderId, .productId = kept.ProductId,
                                       .purchaseToken = kept.PurchaseToken, .channelOrderId = kept.ThirdPartyOrderId,
                                       .extra = kept.Extra, .dateTimeOffset = kept.Created_at});
    ++added;
  }
  if (added > 0) Platform::Log::Info("[中台] GooglePlay 历史订单加入缓存的订单，数量：" + std::to_string(added));
}

void GooglePlayPayAgent::RemoveOrderFromPendingKeychain(const std::string& thirdId) {
  std::optional<OrderCaches> cache;
  try {
    cache = ReadOrderCache();
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("[中台] GooglePlay order cache stays as it is: ") + e.what());
    return;
  }
  if (!cache) {
    Platform::Log::Info(kNoCacheYet);
    return;
  }
  auto& list = cache->orderList;
  const auto kept = std::remove_if(list.begin(), list.end(),
                                   [&](const CacheOrderInfo& order) { return order.ThirdPartyOrderId == thirdId; });
  if (kept == list.end()) return;
  list.erase(kept, list.end());
  SaveOrderCache(*cache);
}

}  // namespace Halvern::Agent
