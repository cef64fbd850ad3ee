#include "accounts/sdk/password/frequent_check_util.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "service_core/data_helper.h"
#include "service_core/json_helper.h"
#include "service_core/log_helper.h"
#include "service_core/time_util.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

using Core::Libs::DataHelper;
using Core::Libs::JsonHelper;
using Core::Libs::LogHelper;
using Platform::DateTime;

struct ThrottleState {
  std::recursive_mutex mu;
  std::map<std::string, std::vector<DateTime>> clickData;
  std::map<std::string, FrequentCheckUtil::FrequentCheckConfig> FrequentCheckConfigDic;
  std::map<std::string, float> FreezeTimeDic;
  std::map<std::string, DateTime> UnFreezeTimeDic;
};

ThrottleState& State() {
  static ThrottleState* state = new ThrottleState;
  return *state;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.frequent_check",
    [] {
      auto& s = State();
      std::lock_guard lock(s.mu);
      s.clickData.clear();
      s.FrequentCheckConfigDic.clear();
      s.FreezeTimeDic.clear();
      s.UnFreezeTimeDic.clear();
    },
    Platform::ProcessState::kFeatures);

template <typename M>
auto& At(M& map, const std::string& tag) {
  auto it = map.find(tag);
  if (it == map.end()) throw Platform::KeyNotFoundException("The given key '" + tag + "' was not present in the dictionary.");
  return it->second;
}

std::string CacheKey(const std::string& tag) { return "FrequentCheckCache_" + tag; }

std::string Join(const std::vector<DateTime>& times, std::string_view separator) {
  std::vector<std::string> texts;
  for (const auto& t : times) texts.push_back(t.ToIso8601());
  return Platform::Text::Join(texts, separator);
}

DateTime After(const DateTime& now, float seconds) {
  return now + Platform::TimeSpan(std::llround(static_cast<double>(seconds) * Platform::TimeSpan::kTicksPerSecond));
}

}  // namespace

std::pair<bool, float> FrequentCheckUtil::CheckFrequent(const std::string& tag) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  const FrequentCheckConfig config = At(s.FrequentCheckConfigDic, tag);
  const DateTime now = DateTime::Now();
  AddDateCache(tag, now);
  auto& history = GetDateCache(tag);
  ClearDateCache(history, config.CacheCount);
  SaveCache(tag, history);

  const auto bursts = Throttle(history, config.ThrottleMillSeconds);
  std::vector<std::string> sizes;
  bool frozen = false;
  for (const auto& burst : bursts) {
    sizes.push_back(std::to_string(burst.size()));
    if (burst.size() > static_cast<size_t>(std::max(config.CheckLockCount, 0))) frozen = true;
  }
  LogHelper::Instance().Log(tag + " throttleData is " + Platform::Text::Join(sizes, " "));

  if (frozen) {
    history = TakeLast(history, config.CheckLockCount);
    SaveCache(tag, history);
    LogHelper::Instance().Log(tag + " saveData is " + Join(history, " "));
    const float seconds = GetFreezeTime(tag, true);
    s.UnFreezeTimeDic[tag] = After(now, seconds);
    return {true, seconds};
  }
  s.UnFreezeTimeDic[tag] = After(now, At(s.FreezeTimeDic, tag));
  return {false, 0.0f};
}

void FrequentCheckUtil::FreshFreezeTime(const std::string& tag, float freezeTime, float factorial, int32_t millSeconds,
                                        int32_t checkLockCount, int32_t cache) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.FrequentCheckConfigDic[tag] = {freezeTime, factorial, millSeconds, checkLockCount, cache};
  s.FreezeTimeDic[tag] = freezeTime;
}

float FrequentCheckUtil::GetFreezeTime(const std::string& tag, bool addFactorial) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  float& length = At(s.FreezeTimeDic, tag);
  const float current = length;
  if (addFactorial) length += At(s.FrequentCheckConfigDic, tag).Factorial;
  return current;
}

std::pair<bool, DateTime> FrequentCheckUtil::GetUnFreezeTime(const std::string& tag) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  auto it = s.UnFreezeTimeDic.find(tag);
  if (it == s.UnFreezeTimeDic.end()) return {false, DateTime()};
  return {true, it->second};
}

std::vector<std::vector<DateTime>> FrequentCheckUtil::Throttle(const std::vector<DateTime>& dateTimes,
                                                               int32_t millisecond) {
  std::vector<std::vector<DateTime>> bursts;
  std::vector<DateTime> burst;
  for (const auto& t : dateTimes) {
    // Instants, so a change of the zone offset between two clicks does not split or merge bursts.
    const double since_first_ms =
        burst.empty() ? 0.0
                      : static_cast<double>(t.UtcTicks() - burst.front().UtcTicks()) / Platform::TimeSpan::kTicksPerMillisecond;
    if (!burst.empty() && since_first_ms > millisecond) {
      bursts.push_back(burst);
      burst.clear();
    }
    burst.push_back(t);
  }
  bursts.push_back(burst);
  return bursts;
}

std::vector<std::vector<int64_t>> FrequentCheckUtil::Throttle(const std::vector<int64_t>& unixLongData,
                                                              int32_t millisecond) {
  std::vector<DateTime> times;
  for (int64_t seconds : unixLongData) times.push_back(Core::Libs::TimeUtil::ToDateTime(seconds));
  std::vector<std::vector<int64_t>> bursts;
  for (const auto& burst : Throttle(times, millisecond)) {
    auto& out = bursts.emplace_back();
    for (const auto& t : burst) out.push_back(Core::Libs::TimeUtil::Unix(t));
  }
  return bursts;
}

std::vector<DateTime> FrequentCheckUtil::LoadCache(const std::string& tag) {
  const std::string stored = DataHelper::Instance().GetString(CacheKey(tag), "");
  LogHelper::Instance().Log(tag + " cache is " + stored);
  if (stored.empty()) return {};
  try {
    return JsonHelper::Instance().ParseJson<std::vector<DateTime>>(stored);
  } catch (const std::exception& e) {
    LogHelper::Instance().LogWarning(tag + " cache is unreadable, starting afresh: " + e.what());
    return {};
  }
}

void FrequentCheckUtil::SaveCache(const std::string& tag, const std::vector<DateTime>& data) {
  DataHelper::Instance().SetString(CacheKey(tag), JsonHelper::Instance().ToJson(data, false));
}

std::vector<DateTime>& FrequentCheckUtil::GetDateCache(const std::string& tag) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  auto it = s.clickData.find(tag);
  if (it == s.clickData.end()) it = s.clickData.emplace(tag, LoadCache(tag)).first;
  return it->second;
}

void FrequentCheckUtil::AddDateCache(const std::string& tag, const DateTime& dateTime) {
  auto& data = GetDateCache(tag);
  data.push_back(dateTime);
  LogHelper::Instance().Log(Platform::Text::FormatIndexed("clickData  {0}, add value is-{1}",
                                                          {Join(data, ","), dateTime.ToIso8601()}));
}

void FrequentCheckUtil::ClearDateCache(std::vector<DateTime>& data, int32_t CacheCount) {
  if (static_cast<int64_t>(data.size()) > std::max<int64_t>(0, 2 * int64_t{CacheCount})) data = TakeLast(data, CacheCount);
}

}  // namespace Korvane::Services::Accounts::Utils
