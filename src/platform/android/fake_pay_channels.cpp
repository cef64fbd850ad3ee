#include "platform/android/fake_pay_channels.h"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/android/default_android_side.h"
#include "platform/android/default_android_side_internal.h"
#include "platform/base/errors.h"

namespace Platform::Android {

namespace {

// How a channel writes its history orders.
enum class HistoryForm { None, ChannelId, ChannelIdOnly, Full, XiaoMi };

struct ChannelKind {
  std::string type;
  HistoryForm history;
  std::vector<std::string> text_calls;  // calls answering a text, without arguments
  bool consume_and_loop = false;        // 4399's callConsumeAllOrders and callLoopOrder
};

const std::vector<ChannelKind>& Kinds() {
  static const std::vector<ChannelKind> kinds = {
      {"BaiDuPay", HistoryForm::None, {}},
      {"BiliBiliPay", HistoryForm::ChannelId, {}},
      {"ByteDancePay", HistoryForm::None, {"getRiskControlInfo"}},
      {"Game4399Pay", HistoryForm::ChannelId, {}, true},
      {"Game7723Pay", HistoryForm::None, {}},
      {"HuaWeiPay", HistoryForm::Full, {}},
      {"KuaiShouPay", HistoryForm::None, {"callGetChannelId"}},
      {"PingXXPay", HistoryForm::None, {}},
      {"ShangYouPay", HistoryForm::ChannelId, {"callGetPrePayInfo"}},
      {"UCPay", HistoryForm::None, {}},
      {"VivoPay", HistoryForm::ChannelIdOnly, {}},
      {"XiaoMiGlobalPay", HistoryForm::XiaoMi, {}},
  };
  return kinds;
}

std::string TwinClassOf(const std::string& type) { return std::string(kTwinPackage) + type + "Agent"; }

std::optional<std::string> DefaultTextAnswer(const std::string& call) {
  if (call == "getRiskControlInfo") return "fake-risk-control";
  if (call == "callGetChannelId") return "fake-channel";
  if (call == "callGetPrePayInfo") return "fake-pre-pay";
  return std::nullopt;
}

}  // namespace

namespace detail {

struct FakePayChannelsState {
  struct Channel {
    FakePayScript script;
    std::vector<FakeChannelOrder> orders;
  };

  std::mutex mu;
  std::map<std::string, Channel> channels;
  uint64_t next_number = 1;

  Channel& Of(const std::string& type) {
    auto it = channels.find(type);
    if (it == channels.end()) throw ArgumentException("No fake pay channel " + type + ".", "type");
    return it->second;
  }
  // Fills the ids an order was added without. Under mu.
  void Complete(const std::string& type, FakeChannelOrder& order) {
    const std::string n = std::to_string(next_number++);
    if (order.channel_order_id.empty()) order.channel_order_id = type + "-" + n;
    if (order.purchase_token.empty()) order.purchase_token = "token-" + type + "-" + n;
  }
};

}  // namespace detail

namespace {

using detail::Arity;
using detail::FakePayChannelsState;
using detail::Texts;

// To the agent the twin was linked to; nobody hears a twin that was never linked.
void Answer(FakeCallContext& c, const std::string& method, const std::string& text) {
  FakeValue path = c.Self().Field(detail::kLinkedPathField);
  if (path.IsNull()) return;
  c.Fake().SendToEngine(path.Text(), method, text);
}

const char* OutcomeCallback(FakePayOutcome outcome) {
  switch (outcome) {
    case FakePayOutcome::Success: return "recvPaySuccess";
    case FakePayOutcome::Fail: return "recvPayFail";
    case FakePayOutcome::Cancel: return "recvPayCancel";
    case FakePayOutcome::Unknown: return "recvPayUnknown";
    case FakePayOutcome::Silent: break;
  }
  return nullptr;
}

nlohmann::ordered_json HistoryEntry(HistoryForm form, const FakeChannelOrder& order) {
  switch (form) {
    case HistoryForm::ChannelId:
      return {{"orderId", order.channel_order_id}, {"productId", order.product_id}};
    case HistoryForm::ChannelIdOnly:
      return {{"orderId", order.channel_order_id}};
    case HistoryForm::Full:
      return {{"orderId", order.order_id},
              {"productId", order.product_id},
              {"purchaseToken", order.purchase_token},
              {"channelOrderId", order.channel_order_id}};
    case HistoryForm::XiaoMi:
      return {{"isFinish", false},
              {"orderId", order.order_id},
              {"productId", order.product_id},
              {"purchaseToken", order.purchase_token},
              {"channelOrderId", order.channel_order_id}};
    case HistoryForm::None: break;
  }
  return {};
}

void InstallChannel(FakeAndroid& fake, const std::shared_ptr<FakePayChannelsState>& state, const ChannelKind& kind) {
  auto twin = fake.Class(TwinClassOf(kind.type)).Extends(std::string(kTwinBaseClassName));
  const std::string type = kind.type;
  const bool json_callbacks = kind.history == HistoryForm::XiaoMi;

  twin.On("callPay", [state, type, json_callbacks](FakeCallContext& c) {
    Arity(c, 5);
    const std::string order_id = c.Text(0);
    const std::string product_id = c.Text(1);
    c.Text(2);
    c.Text(3);
    const std::string extra = c.Text(4);
    FakePayOutcome outcome;
    std::string text;
    {
      std::lock_guard lock(state->mu);
      auto& channel = state->Of(type);
      outcome = channel.script.outcome;
      FakeChannelOrder order{.order_id = order_id, .product_id = product_id};
      state->Complete(type, order);
      if (outcome == FakePayOutcome::Success) channel.orders.push_back(order);
      if (json_callbacks) {
        text = nlohmann::ordered_json{{"orderId", order_id},
                                      {"productId", product_id},
                                      {"purchaseToken", order.purchase_token}}
                   .dump();
      } else {
        text = order_id + ";" + product_id + ";" + channel.script.callback_extra.value_or(extra);
      }
    }
    if (const char* callback = OutcomeCallback(outcome)) Answer(c, callback, text);
  });

  twin.On("callConfirmPaySuccess", Texts(1, [state, type](FakeCallContext& c) {
            const std::string id = c.Text(0);
            std::lock_guard lock(state->mu);
            for (auto& order : state->Of(type).orders)
              if (order.channel_order_id == id) order.confirmed = true;
            return FakeValue();
          }));

  twin.On("callRequestProductInfo", Texts(2, [state, type, json_callbacks](FakeCallContext& c) {
            if (!json_callbacks) return FakeValue();
            const std::string ids = c.Text(1);
            if (ids.empty()) return FakeValue();
            bool ready;
            nlohmann::ordered_json answer = nlohmann::ordered_json::array();
            {
              std::lock_guard lock(state->mu);
              const auto& script = state->Of(type).script;
              ready = script.products_ready;
              std::vector<std::string> asked;
              for (size_t start = 0;;) {
                size_t comma = ids.find(',', start);
                asked.push_back(ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
              }
              for (const auto& product : script.products)
                if (std::find(asked.begin(), asked.end(), product.id) != asked.end())
                  answer.push_back({{"id", product.id},
                                    {"price", product.price},
                                    {"isoCurrencyCode", product.iso_currency_code},
                                    {"localizedPriceString", product.localized_price},
                                    {"isFinish", false}});
              answer.push_back({{"isFinish", true}});
            }
            if (!ready) Answer(c, "recvSdkNotReady", "");
            else Answer(c, "recvProductInfoSuccess", answer.dump());
            return FakeValue();
          }));

  if (kind.history != HistoryForm::None) {
    const HistoryForm form = kind.history;
    twin.On("callGetHistoryOrders", Texts(1, [state, type, form](FakeCallContext& c) {
              std::vector<std::string> answers;
              {
                std::lock_guard lock(state->mu);
                const auto& channel = state->Of(type);
                if (!channel.script.answer_history) return FakeValue();
                std::vector<nlohmann::ordered_json> entries;
                for (const auto& order : channel.orders)
                  if (!order.confirmed) entries.push_back(HistoryEntry(form, order));
                const size_t batch = form == HistoryForm::XiaoMi && channel.script.history_batch > 0
                                         ? channel.script.history_batch
                                         : std::max<size_t>(entries.size(), 1);
                for (size_t start = 0; start < entries.size() || answers.empty(); start += batch) {
                  nlohmann::ordered_json array = nlohmann::ordered_json::array();
                  for (size_t i = start; i < std::min(entries.size(), start + batch); ++i) array.push_back(entries[i]);
                  if (form == HistoryForm::XiaoMi && start + batch >= entries.size())
                    array.push_back({{"isFinish", true}});
                  answers.push_back(array.dump());
                }
              }
              for (const auto& answer : answers) Answer(c, "recvHistoryOrders", answer);
              return FakeValue();
            }));
  }

  for (const auto& call : kind.text_calls) {
    twin.On(call, Texts(0, [state, type, call](FakeCallContext&) -> FakeValue {
              std::lock_guard lock(state->mu);
              const auto& answers = state->Of(type).script.text_answers;
              auto it = answers.find(call);
              return FakeValue(it != answers.end() ? it->second : DefaultTextAnswer(call));
            }));
  }

  if (kind.consume_and_loop) {
    twin.On("callConsumeAllOrders", Texts(0));
    twin.On("callLoopOrder", Texts(1));
  }
}

}  // namespace

const std::vector<std::string>& FakePayChannelTypes() {
  static const std::vector<std::string> types = [] {
    std::vector<std::string> out;
    for (const auto& kind : Kinds()) out.push_back(kind.type);
    return out;
  }();
  return types;
}

std::shared_ptr<FakePayChannelsState> detail::InstallPayChannels(FakeAndroid& fake) {
  auto state = std::make_shared<FakePayChannelsState>();
  for (const auto& kind : Kinds()) state->channels[kind.type];
  for (const auto& kind : Kinds()) InstallChannel(fake, state, kind);
  return state;
}

std::string FakePayChannel::TwinClass() const { return TwinClassOf(type_); }

FakePayScript FakePayChannel::Script() const {
  std::lock_guard lock(state_->mu);
  return state_->Of(type_).script;
}

void FakePayChannel::Update(const std::function<void(FakePayScript&)>& change) const {
  std::lock_guard lock(state_->mu);
  change(state_->Of(type_).script);
}

std::vector<FakeChannelOrder> FakePayChannel::Orders() const {
  std::lock_guard lock(state_->mu);
  return state_->Of(type_).orders;
}

FakeChannelOrder FakePayChannel::AddOrder(FakeChannelOrder order) const {
  std::lock_guard lock(state_->mu);
  auto& channel = state_->Of(type_);
  state_->Complete(type_, order);
  channel.orders.push_back(order);
  return order;
}

void FakePayChannel::LoopOrder(const std::string& channel_order_id) const {
  auto& fake = FakeAndroid::Get();
  for (const auto& twin : fake.Objects(TwinClass())) {
    FakeValue path = twin.Field(detail::kLinkedPathField);
    if (!path.IsNull()) fake.SendToEngine(path.Text(), "recvLoopOrder", channel_order_id);
  }
}

}  // namespace Platform::Android
