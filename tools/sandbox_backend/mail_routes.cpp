#include "mail_routes.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/base/date_time.h"
#include "routes.h"

namespace Korvane::Sandbox {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kInvalidInput = 1;
constexpr int kMailNotFound = 2;
constexpr int kOk = 0, kPartialOk = 1, kFailed = 2;

struct BadRequest {
  std::string msg;
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

Json MailJson(const SandboxMail& mail) {
  Json attachments = Json::array();
  for (const auto& a : mail.attachments) {
    Json properties = Json::array();
    for (const auto& [id, value] : a.properties) properties.push_back({{"id", id}, {"value", value}});
    attachments.push_back({{"id", a.id},
                           {"count", a.count},
                           {"properties", properties},
                           {"extra", a.extra},
                           {"minVersion", a.min_version}});
  }
  Json box = {{"mailBoxId", mail.id},       {"title", mail.title},   {"content", mail.content},
              {"sender", mail.sender},      {"sendTime", mail.send_time}, {"attachments", attachments}};
  if (mail.expired_at) box["expiredAt"] = *mail.expired_at;
  box["code"] = mail.code;
  box["customFields"] = mail.custom_fields;
  return {{"mailBox", box}, {"isRead", mail.read}, {"isAccepted", mail.accepted}, {"tag", mail.tag}};
}

std::vector<std::string> Ids(const Json& body) {
  auto it = body.find("mailBoxIds");
  if (it == body.end() || !it->is_array()) throw BadRequest{"The request names no mails."};
  std::vector<std::string> ids;
  for (const auto& id : *it) {
    if (!id.is_string()) throw BadRequest{"A mail id is not a text."};
    ids.push_back(Lower(id.get<std::string>()));
  }
  return ids;
}

int ErrCode(size_t failed, size_t asked) {
  if (failed == 0) return kOk;
  return failed == asked ? kFailed : kPartialOk;
}

}  // namespace

struct MailHandlers {
  static SandboxMail* Find(MailStore& store, const std::string& id) {
    for (auto& mail : store.mails_)
      if (mail.id == id && !mail.deleted) return &mail;
    return nullptr;
  }

  static Json GetMails(MailStore& store, const Json&) {
    Json mails = Json::array();
    for (const auto& mail : store.mails_)
      if (!mail.deleted) mails.push_back(MailJson(mail));
    return {{"mails", mails}};
  }

  // A batch operation: change runs for each mail that is there; false from it fails the id.
  static Json Batch(MailStore& store, const Json& body, const std::function<bool(SandboxMail&)>& change) {
    const auto ids = Ids(body);
    Json failed = Json::array();
    for (const auto& id : ids) {
      SandboxMail* mail = Find(store, id);
      if (!mail || !change(*mail)) failed.push_back(id);
    }
    return {{"errCode", ErrCode(failed.size(), ids.size())}, {"failedMailBoxIds", failed}};
  }

  static Json Tag(MailStore& store, const std::vector<std::string>& ids, int tag) {
    Json results = Json::array();
    size_t failed = 0;
    for (const auto& id : ids) {
      SandboxMail* mail = Find(store, id);
      if (!mail) {
        ++failed;
        results.push_back({{"errorCode", kMailNotFound}, {"errorMessage", "No such mail."}});
        continue;
      }
      mail->tag = tag;
      results.push_back({{"mail", MailJson(*mail)}, {"errorCode", 0}});
    }
    return {{"errCode", ErrCode(failed, ids.size())}, {"updateResults", results}};
  }

  static void Handle(MailStore& store, const std::string& route, const httplib::Request& request,
                     httplib::Response& response, const std::function<Json(MailStore&, const Json&)>& work) {
    store.script.Run(route, request, response, [&](httplib::Response& out) {
      Json body = request.body.empty() ? Json::object() : Json::parse(request.body, nullptr, false);
      if (!body.is_object()) return ReplyError(out, 400, kInvalidInput, "The body is not a JSON object.");
      try {
        std::lock_guard lock(store.mu_);
        ReplyJson(out, work(store, body).dump());
      } catch (const BadRequest& bad) {
        ReplyError(out, 400, kInvalidInput, bad.msg);
      }
    });
  }
};

MailStore::MailStore() {
  AddMail({.title = "Welcome", .content = "A gift to start with.", .attachments = {{.id = "gem", .count = 60}}});
}

std::string MailStore::AddMail(SandboxMail mail) {
  std::lock_guard lock(mu_);
  if (mail.id.empty()) {
    char id[40];
    std::snprintf(id, sizeof id, "5a1d0000-0000-4000-8000-%012llx", static_cast<unsigned long long>(next_++));
    mail.id = id;
  }
  mail.id = Lower(mail.id);
  if (mail.send_time.empty()) mail.send_time = Platform::DateTime::UtcNow().ToIso8601();
  mails_.push_back(mail);
  return mail.id;
}

std::optional<SandboxMail> MailStore::Mail(const std::string& id) const {
  std::lock_guard lock(mu_);
  for (const auto& mail : mails_)
    if (mail.id == Lower(id)) return mail;
  return std::nullopt;
}

std::vector<SandboxMail> MailStore::Mails() const {
  std::lock_guard lock(mu_);
  return mails_;
}

std::vector<Route> MailRoutes() {
  auto route = [](std::string path, std::function<Json(MailStore&, const Json&)> work) {
    return Route{"POST", path, [path, work](SandboxState& state, const httplib::Request& request, httplib::Response& response) {
                   MailHandlers::Handle(state.mail, path, request, response, work);
                 }};
  };
  return {
      route("/Mail/GetMails", MailHandlers::GetMails),
      route("/Mail/ReadMails",
            [](MailStore& store, const Json& body) {
              return MailHandlers::Batch(store, body, [](SandboxMail& mail) { return mail.read = true; });
            }),
      route("/Mail/AcceptAttachments",
            [](MailStore& store, const Json& body) {
              return MailHandlers::Batch(store, body, [](SandboxMail& mail) {
                if (mail.attachments.empty() || mail.accepted) return false;
                return mail.accepted = true;
              });
            }),
      route("/Mail/DeleteMails",
            [](MailStore& store, const Json& body) {
              return MailHandlers::Batch(store, body, [](SandboxMail& mail) { return mail.deleted = true; });
            }),
      route("/Mail/TagMails",
            [](MailStore& store, const Json& body) {
              auto tag = body.find("tag");
              return MailHandlers::Tag(store, Ids(body), tag != body.end() && tag->is_number_integer() ? tag->get<int>() : 0);
            }),
      route("/Mail/UnTagMails", [](MailStore& store, const Json& body) { return MailHandlers::Tag(store, Ids(body), 0); }),
  };
}

}  // namespace Korvane::Sandbox
