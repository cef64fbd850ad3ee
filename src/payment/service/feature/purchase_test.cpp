// Buying through a channel pay agent over the fake Android side and the sandbox's pay service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "payment/service/feature/testing/scripted_pay_agent.h"
#include "payment/service/real_name_state_manager.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"

namespace Korvane::Services::Accounts::Features {
namespace {

using Korvane::Payment::V1::Order;
using Korvane::Payment::V1::OrderStatus;
using Platform::Android::FakePayOutcome;
using Testing::PaymentEnvironment;

// These paths are used both to script replies and to count calls, so they must match the paths the
// feature requests. With a mismatch the checks that expect 0 calls would still pass and prove
// nothing.
constexpr const char* kClaim = "/v1/Pay/Claim";
constexpr const char* kPurchase = "/v1/Pay/Purchase";

// The claim reply of a sandbox order with the given status.
std::string ClaimReplyWith(const Sandbox::SandboxOrder& order, int status) {
  // The id goes out as a JSON string while charged and status are bare numbers. Values are pasted
  // in unescaped, so a quote in sku_id, created_at or currency would break the reply. With status
  // 1 the text ends in "status":1}}, where the two braces close the order and the outer object.
  return R"({"order":{"id":")" + std::to_string(order.id) + R"(","created_at":")" + order.created_at +
         R"(","sku_id":")" + order.sku_id + R"(","player_id":"10001","currency":")" + order.currency +
         R"(","charged":)" + std::to_string(order.charged) + R"(,"status":)" + std::to_string(status) + "}}";
}

TEST(Purchase, BuysThroughTheChannelClaimsRecordsAndDeliversOnceWithTheLoadingWindowAround) {
  PaymentEnvironment env({.disable_loading_screen = false});
  int shown = 0, hidden = 0;
  Utils::CommonUiUtil::ShowLoadingAction.Add([&](const Utils::UiParent&, float seconds, const std::string&) {
    ++shown;
    EXPECT_EQ(seconds, 30);
  });
  Utils::CommonUiUtil::HideLoadingAction.Add([&](const Utils::UiParent&) { ++hidden; });
  // With the loading screen enabled a purchase needs this parent. Without it the stream ends in an
  // error, as WithoutTheAccountUiParentTheLoadingWindowCannotOpen shows.
  Sdk::AccountSdkController::SetShowLoadingCloudSaveParent(std::string("canvas"));

  // The game gives the items and confirms; the order is recorded claimed before it is told.
  std::vector<Order> storedAtDelivery;
  env.payment->OnPurchaseResolved = [&](const Order& claimed) {
    // The snapshot has to be taken before ConfirmOrder, which removes the claimed order from the
    // cache. Once the purchase has ended the cache is empty and can no longer show that the order
    // was stored.
    storedAtDelivery = env.payment->CachedOrders();
    env.Give(claimed);
    env.payment->ConfirmOrder(claimed);
  };
  auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1, 6.0));

  ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
  const Order& order = answer->Data();
  EXPECT_EQ(order.Status, OrderStatus::Claimed);
  ASSERT_EQ(env.delivered.Count(), 1u);
  EXPECT_EQ(env.delivered.At(0).Id, order.Id);
  // The service's own record is checked beside the answer, so an order that is marked Claimed on
  // the client alone would not pass.
  EXPECT_EQ(env.Pay().Order(order.Id)->status, 3);
  // The channel was asked with the order and its product, and told the payment is done.
  auto pays = env.TwinCalls("callPay");
  ASSERT_EQ(pays.size(), 1u);
  EXPECT_EQ(pays[0].args.at(0), std::to_string(order.Id));
  EXPECT_EQ(pays[0].args.at(1), "gem_60");
  ASSERT_EQ(env.Channel().Orders().size(), 1u);
  EXPECT_TRUE(env.Channel().Orders()[0].confirmed);
  ASSERT_EQ(storedAtDelivery.size(), 1u);
  EXPECT_EQ(storedAtDelivery[0].Status, OrderStatus::Claimed);
  EXPECT_TRUE(env.payment->CachedOrders().empty()) << "confirmed by the game";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  // No purchase token in any line.
  const auto token = env.Channel().Orders()[0].purchase_token;
  for (const auto& line : env.log.Lines()) EXPECT_EQ(line.message.find(token), std::string::npos) << line.message;
}

// The gate refuses before an order is requested, while the other three cases get as far as the
// channel and end there. In all four the claim count and the deliveries must stay at 0.
TEST(Purchase, TheGateAndTheChannelCanStopAPurchaseBeforeAnyClaim) {
  struct Case {
    const char* name;
    FakePayOutcome outcome;
    bool refuse_at_gate;
    PurchaseErrorKind kind;
  };
  for (const Case& c : {Case{"gate", FakePayOutcome::Success, true, PurchaseErrorKind::AntiaddictionLimit},
                        Case{"fail", FakePayOutcome::Fail, false, PurchaseErrorKind::NativePayFailure},
                        Case{"cancel", FakePayOutcome::Cancel, false, PurchaseErrorKind::Cancelled},
                        Case{"unknown", FakePayOutcome::Unknown, false, PurchaseErrorKind::UnKnowError}}) {
    SCOPED_TRACE(c.name);
    PaymentEnvironment env;
    // The gate case keeps the outcome Success, so a refusal there can come from the gate alone and
    // not from the channel.
    env.Channel().Update([&](auto& s) { s.outcome = c.outcome; });
    if (c.refuse_at_gate) {
      RealNameStateManager::Instance().SetCanPurchaseFunc([](double) {
        CanPurchaseError refusal{.StatusCode = 1, .RawMessage = "limit", .LocalizationMessage = "本月额度已用完"};
        return Platform::Rx::Return(RealNameStateManager::Answer(CheckCanPurchase::Err(refusal)));
      });
    }
    auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1, 6.0));
    ASSERT_FALSE(answer->IsOk());
    EXPECT_EQ(answer->Error().Error, c.kind);
    if (c.refuse_at_gate) {
      // The player sees the localized text of the refusal: Description carries
      // LocalizationMessage, not the raw "limit".
      EXPECT_EQ(answer->Error().Description, "本月额度已用完");
      EXPECT_EQ(env.Pay().script.CallCount(kPurchase), 0u);
    }
    EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u);
    EXPECT_EQ(env.delivered.Count(), 0u);
    // The manager is reached through Instance() and is not a member of env, so the refusal is
    // taken out here before the next case builds its environment.
    RealNameStateManager::Instance().SetCanPurchaseFunc({});
  }
}

// All cases answer with HTTP 400, so the error number in the body is what selects the kind. 20004
// stands for a number without a kind of its own and falls back to UnKnowError.
TEST(Purchase, OrderCreationErrorsMapToTheirKinds) {
  struct Case {
    int error;
    PurchaseErrorKind kind;
  };
  for (const Case& c : {Case{1, PurchaseErrorKind::InvalidArguments}, Case{2, PurchaseErrorKind::SkuNotFound},
                        Case{3, PurchaseErrorKind::OrderAlreadyClaimed},
                        Case{20005, PurchaseErrorKind::RegionNotSupported}, Case{20004, PurchaseErrorKind::UnKnowError}}) {
    SCOPED_TRACE(c.error);
    PaymentEnvironment env;
    env.Pay().script.FailNext(kPurchase, 400,
                              R"({"error":)" + std::to_string(c.error) + R"(,"msg":"no","errordetails":{"k":"v"}})");
    auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
    ASSERT_FALSE(answer->IsOk());
    EXPECT_EQ(answer->Error().Error, c.kind);
    // The errordetails object of the reply must survive the mapping, also for the fallback kind,
    // because callers read it through Details.
    EXPECT_EQ(answer->Error().Details.at("k"), "v");
    // An order that could not be created must not reach the channel, or the player could pay for
    // something that has no order.
    EXPECT_TRUE(env.TwinCalls("callPay").empty());
  }
}

// The claim phase: what the service answers decides between delivery, a final failure, a retry
// (at most 15 claims, 2 s apart) and a stream error.
TEST(Purchase, ClaimRetryTable) {
  enum class Script { PaidAfterThreeClaims, NeverPaid, Expired, Refunded, AlreadyClaimed, FailsThenPaid };
  struct Case {
    const char* name;
    Script script;
    // Counts all claim calls, scripted replies included. Three replies still Placed plus the one
    // that succeeds make 4, two server failures plus a success make 3, and an order that stays
    // unpaid uses up all 15.
    size_t claims;
    std::optional<PurchaseErrorKind> kind;  // nullopt: delivered, or a stream error when error_text is set
    // When set, the stream must fail with an exception containing this text and emit no value, and
    // kind is not looked at.
    const char* error_text;
  };
  const Case cases[] = {
      {"paid after three claims", Script::PaidAfterThreeClaims, 4, std::nullopt, nullptr},
      {"never paid", Script::NeverPaid, 15, std::nullopt, "OrderNotClaimable"},
      {"expired", Script::Expired, 1, PurchaseErrorKind::OrderHasBeenExpired, nullptr},
      {"refunded", Script::Refunded, 1, std::nullopt, "Refunded"},
      {"already claimed", Script::AlreadyClaimed, 1, PurchaseErrorKind::OrderAlreadyClaimed, nullptr},
      {"service down, then paid", Script::FailsThenPaid, 3, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaymentEnvironment env;
    // The cases that need a paid order call MarkPaid themselves, which leaves the order in
    // NeverPaid unpaid through all its claims.
    env.notify_service = false;
    auto& pay = env.Pay();
    auto recorder = std::make_shared<Platform::Rx::Testing::Recorder<PurchaseAnswer>>();
    auto subscription = env.payment->Purchase(env.GemSku(), 1).Subscribe(recorder->Observe());
    // The run stops once the order exists and the channel has been asked. The order's id is needed
    // to build the replies, and they must be queued before the engine runs on, or the first claim
    // would miss them.
    ASSERT_TRUE(env.engine.RunUntil([&] { return !pay.Orders().empty() && !env.TwinCalls("callPay").empty(); }));
    const auto order = pay.Orders().back();
    switch (c.script) {
      case Script::PaidAfterThreeClaims:
        // FailNext with status 200 sends a well-formed reply in place of the sandbox's own. The
        // order is marked paid right after the loop, yet claims 1 to 3 still read status 1, and
        // claim 4 is the first that the sandbox answers itself.
        for (int i = 0; i < 3; ++i) pay.script.FailNext(kClaim, 200, ClaimReplyWith(order, 1));  // still Placed
        pay.MarkPaid(order.id, "T-1");
        break;
      case Script::NeverPaid: break;
      case Script::Expired: pay.script.FailNext(kClaim, 200, ClaimReplyWith(order, 4)); break;
      case Script::Refunded: pay.script.FailNext(kClaim, 200, ClaimReplyWith(order, 6)); break;
      case Script::AlreadyClaimed:
        // Unlike the 200 replies above, this is a refusal with an error number. It ends the
        // purchase after one claim, and the T-9 it names is the id that must be confirmed with the
        // agent below.
        pay.script.FailNext(kClaim, 400, R"({"error":20003,"errordetails":{"third_party_order_id":"T-9"}})");
        break;
      case Script::FailsThenPaid:
        // Plain server failures count as retryable: 500 and 502 use up claims 1 and 2, and claim 3
        // finds the paid order.
        pay.script.FailNext(kClaim, 500);
        pay.script.FailNext(kClaim, 502);
        pay.MarkPaid(order.id, "T-1");
        break;
    }
    const double start = Platform::Time::UnscaledTime();
    ASSERT_TRUE(env.engine.RunUntil([&] { return recorder->Ended(); }));
    EXPECT_EQ(pay.script.CallCount(kClaim), c.claims);
    if (c.error_text) {
      // Running out of claims and a refund arrive as an exception on the stream, not as an Err
      // answer, so a caller has to handle both ways of failing.
      ASSERT_TRUE(recorder->Error());
      EXPECT_THAT(Platform::DescribeException(recorder->Error()), ::testing::HasSubstr(c.error_text));
      EXPECT_TRUE(recorder->Values().empty());
    } else {
      ASSERT_EQ(recorder->Values().size(), 1u);
      auto answer = recorder->Values()[0];
      if (c.kind) {
        ASSERT_FALSE(answer->IsOk());
        EXPECT_EQ(answer->Error().Error, *c.kind);
      } else {
        ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
        EXPECT_EQ(env.delivered.Count(), 1u);
      }
    }
    if (c.script == Script::NeverPaid) {
      // Fifteen claims have 14 pauses between them, so at least 14 * 2.0 = 28 seconds of engine
      // time must pass. The start is taken before the engine runs on to the claims.
      EXPECT_GE(Platform::Time::UnscaledTime() - start, 14 * 2.0);
      EXPECT_EQ(env.delivered.Count(), 0u);
    }
    if (c.script == Script::AlreadyClaimed) {
      // The channel order the service names is confirmed with the agent.
      auto confirms = env.TwinCalls("callConfirmPaySuccess");
      ASSERT_FALSE(confirms.empty());
      EXPECT_EQ(confirms.back().args.at(0), "T-9");
    }
  }
}

TEST(Purchase, DuplicateAndLateCallbacksDeliverNothingMore) {
  PaymentEnvironment env;
  // The override lives in the global settings and not in env, so it is cleared at the end of the
  // test to keep the short limit from other tests.
  Platform::Settings::Override(Payment::kPayCallbackTimeLimitKey, "30");
  // A first purchase delivered, then the channel repeats its success.
  auto first = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
  ASSERT_TRUE(first->IsOk());
  const auto channelOrder = env.Channel().Orders().at(0);
  // The callback's payload is one string of three parts joined by semicolons: order id, product
  // and extra JSON. Repeating it for the delivered order imitates a channel that reports the same
  // success twice.
  env.account->Android().SendFromTwin(env.Channel().TwinClass(), "recvPaySuccess",
                                      channelOrder.order_id + ";gem_60;{}");
  // The callback needs frames to be processed. Checking the count at once could pass merely
  // because a second claim had not started yet.
  env.engine.RunFrames(10);
  EXPECT_EQ(env.Pay().script.CallCount(kClaim), 1u);

  // A second purchase whose callback comes after its time limit.
  env.Channel().Update([](auto& s) { s.outcome = FakePayOutcome::Silent; });
  auto late = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
  ASSERT_FALSE(late->IsOk());
  EXPECT_EQ(late->Error().Error, PurchaseErrorKind::Timeout);
  const auto second = env.Pay().Orders().back();
  // The order is paid before the late callback, so a claim would succeed if one were made. The
  // unchanged count of 1, left from the first purchase, then shows that the callback was ignored.
  env.Pay().MarkPaid(second.id, "T-late");
  env.account->Android().SendFromTwin(env.Channel().TwinClass(), "recvPaySuccess",
                                      std::to_string(second.id) + ";gem_60;{}");
  env.engine.RunFrames(10);
  EXPECT_EQ(env.Pay().script.CallCount(kClaim), 1u) << "nobody waits for the late callback";
  EXPECT_EQ(env.delivered.Count(), 1u);
  Platform::Settings::ClearOverride(Payment::kPayCallbackTimeLimitKey);
}

TEST(Purchase, ANewPurchaseEndsTheWaitingOneSoItsCallbackIsNeverTakenByTheOld) {
  PaymentEnvironment env;
  env.Channel().Update([](auto& s) { s.outcome = FakePayOutcome::Silent; });
  auto waiting = std::make_shared<Platform::Rx::Testing::Recorder<PurchaseAnswer>>();
  auto keep = env.payment->Purchase(env.GemSku(), 1).Subscribe(waiting->Observe());
  // The first purchase must have reached the channel before the second starts, otherwise it would
  // not yet be waiting for a callback that could be mixed up.
  ASSERT_TRUE(env.engine.RunUntil([&] { return env.TwinCalls("callPay").size() == 1; }));

  env.Channel().Update([](auto& s) { s.outcome = FakePayOutcome::Success; });
  auto second = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));

  ASSERT_TRUE(waiting->Ended());
  // The replaced purchase ends with one ordinary Cancelled answer instead of hanging or failing
  // its stream, so its subscriber still gets a result.
  ASSERT_EQ(waiting->Values().size(), 1u);
  EXPECT_EQ(waiting->Values()[0]->Error().Error, PurchaseErrorKind::Cancelled);
  ASSERT_TRUE(second->IsOk());
  EXPECT_EQ(second->Data().Id, env.Pay().Orders().back().id);
  ASSERT_EQ(env.delivered.Count(), 1u);
  // The delivered order is compared by id with the second purchase, because a count of 1 alone
  // would not tell which of the two was delivered.
  EXPECT_EQ(env.delivered.At(0).Id, second->Data().Id);
}

TEST(Purchase, AClaimThatSucceededWithoutAPayAgentStillDelivers) {
  PaymentEnvironment env({.pay_type = "HuaWei", .universal_type = 33});  // no agent of the distro's pay type
  const auto order = env.Pay().AddOrder(env.Pay().Skus()[0].id);
  env.Pay().MarkPaid(order.id, "T-1");
  // The id is all that is filled in. The Claimed status expected below must therefore come from
  // the service's reply, not from the order passed in.
  Order placed;
  placed.Id = order.id;
  auto answer = env.AwaitOne(env.payment->ClaimOrder(placed, "extra"));
  ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
  EXPECT_EQ(answer->Data().Status, OrderStatus::Claimed);
  EXPECT_EQ(env.Pay().Order(order.id)->claim_extras, std::vector<std::string>{"extra"});
}

// A direct ClaimOrder hands back the service's refusal as an Err answer. Even 20002 comes back as
// OrderNotClaimable from a single scripted reply, whereas Purchase retries an order that is not
// yet claimable and ends in a stream error.
TEST(Purchase, ClaimErrorTable) {
  struct Case {
    int error;
    ClaimOrderErrorKind kind;
  };
  for (const Case& c : {Case{1, ClaimOrderErrorKind::InvalidArguments}, Case{2, ClaimOrderErrorKind::OrderNotFound},
                        Case{3, ClaimOrderErrorKind::OrderAlreadyClaimed}, Case{20001, ClaimOrderErrorKind::OrderClosed},
                        Case{20002, ClaimOrderErrorKind::OrderNotClaimable},
                        Case{20005, ClaimOrderErrorKind::RegionNotSupported},
                        Case{20004, ClaimOrderErrorKind::UnknownError}}) {
    SCOPED_TRACE(c.error);
    PaymentEnvironment env;
    // This reply has neither msg nor errordetails, so the mapping must work from the error number
    // alone.
    env.Pay().script.FailNext(kClaim, 400, R"({"error":)" + std::to_string(c.error) + "}");
    Order order;
    order.Id = 5;
    auto answer = env.AwaitOne(env.payment->ClaimOrder(order, ""));
    ASSERT_FALSE(answer->IsOk());
    EXPECT_EQ(answer->Error().Error, c.kind);
  }
}

TEST(Purchase, ThePrePayStepCanCancelNameAnotherSkuOrSayTheChannelWasPaidAlready) {
  using PrePay = Halvern::Agent::BasePayAgent::PrePayResult;
  using Way = Halvern::Agent::BasePayAgent::PayWayOptionType;
  enum class Expect { Cancelled, ClaimedDirectly, NativePayFailure, OtherSku, NotAnObject };
  struct Case {
    const char* name;
    Expect expect;
  };
  for (const Case& c : {Case{"cancel", Expect::Cancelled}, Case{"paid already", Expect::ClaimedDirectly},
                        Case{"unreadable pay record", Expect::NativePayFailure}, Case{"other sku", Expect::OtherSku},
                        Case{"extra cut off", Expect::NotAnObject}}) {
    SCOPED_TRACE(c.name);
    PaymentEnvironment env(Testing::kScriptedSetup);
    int shown = 0, hidden = 0;
    Utils::CommonUiUtil::ShowLoadingAction.Add([&](const Utils::UiParent&, float, const std::string&) { ++shown; });
    Utils::CommonUiUtil::HideLoadingAction.Add([&](const Utils::UiParent&) { ++hidden; });
    Sdk::AccountSdkController::SetShowLoadingCloudSaveParent(std::string("canvas"));
    // The shared setup constant is used unchanged here, so the loading screen is switched on in
    // the feature's state afterwards. This must come before Purchase, or the window counts would
    // not reach 1.
    env.payment->State.DisableLoadingScreen = false;
    auto& script = Testing::ScriptedPayAgent::Current();
    script.meta.push_back({.isOk = true});  // the store's prices, for the SKU installation
    // This order is created and paid directly in the sandbox, without a purchase request.
    // ClaimedDirectly can thus claim it and still expect 0 calls to kPurchase.
    const auto paid = env.Pay().AddOrder(env.Pay().Skus()[0].id);
    env.Pay().MarkPaid(paid.id, "T-1");
    const std::string otherSku = env.Pay().Skus()[1].id;
    switch (c.expect) {
      case Expect::Cancelled: script.prePay = PrePay{.Extra = "no money", .PayWayOptionType = Way::Cancel}; break;
      case Expect::ClaimedDirectly:
        // ParamPay is a JSON string that itself holds JSON, hence the escaped inner quotes. The
        // pre-pay step names an order that is paid already, so the purchase goes straight to the
        // claim without creating an order or calling the channel.
        script.prePay = PrePay{.Extra = R"({"ParamPay":"{\"orderId\":\")" + std::to_string(paid.id) +
                                        R"(\",\"purchaseToken\":\"secret-token\"}"})"};
        break;
      case Expect::NativePayFailure:
        // The id x1 is not a number, so there is no order to claim and the purchase ends as
        // NativePayFailure. Both purchaseToken and receiptData hold the secret, to check that each
        // is kept out of the log.
        script.prePay = PrePay{.Extra = R"({"ParamPay":"{\"orderId\":\"x1\",\"purchaseToken\":\"secret-token\",\"receiptData\":\"secret-token\"}"})"};
        break;
      case Expect::OtherSku:
        // The extra goes to the order as received, and the claim's log line shows the order.
        script.prePay = PrePay{.Extra = R"({"sku_id":")" + otherSku + R"(","channelToken":"secret-token"})"};
        break;
      // The value of note has no quotes, so the whole text fails to parse. The readable sku_id
      // before it must not be used either: the order is still for the SKU that was asked for.
      case Expect::NotAnObject: script.prePay = PrePay{.Extra = R"({"sku_id":"x","note":private-note})"}; break;
    }
    auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
    // These counts are checked before the switch because they hold for each outcome: a purchase
    // that is cancelled or fails early must close the window it opened.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    switch (c.expect) {
      case Expect::Cancelled:
        EXPECT_EQ(answer->Error().Error, PurchaseErrorKind::Cancelled);
        EXPECT_EQ(env.Pay().script.CallCount(kPurchase), 0u);
        break;
      case Expect::ClaimedDirectly:
        ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
        EXPECT_EQ(answer->Data().Id, paid.id);
        EXPECT_EQ(env.Pay().script.CallCount(kPurchase), 0u);
        EXPECT_EQ(script.Count("callPay"), 0u);
        EXPECT_EQ(env.delivered.Count(), 1u);
        break;
      case Expect::NativePayFailure:
        EXPECT_EQ(answer->Error().Error, PurchaseErrorKind::NativePayFailure);
        // The record is logged with its orderId alone; the two secret fields of the input are gone
        // from the text.
        EXPECT_TRUE(env.log.Contains("PrePay直接Claim失败：{\"orderId\":\"x1\"}, orderid:x1"));
        break;
      case Expect::OtherSku:
        ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
        EXPECT_EQ(answer->Data().Sku_id.ToString(), otherSku);
        EXPECT_TRUE(env.log.Contains("ClaimOrder.result: "));
        break;
      case Expect::NotAnObject:
        // Logged with why, and the purchase goes on with the extra as received.
        EXPECT_EQ(env.log.Count(Platform::LogType::Error, "PrePay extra is not a JSON object: JSON parse error 101 at byte"),
                  1u);
        EXPECT_EQ(env.log.Count(Platform::LogType::Error, "private-note"), 0u) << "the parser's message quotes the text";
        ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
        EXPECT_EQ(answer->Data().Sku_id, env.GemSku());
        break;
    }
    for (const auto& line : env.log.Lines()) EXPECT_EQ(line.message.find("secret-token"), std::string::npos) << line.message;
  }
}

// Being offline shows one message for 4 seconds but does not itself supply the answer: the
// purchase still ends with the failure of the order request.
TEST(Purchase, OfflineTheMessageShowsAndTheOrderRequestFails) {
  PaymentEnvironment env({.disable_loading_screen = false});
  std::vector<std::string> messages;
  Utils::CommonUiUtil::ShowMsgAction.Add([&](const Utils::UiParent&, const std::string& msg, float seconds) {
    messages.push_back(msg);
    EXPECT_EQ(seconds, 4);
  });
  Sdk::AccountSdkController::SetShowLoadingCloudSaveParent(std::string("canvas"));
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  // A bare 503 carries no error number to map, so the purchase ends with the fallback kind
  // UnKnowError.
  env.Pay().script.FailNext(kPurchase, 503);
  auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
  EXPECT_EQ(answer->Error().Error, PurchaseErrorKind::UnKnowError);
  EXPECT_EQ(messages.size(), 1u);
}

TEST(Purchase, WithoutTheAccountUiParentTheLoadingWindowCannotOpen) {
  PaymentEnvironment env({.disable_loading_screen = false});
  // Run hands back the recorder, which is needed because this purchase ends in a stream error and
  // has no answer to wait for.
  auto recorder = env.Run(env.payment->Purchase(env.GemSku(), 1));
  ASSERT_TRUE(recorder->Error());
  EXPECT_THAT(Platform::DescribeException(recorder->Error()), ::testing::HasSubstr("先初始化 AccountsUI"));
}

TEST(Purchase, APurchaseWaitingWhenTheFeatureGoesEndsCancelledAndLeavesNothingBehind) {
  // Released by the game, or with everything at the test's end: the leak check at the test's exit
  // sees what the purchase might still hold.
  for (bool atTheEnd : {false, true}) {
    SCOPED_TRACE(atTheEnd ? "at the test's end" : "released by the game");
    // The recorder, the subscription and the weak pointer are declared outside the inner block, so
    // they outlive the environment and can show what its destruction did.
    auto answer = std::make_shared<Platform::Rx::Testing::Recorder<PurchaseAnswer>>();
    Platform::Rx::Disposable keep;
    std::weak_ptr<Payment> feature;
    {
      PaymentEnvironment env;
      env.Channel().Update([](auto& s) { s.outcome = FakePayOutcome::Silent; });
      keep = env.payment->Purchase(env.GemSku(), 1).Subscribe(answer->Observe());
      ASSERT_TRUE(env.engine.RunUntil([&] { return env.TwinCalls("callPay").size() == 1; }));
      // A weak pointer watches the feature without keeping it alive; a shared one would itself
      // prevent the release under test.
      feature = env.payment;
      if (!atTheEnd) {
        // This drops the environment's reference while the subscription is still held. The
        // purchase must not keep the feature alive, so the pointer has to be expired after the
        // Cancelled answer.
        env.payment.reset();
        ASSERT_TRUE(env.engine.RunUntil([&] { return answer->Ended(); }));
        EXPECT_TRUE(feature.expired());
        const auto order = env.Pay().Orders().back();
        // Paying the order first means a claim would have something to collect, so the 0 calls
        // show that the callback found no handler.
        env.Pay().MarkPaid(order.id, "T-late");
        env.account->Android().SendFromTwin(env.Channel().TwinClass(), "recvPaySuccess",
                                            std::to_string(order.id) + ";gem_60;{}");
        env.engine.RunFrames(10);
        EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u) << "the purchase's handler went with the feature";
      }
    }
    EXPECT_TRUE(feature.expired());
    ASSERT_TRUE(answer->Ended());
    ASSERT_EQ(answer->Values().size(), 1u);
    EXPECT_EQ(answer->Values()[0]->Error().Error, PurchaseErrorKind::Cancelled);
  }
}

TEST(Purchase, OrderStoreKeepsOneEntryPerOrderAndLetsGoOnlyOfWhatIsDoneWith) {
  PaymentEnvironment env;
  Order a;
  a.Id = 1;
  a.Currency = "CNY";
  a.Status = OrderStatus::Placed;
  // The age of 20 days is copied into expired along with the other fields, while b and noCurrency
  // get the present time.
  a.Created_at = Platform::DateTime::Now().AddDays(-20);
  Order b = a;
  b.Id = 2;
  b.Created_at = Platform::DateTime::Now();
  Order noCurrency = b;
  noCurrency.Id = 3;
  noCurrency.Currency = "";
  Order expired = a;
  expired.Id = 4;
  expired.Status = OrderStatus::Expired;
  env.payment->UpsertOrderInCache(a);
  env.payment->UpsertOrderInCache(b);
  env.payment->UpsertOrderInCache(noCurrency);
  env.payment->UpsertOrderInCache(expired);
  a.Status = OrderStatus::Paid;
  env.payment->UpsertOrderInCache(a);  // moves to the end
  auto ids = [&] {
    std::vector<int64_t> stored;
    for (const auto& order : env.payment->CachedOrders()) stored.push_back(order.Id);
    return stored;
  };
  // Stored in the order 1, 2, 4, with order 3 turned away for its empty currency. Writing order 1
  // again replaces its entry and puts it last, which gives 2, 4, 1.
  EXPECT_EQ(ids(), (std::vector<int64_t>{2, 4, 1}));
  EXPECT_EQ(env.payment->CachedOrders().back().Status, OrderStatus::Paid);

  env.payment->ConfirmOrder(a);  // Paid: nothing changes
  EXPECT_EQ(ids(), (std::vector<int64_t>{2, 4, 1}));
  Order c = b;
  c.Id = 9;
  c.Status = OrderStatus::Claimed;
  // Order 9 was not stored, so confirming it removes no entry of its own, but a confirmation also
  // clears out finished old orders.
  env.payment->ConfirmOrder(c);
  // Order 4 expired 20 days ago; order 1, as old, may have been claimed with the answer lost.
  EXPECT_EQ(ids(), (std::vector<int64_t>{2, 1}));

  // The restore goes by the service's word: an old order it ended leaves, an old placed one stays.
  auto& pay = env.Pay();
  const auto ended = pay.AddOrder(pay.Skus()[0].id);
  const auto placed = pay.AddOrder(pay.Skus()[0].id);
  for (int64_t id : {ended.id, placed.id}) {
    // The copies take their creation time from b, so both are recent when stored and become old
    // through the clock change below.
    Order stored = b;
    stored.Id = id;
    env.payment->UpsertOrderInCache(stored);
  }
  auto& clock = env.engine.Clock();
  // Moves the clock on by 16 days, which is 16 * 86400 * 1000000 = 1382400000000 microseconds. The
  // int64_t at the front makes the whole product 64 bits wide; as plain int it would overflow.
  clock.SetUtcMicros(clock.UtcMicros() + int64_t{16} * 86400 * 1000000);
  pay.SetStatus(ended.id, 4);  // Expired
  // ListOrder brings the store in line with the service. Both sandbox orders are equally old by
  // now, so it is the Expired status, not age, that removes one and leaves the other.
  ASSERT_TRUE(env.AwaitOne(env.payment->ListOrder())->IsOk());
  EXPECT_EQ(ids(), (std::vector<int64_t>{2, 1, placed.id}));
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
