/*
 * Decides whether a China-mainland user may play or pay now, and talks to the identity-check
 * service about month totals, uploads and heartbeats. The three play checks all run through Judge,
 * which goes from verified identity to age limits to the hour and calendar, using the shared
 * configuration tables and the server clock. CanPurchase works from the cheapest refusal to the
 * dearest: price, identity, age band, cached month total, a total held in memory, and last a
 * throttled query to the service. The cache file, the throttle flag with its window counter, and
 * the held total link one purchase check to the next. Callbacks that outlive the policy test
 * alive_ before they touch its members.
 */
#include "real_name/anti_addiction_policy_china_mainland.h"

#include <cmath>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/util/file_util.h"
#include "platform/async/cancellation.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/base/thread_number.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_policy_support.h"
#include "real_name/idcheck_failure.h"
#include "real_name/net_holiday_configuration_wrapper.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_flow_support.h"
#include "real_name/real_name_settings.h"
#include "real_name/real_name_utils.h"
#include "real_name/server_time_poller.h"

namespace Korvane::RealName::AntiAddictionPolicy {
namespace {

namespace Rx = Platform::Rx;
using namespace detail;
using Config::RealNameConfigManager;
using Model::CanPlayError;
using Model::CanPlayResult;
using Platform::DateTime;
using Platform::Log;
using Utils::RealNameUtils;
using ApiFailure = Model::IdcheckFailure::ApiException;

constexpr std::string_view kLog = "[AntiAddictionPolicy_ChinaMainLand] ";
constexpr int kOffset = AntiAddictionPolicy_ChinaMainLand::kOffsetMinutes;

constexpr std::string_view kNoticeLaw =
    "根据国家新闻出版署《关于防止未成年人沉迷网络游戏工作的通知》与《关于进一步严格管理 切实防止未成年人沉迷网络游戏的通知》要求，";
const std::string kAllowedTimeDefault =
    "亲爱的玩家，您当前登录账号的实名信息为未成年人，" + std::string(kNoticeLaw) +
    "目前已对您进行登录限制。未成年人只能在周五、周六、周日和法定节假日的20时至21时进行游戏，其他时间不可进行游戏。";
// Both placeholders take the same number, the configured CADPA age, so Judge passes it twice.
constexpr std::string_view kCadpaDefault =
    "本游戏暂不支持实名认证为{0}周岁以下的用户登录游玩。{1}周岁及以上的未成年人用户，只能在周五、周六、周日和法定节假日的20时至21时进行游戏，其他时间不可进行游戏。";
// The placeholder is the upper age of the first payment band, or 8 when the band table is empty.
const std::string kNoPaymentDefault = std::string(kNoticeLaw) + "未满{0}周岁的用户不能充值。";
// The placeholders follow the argument order in LimitText: start age, end age, limit per purchase,
// limit per month. Changing one order means changing the other.
const std::string kLimitDefault = std::string(kNoticeLaw) +
                                  "{0}周岁以上未满{1}周岁的用户，单次充值金额不得超过{2}元人民币，每月充值金额累计不得超过{3}"
                                  "元人民币。请合理安排，适度消费。";

constexpr Model::IdcheckFailureTexts kPurchasedAmountTexts{.generic_key = "realname/unknown_error_get_purchased_amount",
                                                           .generic_default = "获取支付金额失败，未知错误",
                                                           .timeout_default = "网络超时"};
constexpr Model::IdcheckFailureTexts kUploadTexts{.generic_key = "realname/unknown_error_upload_purchased_amount",
                                                  .generic_default = "上报支付金额失败，未知错误",
                                                  .timeout_default = "网络超时"};

using PlayOk = CanPlayResult;
// A minor who may play now still needs the poller, because the allowed hour ends while the game
// runs; an adult does not.
CanPlayAnswer PlayPass(bool poller) {
  return Ok<CanPlayResult, CanPlayError>(PlayOk{.NeedAntiAddictionPoller = poller, .JustNotice = true});
}

// Status 0 is an ordinary pass. With 1009 and 1010 the month total could not be confirmed, so
// their remaining amount of 0 means unknown, not used up.
CanPurchaseAnswer PurchasePass(int32_t status, double remaining) {
  CanPurchaseResult result;
  result.StatusCode = status;
  result.RemainingAmount = remaining;
  return Ok<CanPurchaseResult, CanPurchaseError>(result);
}

CanPurchaseAnswer PurchaseRefused(int32_t status, std::string raw, std::string text) {
  CanPurchaseError error;
  error.StatusCode = status;
  error.RawMessage = std::move(raw);
  error.LocalizationMessage = std::move(text);
  return Err<CanPurchaseResult, CanPurchaseError>(std::move(error));
}

// Money compares in whole hundredths of a yuan, and only amounts a double holds exactly (up to
// 2^53) are compared at all: sums of two of them stay far inside int64, and nothing from outside
// is rounded or converted before it was checked.
constexpr double kExactHundredths = 9007199254740992.0;

// An amount in hundredths as a whole number; none when it is not finite, negative or beyond the
// exact range.
std::optional<int64_t> Hundredths(double hundredths) {
  // The range is checked before rounding because llround has no defined result for NaN or for a
  // value outside its integer type. NaN would also slip through the two comparisons, which are
  // both false for it.
  if (!std::isfinite(hundredths) || hundredths < 0 || hundredths > kExactHundredths) return std::nullopt;
  // Rounds to the nearest whole number, so a product such as 0.29 * 100, which a double holds as
  // slightly less than 29, still counts as 29.
  return std::llround(hundredths);
}
std::optional<int64_t> YuanInHundredths(double yuan) {
  // The product of a huge finite yuan value may overflow to infinity; Hundredths tests again and
  // gives none for it.
  return std::isfinite(yuan) ? Hundredths(yuan * 100) : std::nullopt;
}
// A positive amount too large to compare exactly is above every limit.
bool BeyondExactRange(double yuan) { return yuan > 0 && !YuanInHundredths(yuan); }

DateTime ServerNow() { return Utils::ServerTimePoller::Instance()->GetCurrentTime(); }

// Whether a total received at unixSeconds is of now's calendar month at UTC+8.
bool SameChinaMonth(int64_t unixSeconds, const DateTime& now) {
  // Both times are moved to UTC+8 before year and month are compared: 31 January 16:30 UTC is
  // already 1 February 00:30 there and belongs to February. A time that names no date matches no
  // month, so a total stamped with it is ignored.
  const auto then = RealNameUtils::TryAtOffset(unixSeconds, kOffset);
  const DateTime today = RealNameUtils::AtOffset(now, kOffset);
  return then && then->Year() == today.Year() && then->Month() == today.Month();
}

std::string LimitText(std::string_view key, const Config::PaymentLimit_China_2024& band) {
  return Platform::Text::FormatIndexed(
      Text(key, kLimitDefault),
      {RealNameUtils::NumberText(band.AgeStart), RealNameUtils::NumberText(band.AgeEnd),
       RealNameUtils::NumberText(band.OnceLimit), RealNameUtils::NumberText(band.MonthlyLimit)});
}

// Device ids stay out of the log whole: only their last 4 characters.
std::string Masked(const std::string& text) {
  // An id of 4 characters or fewer is hidden entirely, since its last 4 would be the whole id and
  // a shorter one would make size() - 4 wrap around. "abcdef1234" becomes "****1234".
  return text.size() <= 4 ? std::string("****") : "****" + text.substr(text.size() - 4);
}

}  // namespace

// Stops the throttle timer. Month-total queries are not stopped here; their callbacks notice that
// alive_ is gone.
AntiAddictionPolicy_ChinaMainLand::~AntiAddictionPolicy_ChinaMainLand() { subscription.Dispose(); }

std::string AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath() {
  return Halvern::FileUtil::InternalPersistentPath() + "/AntiAddiction/Cache_ChinaMainLand";
}

void AntiAddictionPolicy_ChinaMainLand::SwitchGatewayUrl(const RealNameClientPtr& realNameClient,
                                                         const std::optional<std::string>& url) {
  // The choice between the gateways is made in the shared SwitchGateway; this method only supplies
  // the region's addresses and log names.
  SwitchGateway(realNameClient, url,
                {.production = Config::RealNameSettings::ChinaMainlandGateway(),
                 .internal = Config::RealNameSettings::InternalGateway(),
                 .test = Config::RealNameSettings::TestGateway(),
                 .logTag = "[AntiAddictionPolicy_ChinaMainLand]",
                 .region = "China Mainland"});
}

uint32_t AntiAddictionPolicy_ChinaMainLand::GetAge(int64_t birthUnixSeconds) const {
  return RealNameUtils::AgeAt(birthUnixSeconds, ServerNow(), kOffset);
}

bool AntiAddictionPolicy_ChinaMainLand::IsInAllowedTime() {
  // Read once, so that the day and the hour are judged from the same instant even when the call
  // falls on a boundary.
  const DateTime now = ServerNow();
  const auto& config = RealNameConfigManager::Instance();
  const bool holiday = RealNameConfigManager::ContainsChinaDay(config.Holidays, now);
  const bool weekend = RealNameUtils::IsWeekendInChina(now);
  bool dayCanPlay = false;
  if (config.UseTiaoXiu()) {
    const bool workDay = RealNameConfigManager::ContainsChinaDay(config.WorkDays, now);
    const bool restDay = RealNameConfigManager::ContainsChinaDay(config.TiaoXiuDays, now);
    // A listed work day cancels only the weekend rule. A Sunday in WorkDays is no play day, but if
    // the same date is also in Holidays or TiaoXiuDays it stays one.
    dayCanPlay = holiday || restDay || (weekend && !workDay);
    Log::Info(std::string(kLog) + "CanPlay isUseTiaoXiu:True,dayCanPlay:" + (dayCanPlay ? "True" : "False"));
  } else {
    dayCanPlay = holiday || weekend;
    Log::Info(std::string(kLog) + "CanPlay not use tiao xiu,dayCanPlay:" + (dayCanPlay ? "True" : "False"));
  }
  // The hour alone covers 20:00:00 to 20:59:59. 12:30 UTC is 20:30 at UTC+8 and passes; 13:00 UTC
  // is 21:00 and does not.
  const bool isBetween20And21 = RealNameUtils::AtOffset(now, kOffset).Hour() == 20;
  Log::Info(std::string(kLog) + "CanPlay isBetween20And21:" + (isBetween20And21 ? "True" : "False"));
  return dayCanPlay && isBetween20And21;
}

// The shared body of the three play checks. The order matters: without a readable age no rule can
// apply, and the CADPA limit comes before the adult pass, so a limit set above 18 would hold for
// adults as well. Only the login check of a minor waits for the network; every other path answers
// from what is already in memory.
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_ChinaMainLand::Judge(const RealNameClientPtr& realNameClient,
                                                                       Check check) {
  const auto& config = RealNameConfigManager::Instance();
  const bool strict = config.IsStrictAntiAddictionEnabled();
  // Captures by value, because the login path runs it after Judge has returned. In strict mode a
  // refusal asks for the poller and is binding; otherwise it is marked as a notice only. Poller
  // checks keep the flags that the error came with.
  auto refuse = [check, strict](CanPlayError error) {
    if (check != Check::Poller) {
      error.NeedAntiAddictionPoller = strict;
      error.JustNotice = !strict;
    }
    return Err<CanPlayResult, CanPlayError>(std::move(error));
  };

  auto info = CurrentInfo(realNameClient);
  const auto known = info ? ReadableAge(*info, kOffset, kLog) : std::nullopt;
  // A missing identity and one whose age cannot be read get the same refusal, so an unreadable
  // birth time never passes as an adult.
  if (!known) return Deliver(refuse(NotVerified()));
  const uint32_t age = *known;

  const uint32_t cadpa = config.GetAgeOfCadpa();
  if (config.IsCadpaLimit() && age < cadpa) {
    const std::string limit = std::to_string(cadpa);
    return Deliver(refuse({.StatusCode = 1011,
                       .RawMessage = "Can not play under CADPA age limit",
                       .LocalizationMessage = Text("antiaddiction/can_not_play_under_cadpa_age_limit",
                                                   Platform::Text::FormatIndexed(kCadpaDefault, {limit, limit}))}));
  }
  if (IsAdult(age)) return Deliver(PlayPass(false));

  // Reads the clock and the tables when it runs, not when it is created, so after the login wait
  // it judges the current moment. It holds no pointer to the policy, since IsInAllowedTime is
  // static, and may therefore run after the policy is gone.
  auto minor = [refuse] {
    if (IsInAllowedTime()) return PlayPass(true);
    return refuse({.StatusCode = 505,
                   .RawMessage = "Can not play in allowed time",
                   .LocalizationMessage = Text("antiaddiction/can_not_play_in_allowed_time", kAllowedTimeDefault)});
  };
  if (check != Check::Login) return Deliver(minor());

  // The calendar may have changed since the last login: wait a little for the current one, and
  // judge on whatever the tables hold when it does not come in time.
  return SyncNetHolidayConfig(realNameClient) | Rx::ObserveOnMainThread() | Rx::Take(1) |
         Rx::Timeout(Seconds(kHolidayWait)) | Rx::Catch([](std::exception_ptr) {
           // Turns a timeout or a failed download into an ordinary value, so that the Select below
           // still runs and the login gets a verdict instead of a stream error. The value itself
           // is ignored.
           return Rx::Return(Err<Wrapper::SyncNetHolidayConfigResult, Wrapper::SyncNetHolidayConfigError>({}));
         }) |
         Rx::Select([minor](const SyncHolidayAnswer&) { return minor(); });
}

Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_ChinaMainLand::CanPlay(const RealNameClientPtr& realNameClient,
                                                                         const AntiAddictionClientPtr&) {
  return Judge(realNameClient, Check::Poller);
}

Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_ChinaMainLand::CanPlayCallFromLogin(
    const RealNameClientPtr& realNameClient, const AntiAddictionClientPtr&) {
  return Judge(realNameClient, Check::Login);
}

// Sets the refusal flags just as the login check does, but does not refresh the calendar first.
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_ChinaMainLand::CanPlayNoStrict(
    const RealNameClientPtr& realNameClient, const AntiAddictionClientPtr&) {
  return Judge(realNameClient, Check::NoStrict);
}

Rx::Observable<SyncHolidayAnswer> AntiAddictionPolicy_ChinaMainLand::SyncNetHolidayConfig(
    const RealNameClientPtr& realNameClient) {
  using Wrapper::NetHolidayConfigurationWrapper;
  Log::Info("[MT] AntiAddictionPolicy_ChinaMainLand SyncNetHolidayConfig Start, ThreadId:" +
            std::to_string(Platform::ManagedThreadId()));
  try {
    // The cached calendar is merged during the call itself, before anyone subscribes. A login
    // whose download fails or comes too late is then judged on at least the last saved calendar,
    // if there is one.
    auto cached = Config::RealNameCacheManager::Instance().LoadNetHolidayConfigCache(
        NetHolidayConfigurationWrapper::NetHolidayConfigCachePath());
    if (cached)
      NetHolidayConfigurationWrapper::UpdateWorkDaysAndTiaoXiuDays(
          NetHolidayConfigurationWrapper::ConvertToWorkDays(cached), NetHolidayConfigurationWrapper::ConvertToTiaoXiuDays(cached));
  } catch (...) {
    // A cached calendar with a day that names no date leaves the tables as they are; the login
    // check goes on with them.
    Log::Error(std::string(kLog) + "SyncNetHolidayConfig the cached calendar cannot be read " +
               Platform::DescribeException(std::current_exception()));
  }
  // Each subscription starts its own download, and the captured client pointer is what the request
  // uses at that later time.
  return Rx::Defer([realNameClient] {
    return NetHolidayConfigurationWrapper::GetVacationAndWorkdayConfigAsync(realNameClient->Client,
                                                                            realNameClient->HttpClient());
  });
}

// Refusals that need no network come first, so a price that is plainly too high neither shows a
// loading window nor uses up the throttle window. The price is in hundredths of a yuan: 5000 is 50
// yuan.
Rx::Observable<CanPurchaseAnswer> AntiAddictionPolicy_ChinaMainLand::CanPurchase(double price,
                                                                                 const RealNameClientPtr& realNameClient) {
  // The caller gives hundredths of a yuan; the limits are in yuan. What is no amount is refused
  // for everyone, before any limit is read.
  if (!std::isfinite(price) || price < 0) {
    Log::Warning(std::string(kLog) + "CanPurchase the price is not an amount: " + RealNameUtils::NumberText(price));
    return Deliver(PurchaseRefused(1006, "Price is not a valid amount", Text("antiaddiction/price_invalid", "充值金额无效")));
  }
  auto info = CurrentInfo(realNameClient);
  const auto known = info ? ReadableAge(*info, kOffset, kLog) : std::nullopt;
  if (!known) {
    auto error = NotVerified();
    // Both optional texts are dereferenced without a test, so NotVerified has to fill them.
    return Deliver(PurchaseRefused(error.StatusCode, *error.RawMessage, *error.LocalizationMessage));
  }
  const uint32_t age = *known;
  const bool adult = IsAdult(age);
  Log::Info(std::string(kLog) + "CanPurchase isAdult:" + (adult ? "True" : "False"));
  // The remaining amount of -100 marks an adult, who has no limit. It cannot be mistaken for a
  // minor's figure, because a confirmed pass for a minor leaves at least the price itself, which
  // is not negative.
  if (adult) return Deliver(PurchasePass(0, -100));

  const auto& bands = RealNameConfigManager::Instance().PaymentLimitChina2024;
  const Config::PaymentLimit_China_2024* band = nullptr;
  // The start age belongs to a band and the end age does not: with a band from 8 to 16, age 15
  // matches and 16 needs the next one. If bands overlap, the last match wins.
  for (const auto& candidate : bands)
    if (candidate.AgeStart <= age && age < candidate.AgeEnd) band = &candidate;
  // A limit that is negative, not finite or too large to compare becomes none, and so does a
  // missing band. The test below therefore covers a null band too, and *band is reached only when
  // there is one.
  const auto onceLimit = band ? YuanInHundredths(band->OnceLimit) : std::nullopt;
  const auto monthlyLimit = band ? YuanInHundredths(band->MonthlyLimit) : std::nullopt;
  // The first band is the one that may not pay at all: anyone below its end age is refused
  // whatever limits it lists. This relies on the youngest band standing first in the table. An age
  // that falls in no band is refused here as well.
  if (bands.empty() || age < bands.front().AgeEnd || !onceLimit || !monthlyLimit) {
    const std::string first = bands.empty() ? std::string("8") : RealNameUtils::NumberText(bands.front().AgeEnd);
    return Deliver(PurchaseRefused(
        1007, "Payment limit not found",
        Text("antiaddiction/payment_limit_not_enough", Platform::Text::FormatIndexed(kNoPaymentDefault, {first}))));
  }
  // A copy, because the answer of the service arrives later and a pointer into the shared table
  // could dangle if the configuration were replaced in between.
  const Config::PaymentLimit_China_2024 limit = *band;
  const int64_t onceCents = *onceLimit;
  const int64_t monthlyCents = *monthlyLimit;
  Log::Info(std::string(kLog) + "paymentLimitChina2024,OnceLimit:" + RealNameUtils::NumberText(limit.OnceLimit) +
            ",MonthlyLimit:" + RealNameUtils::NumberText(limit.MonthlyLimit));
  // Beyond the exact range a price is above every limit.
  const auto priceHundredths = Hundredths(price);
  // A price equal to the limit passes: with a limit of 50 yuan, 5000 goes on and 5001 is refused.
  if (!priceHundredths || *priceHundredths > onceCents)
    return Deliver(PurchaseRefused(1004, "Price exceed once limit", LimitText("antiaddiction/price_exceed_once_limit", limit)));
  const int64_t priceCents = *priceHundredths;

  const DateTime now = ServerNow();
  // The cached total can only refuse, never approve. With a monthly limit of 200 yuan and 180
  // stored for this month, a price of 5000 gives 23000 against 20000 and is refused without a
  // query. A price that still fits goes on to the steps below, since the stored total may be out
  // of date.
  if (auto cache = GetCacheAntiAddictionCacheDataByUid(info->Uid)) {
    const bool sameMonth = SameChinaMonth(cache->PurchaseMonthUnix, now);
    const auto cachedCents = YuanInHundredths(cache->MonthPurchaseAmount);
    // A stored total that is no amount tells nothing: the service is asked instead.
    if (sameMonth && !cachedCents) Log::Warning(std::string(kLog) + "CanPurchase the cached MonthPurchaseAmount is no amount");
    if (sameMonth && cachedCents && priceCents + *cachedCents > monthlyCents) {
      Log::Info(std::string(kLog) + "CanPurchase cached MonthPurchaseAmount:" +
                RealNameUtils::NumberText(cache->MonthPurchaseAmount) +
                ",MonthlyLimit:" + RealNameUtils::NumberText(limit.MonthlyLimit));
      return Deliver(PurchaseRefused(1005, "Price exceed monthly limit",
                                 LimitText("antiaddiction/price_exceed_monthly_limit", limit)));
    }
  }

  // A total beyond every limit is kept nowhere on disk, so within its window it refuses from here.
  if (beyondEveryLimit_ && beyondEveryLimit_->uid == info->Uid && SameChinaMonth(beyondEveryLimit_->answeredUnix, now)) {
    Log::Info(std::string(kLog) + "CanPurchase the month total answered in this throttle window is beyond every limit");
    return Deliver(
        PurchaseRefused(1005, "Price exceed monthly limit", LimitText("antiaddiction/price_exceed_monthly_limit", limit)));
  }

  // This call opens the window as a side effect, so it must stay the last step before the query;
  // any earlier, a purchase refused locally would use the window up. Inside an open window the
  // purchase passes with 1010 without asking the service.
  if (!CheckPurchasedAmountThrottled()) {
    Log::Info(std::string(kLog) + "GetPurchasedAmountThrottled");
    return Deliver(PurchasePass(1010, 0));
  }
  // Taken after the call above has advanced the counter, so it names the window that this query
  // opened.
  const uint64_t window = window_;

  using Services::Accounts::Utils::CommonUiUtil;
  // The canvas object, as the account UI takes a parent: the component itself would be no parent.
  auto canvas = RealName::detail::SdkCanvasParent();
  CommonUiUtil::ShowLoadingWindow(canvas, 30, "");
  // Started here, not by the caller: the throttle window opened with this query.
  Rx::AsyncSubject<CanPurchaseAnswer> outcome;
  // The uid and the sign-in are fixed before the query starts, so the callback can tell whether
  // that sign-in still holds and files the total under the account that asked.
  const std::string uid = info->Uid;
  const auto signIn = SignIn::Current();
  GetPurchasedAmount(realNameClient)
      .Subscribe([this, outcome, canvas, uid, priceCents, monthlyCents, limit, window, signIn,
                  alive = std::weak_ptr<bool>(alive_)](const GetPurchasedAmountAnswer& answer) {
        // Comes before every branch, so that each way out of the callback removes the loading
        // window. Failures and timeouts also arrive here, because GetPurchasedAmount turns them
        // into answers.
        CommonUiUtil::HideLoadingWindow(canvas);
        // Tested before anything is stored or held, so that a total arriving after the sign-in
        // ended leaves no trace.
        if (!signIn.Holds("the month's purchase total")) {
          const auto ended = SignInEndedError();
          outcome.OnNext(PurchaseRefused(ended.StatusCode, *ended.RawMessage, *ended.LocalizationMessage));
          outcome.OnCompleted();
          return;
        }
        CanPurchaseAnswer result;
        const auto amountCents = answer->IsOk() ? YuanInHundredths(answer->Data().PurchasedAmount) : std::nullopt;
        if (amountCents) {
          // Only the store needs the policy object; the verdict below is worked out from captured
          // values and is given even when the policy is gone. The rounded hundredths are stored,
          // not the raw reply, so a float reply near 12.34 is kept as 12.34 yuan. The time is that
          // of the answer, which decides the month the total counts for.
          if (!alive.expired())
            UpdateMonthPurchaseAmountCache(uid, static_cast<double>(*amountCents) / 100,
                                           Utils::ServerTimePoller::Instance()->GetCurrentTime().ToUnixSeconds());
          Log::Info(std::string(kLog) + "GetPurchasedAmount:" + RealNameUtils::NumberText(answer->Data().PurchasedAmount) +
                    ",MonthlyLimit:" + RealNameUtils::NumberText(limit.MonthlyLimit));
          // With a limit of 20000, a total of 15000 and a price of 5000 the sum just reaches the
          // limit and passes. The remaining amount is then 50 yuan: it does not yet subtract this
          // purchase.
          result = priceCents + *amountCents > monthlyCents
                       ? PurchaseRefused(1005, "Price exceed monthly limit",
                                         LimitText("antiaddiction/price_exceed_monthly_limit", limit))
                       : PurchasePass(0, static_cast<double>(monthlyCents - *amountCents) / 100);
        } else if (answer->IsOk() && BeyondExactRange(answer->Data().PurchasedAmount)) {
          // The service counts more than any month allows: refused. Such a total is not stored (a
          // stored one of that size would count as none); it is held until the window closes.
          Log::Warning(std::string(kLog) + "GetPurchasedAmount the total is beyond every limit:" +
                       RealNameUtils::NumberText(answer->Data().PurchasedAmount));
          // The query may last about as long as the window, so the answer can come after it closed
          // or after another opened. The flag catches the first case and the counter the second.
          // The alive test comes first because the other two read members.
          if (!alive.expired() && _isThrottling && window_ == window)
            beyondEveryLimit_ = BeyondEveryLimit{
                .uid = uid, .answeredUnix = Utils::ServerTimePoller::Instance()->GetCurrentTime().ToUnixSeconds()};
          result = PurchaseRefused(1005, "Price exceed monthly limit",
                                   LimitText("antiaddiction/price_exceed_monthly_limit", limit));
        } else if (answer->IsOk()) {
          // A total that is no amount is no fresh total: nothing is stored, as after a failure.
          Log::Error(std::string(kLog) + "GetPurchasedAmount Fail the total is no amount:" +
                     RealNameUtils::NumberText(answer->Data().PurchasedAmount));
          result = PurchasePass(1009, 0);
        } else {
          const auto& error = answer->Error();
          Log::Error(std::string(kLog) + "GetPurchasedAmount Fail code:" + std::to_string(error.StatusCode) +
                     ",raw:" + error.RawMessage.value_or("") + ",msg:" + error.LocalizationMessage.value_or(""));
          result = PurchasePass(1009, 0);
        }
        // An AsyncSubject hands out its last value only on completion, so both calls are needed in
        // this order. It also keeps that value for a caller who subscribes after the answer came.
        outcome.OnNext(result);
        outcome.OnCompleted();
      });
  return outcome.AsObservable();
}

// The window is timed from this call, not from the answer, and a failed query does not close it
// early: another try within the 10 seconds is still throttled.
bool AntiAddictionPolicy_ChinaMainLand::CheckPurchasedAmountThrottled() {
  if (_isThrottling) return false;
  _isThrottling = true;
  ++window_;
  // A held total is valid only for the window it was answered in, so it is dropped both here and
  // when the timer fires.
  beyondEveryLimit_.reset();
  subscription.Dispose();
  std::weak_ptr<bool> alive = alive_;
  subscription = (Rx::Timer(Seconds(ThrottleDuration)) | Rx::ObserveOnMainThread()).Subscribe([this, alive](int64_t) {
    // Must come before any member is touched: a tick that arrives after the policy was destroyed
    // would otherwise write through a dangling pointer.
    if (alive.expired()) return;
    _isThrottling = false;
    beyondEveryLimit_.reset();
  });
  return true;
}

std::optional<Config::AntiAddictionCacheDataItem> AntiAddictionPolicy_ChinaMainLand::GetCacheAntiAddictionCacheDataByUid(
    const std::string& uid) const {
  auto item = Config::RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(uid, AntiAddictionCachePath());
  if (!item) {
    Log::Info("[MT] AntiAddictionPolicy_ChinaMainLand GetCacheAntiAddictionCacheDataByUid fail cacheData is null");
    return std::nullopt;
  }
  // An item of an incompatible version is treated as absent, so the caller goes on without a
  // cached total.
  if (Config::IsIncompatibleVersion(item->Version)) {
    Log::Warning(
        "[MT] AntiAddictionPolicy_ChinaMainLand GetCacheAntiAddictionCacheDataByUid Failed,This is an incompatible "
        "real-name cache");
    return std::nullopt;
  }
  Log::Info("[MT] AntiAddictionPolicy_ChinaMainLand GetCacheAntiAddictionCacheDataByUid Success uid:" + uid);
  return item;
}

// Replaces the stored total and does not add to it, since the service already gives the whole
// month. An existing item keeps its other fields; a new one is created with version, tag and uid.
void AntiAddictionPolicy_ChinaMainLand::UpdateMonthPurchaseAmountCache(const std::string& uid, double amount,
                                                                       int64_t nowUnixTime) {
  Log::Info(std::string(kLog) + "UpdateMonthPurchaseAmount uid:" + uid + ", amount:" + RealNameUtils::NumberText(amount) +
            ", nowUnixTime:" + std::to_string(nowUnixTime));
  auto& caches = Config::RealNameCacheManager::Instance();
  auto item = caches.LoadAntiAddictionCacheDataByUid(uid, AntiAddictionCachePath());
  if (!item) {
    item = Config::AntiAddictionCacheDataItem{.Version = std::string(Config::kCacheVersion),
                                              .Tag = std::string(kTag),
                                              .Uid = uid};
  }
  // The amount and its time belong together: readers use the amount only if the time falls in the
  // current month, so writing one without the other could count a total for the wrong month.
  item->MonthPurchaseAmount = amount;
  item->PurchaseMonthUnix = nowUnixTime;
  // A failed save is only logged. The purchase verdict does not depend on it, and the next check
  // works with whatever was stored before.
  try {
    caches.SaveAntiAddictionCacheData(*item, AntiAddictionCachePath());
  } catch (...) {
    Log::Error(std::string(kLog) + "UpdateMonthPurchaseAmount Fail " +
               Platform::DescribeException(std::current_exception()));
  }
}

// Errors come out as Err values and not as stream errors, so the subscriber in CanPurchase needs
// only one callback.
Rx::Observable<GetPurchasedAmountAnswer> AntiAddictionPolicy_ChinaMainLand::GetPurchasedAmount(
    const RealNameClientPtr& realNameClient) {
  using Result = Model::GetPurchasedAmountResult;
  using Error = Model::GetPurchasedAmountError;
  auto cancel = std::make_shared<Platform::CancellationTokenSource>();
  Platform::Task<Idcheck::V1::GetPurchasedAmountResponse> query;
  try {
    // The client may throw before there is a task to observe, and the Catch in the stream below
    // would not see that, hence the separate try.
    query = realNameClient->Client->GetPurchasedAmountAsync(cancel->Token());
  } catch (...) {
    return Deliver(Err<Result, Error>(Model::IdcheckFailure::Outcome<Error>(std::current_exception(), kPurchasedAmountTexts)));
  }
  return Rx::FromTask(query) | Rx::ObserveOnMainThread() | Rx::Timeout(Seconds(kPurchaseQueryTimeout)) |
         Rx::Select([](const Idcheck::V1::GetPurchasedAmountResponse& reply) {
           Log::Info(std::string(kLog) + "GetPurchasedAmount result:" + RealNameUtils::NumberText(reply.Amount));
           return Ok<Result, Error>({.PurchasedAmount = static_cast<double>(reply.Amount)});
         }) |
         Rx::Catch([cancel](std::exception_ptr error) {
           // The timeout by itself only stops the waiting; cancelling the token tells the pending
           // call to stop too.
           cancel->Cancel();
           return Rx::Return(Err<Result, Error>(Model::IdcheckFailure::Outcome<Error>(error, kPurchasedAmountTexts)));
         });
}

// Sends the uid as the session id and returns at once. The outcome goes to the log only, and
// neither a direct throw nor a failed task reaches the caller.
void AntiAddictionPolicy_ChinaMainLand::HeartBeat(const RealNameClientPtr& realNameClient, const std::string& uid,
                                                  const std::string& deviceid) {
  Log::Info(std::string(kLog) + "HeartBeat uid:" + uid + ", deviceid:" + Masked(deviceid));
  try {
    auto beat = realNameClient->Client->SessionHeartBeatAsync(
        Idcheck::V1::SessionHeartBeatRequest{.Sessionid = uid, .Deviceid = deviceid});
    Rx::FromTask(beat).Subscribe([](const Rx::Unit&) { Log::Info(std::string(kLog) + "HeartBeat Success"); },
                                 [](std::exception_ptr error) {
                                   // An exception_ptr can be examined only by rethrowing it; the
                                   // inner try brings back its type so that the status code of a
                                   // service failure can be logged.
                                   try {
                                     std::rethrow_exception(error);
                                   } catch (const ApiFailure& e) {
                                     Log::Error(std::string(kLog) + "HeartBeat Fail " +
                                                Model::IdcheckFailure::FailureLogText(e) +
                                                ",statusCode:" + std::to_string(e.StatusCode()));
                                   } catch (...) {
                                   }
                                 });
  } catch (...) {
    Log::Error(std::string(kLog) + "HeartBeat Fail " + Platform::DescribeException(std::current_exception()));
  }
}

void AntiAddictionPolicy_ChinaMainLand::UploadGameTime(const RealNameClientPtr&) {
  Log::Info(std::string(kLog) + "UploadGameTime,Just a log");
}

Rx::Observable<GetGameTimeAnswer> AntiAddictionPolicy_ChinaMainLand::GetGameTimeObservable(const RealNameClientPtr&) {
  // No play time is recorded under these rules, so the answer is always 0 and no request is made.
  return Deliver(Ok<Model::GetGameTimeResult, Model::GetGameTimeError>({.Time = 0}));
}

int64_t AntiAddictionPolicy_ChinaMainLand::GetCaculatedDayGameTime(const std::string&, int64_t gameTimeFromServer) {
  // There is no local record to add, so the figure from the server is returned unchanged.
  return gameTimeFromServer;
}

void AntiAddictionPolicy_ChinaMainLand::UploadLoginInfo(const RealNameClientPtr&) {
  Log::Info("[MT] AntiAddictionPolicy_ChinaMainLand UploadLoginInfo,Just a log");
}

// The amount goes to the service alone; the cached month total is not changed here and is renewed
// only by a later successful query in CanPurchase.
Rx::Observable<UploadPurchasedAmountAnswer> AntiAddictionPolicy_ChinaMainLand::UploadPurchasedAmountObservable(
    const RealNameClientPtr& realNameClient, int64_t amount) {
  using Result = Model::UploadPurchasedAmountResult;
  using Error = Model::UploadPurchasedAmountError;
  std::optional<std::string> gameId;
  try {
    gameId = Halvern::SdkConfigManager::gameConfig()->Id;
  } catch (...) {
  }
  // An empty optional also differs from "2", so a configuration that could not be read is refused
  // like any other game.
  if (gameId != "2") {
    Log::Error("[MT] AntiAddictionPolicy_ChinaMainLand UploadPurchasedAmountObservable is only for the game of id 2; "
               "remove the call from this game");
    Error error;
    error.StatusCode = 1015;
    error.RawMessage = "NotSupportGame";
    error.LocalizationMessage = "NotSupportGame";
    return Deliver(Err<Result, Error>(std::move(error)));
  }
  Log::Info("[MT] AntiAddictionPolicy_ChinaMainLand UploadPurchasedAmountObservable Start");
  auto cancel = std::make_shared<Platform::CancellationTokenSource>();
  Platform::Task<void> upload;
  try {
    // The request is made by the call to this method, not by subscribing to the result.
    upload = realNameClient->Client->ChangePurchasedAmountAsync(Idcheck::V1::ChangePurchasedAmountRequest{.Amount = amount},
                                                                cancel->Token());
  } catch (...) {
    return Deliver(Err<Result, Error>(Model::IdcheckFailure::Outcome<Error>(std::current_exception(), kUploadTexts)));
  }
  return Rx::FromTask(upload) | Rx::ObserveOnMainThread() | Rx::Timeout(Seconds(kPurchaseQueryTimeout)) |
         Rx::Select([amount](const Rx::Unit&) {
           Log::Info("[MT] AntiAddictionPolicy_ChinaMainLand UploadPurchasedAmount Success");
           // The reply carries no data, so the result repeats the amount the caller passed in.
           return Ok<Result, Error>({.Amount = amount});
         }) |
         Rx::Catch([cancel](std::exception_ptr error) {
           // Cancelling does not undo an upload that has already arrived, so a timeout does not
           // prove that the service left the amount uncounted. Keep this in mind before adding a
           // retry.
           cancel->Cancel();
           auto outcome = Model::IdcheckFailure::Outcome<Error>(error, kUploadTexts);
           Log::Error("[MT] AntiAddictionPolicy_ChinaMainLand UploadPurchasedAmount Fail code:" +
                      std::to_string(outcome.StatusCode) + ",msg:" + outcome.RawMessage.value_or(""));
           return Rx::Return(Err<Result, Error>(std::move(outcome)));
         });
}

}  // namespace Korvane::RealName::AntiAddictionPolicy
