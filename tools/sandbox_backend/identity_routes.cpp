// The identity-check service's eleven routes under "/Idcheck/" and the content host's holiday
// file, over the sandbox's IdentityCheckStore (see identity_check_store.h for what they keep and
// how a test scripts them).
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "identity_check_store.h"
#include "platform/base/clock.h"
#include "platform/crypto/digest.h"
#include "routes.h"

namespace Korvane::Sandbox {

struct IdentityRoutes {
  // token: the holder of the request's bearer token (IdentityCheckStore::Holder).
  using Handler = void (*)(IdentityCheckStore& store, const std::string& token, const nlohmann::json& body,
                           httplib::Response& response);

  static void Json(httplib::Response& response, const nlohmann::json& body) { ReplyJson(response, body.dump()); }
  static std::string Text(const nlohmann::json& body, const char* member) {
    auto it = body.find(member);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
  static int64_t Number(const nlohmann::json& body, const char* member) {
    auto it = body.find(member);
    return it != body.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
  }

  // A China identity-card number: 17 digits, a check character, a birth date that exists.
  static std::optional<SandboxIdentity> FromNumber(const std::string& idcard, const std::string& name) {
    if (idcard.size() != 18) return std::nullopt;
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
      if (idcard[i] < '0' || idcard[i] > '9') return std::nullopt;
      sum += (idcard[i] - '0') * kWeights[i];
    }
    if (idcard[17] != "10X98765432"[sum % 11]) return std::nullopt;
    const int year = std::stoi(idcard.substr(6, 4)), month = std::stoi(idcard.substr(10, 2)),
              day = std::stoi(idcard.substr(12, 2));
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && !leap))
      return std::nullopt;
    return SandboxIdentity{.name = name,
                           .gender = (idcard[16] - '0') % 2 ? "男" : "女",
                           .idcard = idcard,
                           .birthday = ChinaMidnight(year, month, day)};
  }

  static nlohmann::json ToJson(const SandboxIdentity& identity) {
    return {{"name", identity.name},     {"gender", identity.gender}, {"birthday", identity.birthday},
            {"province", identity.province}, {"city", identity.city},   {"status", identity.status},
            {"changes", identity.changes}};
  }
  static nlohmann::json ToJson(const SandboxVietnamIdentity& identity) {
    return {{"userName", identity.user_name},
            {"fullName", identity.full_name},
            {"address", identity.address},
            {"email", identity.email},
            {"phoneNumber", identity.phone_number},
            {"identifyNumber", identity.identify_number},
            {"birthday", identity.birthday},
            {"deviceRegister", identity.device_register},
            {"agreeTermTime", identity.agree_term_time},
            {"registrationTime", identity.registration_time},
            {"ip", identity.ip}};
  }

  static void Validate(IdentityCheckStore& store, const std::string& token, const nlohmann::json& body,
                       httplib::Response& response) {
    const std::string idcard = Text(body, "idcard"), name = Text(body, "name");
    if (idcard.empty() || name.empty()) return ReplyError(response, 400, 1, "参数错误");
    std::lock_guard lock(store.mu_);
    auto identity = FromNumber(idcard, name);
    auto verdict = store.verdicts_.find(idcard);
    std::string status = verdict != store.verdicts_.end() ? verdict->second : identity ? "PASS" : "REJECT";
    nlohmann::json reply = {{"status", status}};
    if (status == "PASS" || status == "PERMISSIVE" || status == "PENDING") {
      if (!identity) identity = SandboxIdentity{.name = name, .gender = "男", .idcard = idcard};
      identity->status = status;
      store.identities_[token] = *identity;
      reply["user"] = ToJson(*identity);
    }
    Json(response, reply);
  }

  static void GetIdentity(IdentityCheckStore& store, const std::string& token, const nlohmann::json&,
                          httplib::Response& response) {
    std::lock_guard lock(store.mu_);
    auto it = store.identities_.find(token);
    if (it == store.identities_.end()) return ReplyError(response, 404, 2, "用户不存在或用户身份证号为空");
    Json(response, {{"user", ToJson(it->second)}});
  }

  static void Accepted(IdentityCheckStore&, const std::string&, const nlohmann::json&, httplib::Response&) {}

  static void GetPurchasedAmount(IdentityCheckStore& store, const std::string& token, const nlohmann::json&,
                                 httplib::Response& response) {
    std::lock_guard lock(store.mu_);
    Json(response, {{"amount", store.purchased_[token]}});
  }

  static void ChangePurchasedAmount(IdentityCheckStore& store, const std::string& token, const nlohmann::json& body,
                                    httplib::Response&) {
    std::lock_guard lock(store.mu_);
    store.purchased_[token] += Number(body, "amount");
  }

  static void GameTimeReport(IdentityCheckStore& store, const std::string& token, const nlohmann::json& body,
                             httplib::Response&) {
    std::lock_guard lock(store.mu_);
    store.game_time_[token] += Number(body, "seconds");
  }

  static void GetGameTime(IdentityCheckStore& store, const std::string& token, const nlohmann::json&,
                          httplib::Response& response) {
    std::lock_guard lock(store.mu_);
    Json(response, {{"seconds", store.game_time_[token]}});
  }

  static void ValidateVN(IdentityCheckStore& store, const std::string& token, const nlohmann::json& body,
                         httplib::Response& response) {
    SandboxVietnamIdentity identity{.user_name = Text(body, "userName"),
                                    .full_name = Text(body, "fullName"),
                                    .address = Text(body, "address"),
                                    .email = Text(body, "email"),
                                    .phone_number = Text(body, "phoneNumber"),
                                    .identify_number = Text(body, "identifyNumber"),
                                    .birthday = Number(body, "birthday"),
                                    .device_register = Text(body, "deviceRegister"),
                                    .agree_term_time = Number(body, "agreeTermTime"),
                                    .registration_time = Platform::GetClock().UtcMicros() / 1000000};
    std::lock_guard lock(store.mu_);
    auto verdict = store.verdicts_.find(identity.identify_number);
    const bool named = !identity.full_name.empty() && !identity.identify_number.empty();
    std::string status = verdict != store.verdicts_.end() ? verdict->second : named ? "PASS" : "REJECT";
    nlohmann::json reply = {{"status", status}};
    if (status == "PASS" || status == "PERMISSIVE" || status == "PENDING") {
      store.vietnam_identities_[token] = identity;
      reply["user"] = ToJson(identity);
    }
    Json(response, reply);
  }

  static void GetIdentityVN(IdentityCheckStore& store, const std::string& token, const nlohmann::json&,
                            httplib::Response& response) {
    std::lock_guard lock(store.mu_);
    auto it = store.vietnam_identities_.find(token);
    if (it == store.vietnam_identities_.end()) return ReplyError(response, 404, 2, "用户不存在或用户身份证号为空");
    Json(response, {{"user", ToJson(it->second)}});
  }

  // One route: the script first, then the account, then the body, then the handler.
  static Route Make(const char* name, Handler handler) {
    const std::string route = std::string("/Idcheck/") + name;
    return {"POST", route, [route, handler](SandboxState& state, const httplib::Request& request,
                                            httplib::Response& response) {
              IdentityCheckStore& store = state.identity;
              store.script.Run(route, request, response, [&](httplib::Response& answer) {
                const std::string authorization = request.get_header_value("Authorization");
                const std::string token = authorization.starts_with("Bearer ") ? authorization.substr(7) : "";
                if (token.empty()) return ReplyError(answer, 401, 5, "Unauthorized");
                auto body = request.body.empty() ? nlohmann::json::object()
                                                 : nlohmann::json::parse(request.body, nullptr, false);
                if (body.is_discarded() || !body.is_object()) return ReplyError(answer, 400, 1, "参数错误");
                handler(store, store.Holder(token), body, answer);
              });
            }};
  }

  static void HolidayFile(SandboxState& state, const httplib::Request& request, httplib::Response& response) {
    IdentityCheckStore& store = state.identity;
    const std::string digest = request.get_header_value("If-None-Match");
    {
      std::lock_guard lock(store.mu_);
      store.holiday_digests_.push_back(digest);
    }
    store.script.Run(kHolidayFileRoute, request, response, [&](httplib::Response& answer) {
      std::lock_guard lock(store.mu_);
      if (store.holiday_conditional_ &&
          digest == Platform::Crypto::Hex(Platform::Crypto::Md5(store.holiday_file_), true)) {
        answer.status = 304;
        return;
      }
      answer.set_content(store.holiday_file_, "application/json");
    });
  }
};

std::vector<Route> IdentityCheckRoutes() {
  using R = IdentityRoutes;
  return {
      R::Make("Validate", &R::Validate),
      R::Make("GetIdentity", &R::GetIdentity),
      R::Make("NotifyUserSession", &R::Accepted),
      R::Make("SessionHeartBeat", &R::Accepted),
      R::Make("GetPurchasedAmount", &R::GetPurchasedAmount),
      R::Make("ChangePurchasedAmount", &R::ChangePurchasedAmount),
      R::Make("GameTimeReport", &R::GameTimeReport),
      R::Make("GetGameTime", &R::GetGameTime),
      R::Make("ValidateVN", &R::ValidateVN),
      R::Make("GetIdentityVN", &R::GetIdentityVN),
      R::Make("LoginHistoryVN", &R::Accepted),
      {"GET", kHolidayFileRoute, &R::HolidayFile},
  };
}

}  // namespace Korvane::Sandbox
