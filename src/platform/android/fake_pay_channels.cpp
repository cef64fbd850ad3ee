/*
 * Plays the pay channels from one table: each row of Kinds becomes a twin class whose handlers
 * read the test's script and send callbacks to the linked agent. The handlers and the
 * FakePayChannel handles share one FakePayChannelsState, so a script change shows in the next call
 * and a successful callPay shows in Orders. Handlers build their answer texts while holding the
 * state's mutex and send them after releasing it. An order goes from callPay or AddOrder into the
 * channel's list, appears in history answers while unconfirmed, and drops out of them once
 * callConfirmPaySuccess names its channel order id.
 */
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
enum class HistoryForm { None, ChannelId, ChannelIdOnly, Full, XiaoMi, GooglePlay };

// One table row per channel. The history form does more than shape history entries: InstallChannel
// also uses it to choose the callPay text, the product answers and which history call is
// registered.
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
      {"GooglePlayPay", HistoryForm::GooglePlay, {}},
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

// Used only when the script has no entry for the call. A name not listed here gives nullopt, so a
// new text call in the table needs its default added here.
std::optional<std::string> DefaultTextAnswer(const std::string& call) {
  if (call == "getRiskControlInfo") return "fake-risk-control";
  if (call == "callGetChannelId") return "fake-channel";
  if (call == "callGetPrePayInfo") return "fake-pre-pay";
  return std::nullopt;
}

}  // namespace

namespace detail {

// Held by shared_ptr from the installed handlers and the test's handles alike, so it lives as long
// as either does. mu guards the scripts, the orders and the counter of all channels together.
struct FakePayChannelsState {
  struct Channel {
    FakePayScript script;
    std::vector<FakeChannelOrder> orders;
  };

  std::mutex mu;
  std::map<std::string, Channel> channels;
  // One counter for all channels, so two generated ids never share a number even across types.
  uint64_t next_number = 1;

  // Call with mu held and keep the reference no longer than the lock. A type not in the map throws
  // instead of being inserted, so a misspelt name does not quietly create an empty channel.
  Channel& Of(const std::string& type) {
    auto it = channels.find(type);
    if (it == channels.end()) throw ArgumentException("No fake pay channel " + type + ".", "type");
    return it->second;
  }
  // Fills the ids an order was added without. Under mu.
  void Complete(const std::string& type, FakeChannelOrder& order) {
    // The number is used up even when both ids were given. The first order completed without ids,
    // on BiliBiliPay, gets "BiliBiliPay-1" and "token-BiliBiliPay-1".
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

// Null means that nothing is to be sent; callPay tests for it before answering.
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

// Watch "orderId": the two ChannelId forms put the channel's order id there, the others the
// maker's. ordered_json keeps the members in the order written here.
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
    case HistoryForm::GooglePlay:
      return {{"orderId", order.order_id},
              {"productId", order.product_id},
              {"purchaseToken", order.purchase_token},
              {"channelOrderId", order.channel_order_id},
              {"extra", ""}};
    case HistoryForm::None: break;
  }
  return {};
}

// The history entries of the orders the channel still holds unconfirmed.
std::vector<nlohmann::ordered_json> UnconfirmedEntries(const FakePayChannelsState::Channel& channel,
                                                       HistoryForm form) {
  std::vector<nlohmann::ordered_json> entries;
  // Entries follow the list, so they come oldest first.
  for (const auto& order : channel.orders)
    if (!order.confirmed) entries.push_back(HistoryEntry(form, order));
  return entries;
}

// The ids of a "callRequestProductInfo", joined by ",".
std::vector<std::string> AskedIds(const std::string& ids) {
  std::vector<std::string> asked;
  // Splits without trimming or dropping anything: "a,,b" gives "a", "" and "b", and an empty text
  // gives one empty id. For "gem_60,gem_300" the first comma is at 6, so the first id is 6
  // characters from 0 and the next search starts at 7.
  for (size_t start = 0;;) {
    size_t comma = ids.find(',', start);
    asked.push_back(ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return asked;
}

bool Asked(const std::vector<std::string>& asked, const std::string& id) {
  return std::find(asked.begin(), asked.end(), id) != asked.end();
}

// items split into arrays of batch items (0: one array), at least one array.
std::vector<nlohmann::ordered_json> Batches(const std::vector<nlohmann::ordered_json>& items, size_t batch) {
  // The minimum of 1 matters when there are no items: a step of 0 would never advance the loop.
  if (batch == 0) batch = std::max<size_t>(items.size(), 1);
  std::vector<nlohmann::ordered_json> arrays;
  // The arrays.empty() test forces one pass for an empty list, because callers append a closing
  // record to arrays.back(). Five items with batch 2 start at 0, 2 and 4 and give arrays of 2, 2
  // and 1.
  for (size_t start = 0; start < items.size() || arrays.empty(); start += batch) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (size_t i = start; i < std::min(items.size(), start + batch); ++i) array.push_back(items[i]);
    arrays.push_back(std::move(array));
  }
  return arrays;
}

// A store product as the Google Play twin writes it; the price text becomes a JSON number.
nlohmann::ordered_json GoogleSkuRecord(const FakeChannelProduct& product) {
  // Parsing without exceptions yields a discarded value for bad text, which is not a number and so
  // becomes 0. "4.99" turns into the number 4.99, while "US$4.99" or an empty price turns into 0.
  nlohmann::ordered_json price = nlohmann::ordered_json::parse(product.price, nullptr, false);
  if (!price.is_number()) price = 0;
  return {{"id", product.id},
          {"skuType", "inapp"},
          {"metadata",
           {{"localizedPriceString", product.localized_price},
            {"localizedTitle", product.title},
            {"isoCurrencyCode", product.iso_currency_code},
            {"localizedDescription", ""},
            {"localizedPrice", price}}},
          {"availableToPurchase", true},
          {"transactionID", "GPA.fake-" + product.id},
          {"receipt", "fake-receipt-" + product.id},
          {"isFinish", false}};
}

// The Google Play twin's product answers: the asked products in batches, the finish record
// closing the last one.
std::vector<std::string> GoogleProductAnswers(const FakePayScript& script, const std::vector<std::string>& asked) {
  // Records follow the order of the script's products, not of the request; unknown ids are left
  // out and an id asked twice gives one record.
  std::vector<nlohmann::ordered_json> records;
  for (const auto& product : script.products)
    if (Asked(asked, product.id)) records.push_back(GoogleSkuRecord(product));
  std::vector<std::string> answers;
  auto arrays = Batches(records, script.product_batch);
  // Added after the split, so the last answer may hold one record more than product_batch: three
  // matches with batch 2 give two products, then one product and the finish record. With no match
  // the finish record goes out alone, so the result is never empty.
  arrays.back().push_back({{"isFinish", true}});
  for (const auto& array : arrays) answers.push_back(array.dump());
  return answers;
}

// Registers the handlers of one twin class. They capture the type and the form by value and look
// the channel up on each call, so nothing in them points into the table row or keeps a reference
// into the state between calls.
void InstallChannel(FakeAndroid& fake, const std::shared_ptr<FakePayChannelsState>& state, const ChannelKind& kind) {
  auto twin = fake.Class(TwinClassOf(kind.type)).Extends(std::string(kTwinBaseClassName));
  const std::string type = kind.type;
  const HistoryForm form = kind.history;

  twin.On("callPay", [state, type, form](FakeCallContext& c) {
    Arity(c, 5);
    const std::string order_id = c.Text(0);
    const std::string product_id = c.Text(1);
    // The product name and the price are read but reach neither the order nor the answer.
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
      // Done for every outcome, not just success, because the JSON texts below carry the purchase
      // token of a failed or cancelled payment as well. Such a payment therefore also uses up a
      // number.
      state->Complete(type, order);
      // The kept order has the order id callPay got, even when the script makes the callback
      // report another one.
      if (outcome == FakePayOutcome::Success) channel.orders.push_back(order);
      const std::string answered_id = channel.script.callback_order_id.value_or(order_id);
      const std::string answered_extra = channel.script.callback_extra.value_or(extra);
      if (form == HistoryForm::XiaoMi) {
        text = nlohmann::ordered_json{{"orderId", answered_id},
                                      {"productId", product_id},
                                      {"purchaseToken", order.purchase_token}}
                   .dump();
      } else if (form == HistoryForm::GooglePlay) {
        text = nlohmann::ordered_json{{"orderId", answered_id},
                                      {"productId", product_id},
                                      {"purchaseToken", order.purchase_token},
                                      {"channelOrderId", order.channel_order_id},
                                      {"extra", answered_extra}}
                   .dump();
      } else {
        // With callback_order_id set to "7", a payment for order "1001" of "gem_60" with extra
        // "{}" answers "7;gem_60;{}".
        text = answered_id + ";" + product_id + ";" + answered_extra;
      }
    }
    if (const char* callback = OutcomeCallback(outcome)) Answer(c, callback, text);
  });

  // Matches the channel's order id, not the maker's. An unknown id changes nothing and a repeated
  // one has no further effect; confirmed orders stay in the list, so Orders still returns them.
  twin.On("callConfirmPaySuccess", Texts(1, [state, type](FakeCallContext& c) {
            const std::string id = c.Text(0);
            std::lock_guard lock(state->mu);
            for (auto& order : state->Of(type).orders)
              if (order.channel_order_id == id) order.confirmed = true;
            return FakeValue();
          }));

  twin.On("callRequestProductInfo", Texts(2, [state, type, form](FakeCallContext& c) {
            if (form == HistoryForm::GooglePlay) {
              const std::string ids = c.Text(1);
              // Checked before the store's readiness, so an empty request gets this text even when
              // products_ready is false.
              if (ids.empty()) {
                Answer(c, "recvProductInfoSuccess", "no new product to request");
                return FakeValue();
              }
              std::vector<std::string> answers;
              {
                std::lock_guard lock(state->mu);
                const auto& script = state->Of(type).script;
                if (script.products_ready) answers = GoogleProductAnswers(script, AskedIds(ids));
              }
              // Empty only when the store is not ready, since GoogleProductAnswers returns at
              // least the finish record.
              if (answers.empty()) Answer(c, "recvSdkNotInit", "");
              for (const auto& answer : answers) Answer(c, "recvProductInfoSuccess", answer);
              return FakeValue();
            }
            if (form != HistoryForm::XiaoMi) return FakeValue();
            const std::string ids = c.Text(1);
            if (ids.empty()) return FakeValue();
            // Copied out under the lock to choose the callback after it; the array is built either
            // way and dropped when the store is not ready.
            bool ready;
            nlohmann::ordered_json answer = nlohmann::ordered_json::array();
            {
              std::lock_guard lock(state->mu);
              const auto& script = state->Of(type).script;
              ready = script.products_ready;
              const std::vector<std::string> asked = AskedIds(ids);
              // The price stays the script's text here, unlike in the Google Play record, and
              // product_batch plays no part: everything goes into one array.
              for (const auto& product : script.products)
                if (Asked(asked, product.id))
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

  if (form == HistoryForm::GooglePlay) {
    twin.On("callRestoreAllUnConsumeProducts", Texts(1, [state, type](FakeCallContext& c) {
              // Comes before the answer_history test, so a quiet channel resets the field too.
              c.Self().SetField("hasSendPurchaseFinish", false);
              std::vector<std::string> answers;
              {
                std::lock_guard lock(state->mu);
                const auto& channel = state->Of(type);
                if (!channel.script.answer_history) return FakeValue();
                const auto entries = UnconfirmedEntries(channel, HistoryForm::GooglePlay);
                // The count covers all unconfirmed orders, not those of one answer: five orders
                // with batch 2 make three arrays and an end record whose extra is "5".
                const nlohmann::ordered_json end = {{"orderId", "-1"}, {"extra", std::to_string(entries.size())}};
                auto arrays = Batches(entries, channel.script.history_batch);
                if (channel.script.history_end_first) {
                  arrays.insert(arrays.begin(), nlohmann::ordered_json::array({end}));
                  // With no orders, Batches still made one empty array, now behind the end record;
                  // removing it leaves the end record as the only answer. Three orders with batch
                  // 2 instead give the end record, then two orders, then one.
                  if (entries.empty()) arrays.pop_back();
                } else {
                  arrays.back().push_back(end);
                }
                for (const auto& array : arrays) answers.push_back(array.dump());
              }
              for (const auto& answer : answers) Answer(c, "recvHistoryOrders", answer);
              return FakeValue();
            }));
  } else if (form != HistoryForm::None) {
    twin.On("callGetHistoryOrders", Texts(1, [state, type, form](FakeCallContext& c) {
              std::vector<std::string> answers;
              {
                std::lock_guard lock(state->mu);
                const auto& channel = state->Of(type);
                if (!channel.script.answer_history) return FakeValue();
                const auto entries = UnconfirmedEntries(channel, form);
                // Only the XiaoMi form is batched; the others send one array, which is "[]" when
                // nothing is unconfirmed.
                auto arrays = Batches(entries, form == HistoryForm::XiaoMi ? channel.script.history_batch : 0);
                if (form == HistoryForm::XiaoMi) arrays.back().push_back({{"isFinish", true}});
                for (const auto& array : arrays) answers.push_back(array.dump());
              }
              for (const auto& answer : answers) Answer(c, "recvHistoryOrders", answer);
              return FakeValue();
            }));
  }

  for (const auto& call : kind.text_calls) {
    twin.On(call, Texts(0, [state, type, call](FakeCallContext&) -> FakeValue {
              std::lock_guard lock(state->mu);
              // Looked up on each call, so an Update takes effect at once. An entry holding
              // nullopt is found and returned as it is, and does not fall back to the default.
              const auto& answers = state->Of(type).script.text_answers;
              auto it = answers.find(call);
              return FakeValue(it != answers.end() ? it->second : DefaultTextAnswer(call));
            }));
  }

  if (kind.consume_and_loop) {
    // These are registered without a handler of their own and touch no channel state;
    // "recvLoopOrder" comes from LoopOrder, when the test asks for it.
    twin.On("callConsumeAllOrders", Texts(0));
    twin.On("callLoopOrder", Texts(1));
  }
}

}  // namespace

// Derived from the same table that InstallPayChannels walks, so the listed types and the installed
// twins cannot drift apart. Built once, on first use.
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
  // Creates an empty channel with the default script for each type before any handler is
  // registered, because Of throws for a type missing from the map.
  for (const auto& kind : Kinds()) state->channels[kind.type];
  for (const auto& kind : Kinds()) InstallChannel(fake, state, kind);
  return state;
}

std::string FakePayChannel::TwinClass() const { return TwinClassOf(type_); }

// Returns a copy: editing it does not change the channel, which takes changes through Update.
FakePayScript FakePayChannel::Script() const {
  std::lock_guard lock(state_->mu);
  return state_->Of(type_).script;
}

// The callback runs with mu held, and mu is not recursive. It must not call Script, Orders,
// AddOrder or another Update on any channel sharing this state, and should not keep the reference
// it is given.
void FakePayChannel::Update(const std::function<void(FakePayScript&)>& change) const {
  std::lock_guard lock(state_->mu);
  change(state_->Of(type_).script);
}

std::vector<FakeChannelOrder> FakePayChannel::Orders() const {
  std::lock_guard lock(state_->mu);
  return state_->Of(type_).orders;
}

// Ids that are given are kept without a check for duplicates, and so is the confirmed flag: an
// order added as confirmed shows in Orders but not in history answers.
FakeChannelOrder FakePayChannel::AddOrder(FakeChannelOrder order) const {
  std::lock_guard lock(state_->mu);
  auto& channel = state_->Of(type_);
  state_->Complete(type_, order);
  channel.orders.push_back(order);
  return order;
}

// Sends to each linked object of the twin class, so several linked agents all hear it. The id is
// passed on as given, without looking it up among the orders, and the channel state is not
// touched, so no lock is taken.
void FakePayChannel::LoopOrder(const std::string& channel_order_id) const {
  auto& fake = FakeAndroid::Get();
  for (const auto& twin : fake.Objects(TwinClass())) {
    FakeValue path = twin.Field(detail::kLinkedPathField);
    if (!path.IsNull()) fake.SendToEngine(path.Text(), "recvLoopOrder", channel_order_id);
  }
}

}  // namespace Platform::Android
