// The mail service of the sandbox: "/Mail/..." over an in-memory store of one player's mails,
// answering as the mail client reads it (64-bit numbers as JSON numbers, GUID texts, dates with
// their offset, enumerations as numbers).
//
//   auto& mail = sandbox.State().mail;
//   auto id = mail.AddMail({.title = "Welcome", .attachments = {{.id = "gem", .count = 60}}});
//   mail.script.FailNext("/Mail/AcceptAttachments", 500);    // scripts: service_script.h
//
// The batch operations take "mailBoxIds" and answer "errCode" Ok (0) when every id succeeded,
// Failed (2) when none did, PartialOk (1) otherwise, with the failed ids: an unknown or deleted
// mail fails, and so does accepting the attachments of a mail without any or accepted already.
// Tagging answers one update result per id (errorCode 0 with the mail, or 2 for an unknown
// one); untagging puts the tag back to 0. A body without "mailBoxIds" is 400 with error 1.
// Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "service_script.h"

namespace Korvane::Sandbox {

struct SandboxAttachment {
  std::string id{};
  int64_t count = 0;
  std::vector<std::pair<std::string, std::string>> properties{};
  std::string extra{};
  std::string min_version{};
};

struct SandboxMail {
  std::string id{};  // a GUID, lower case; made when empty
  std::string title{};
  std::string content{};
  std::string sender = "Sandbox";
  std::string send_time{};  // ISO 8601 with offset; now when empty
  std::optional<std::string> expired_at{};
  std::vector<SandboxAttachment> attachments{};
  std::vector<std::string> code{};
  std::vector<std::string> custom_fields{};
  bool read = false;
  bool accepted = false;
  int32_t tag = 0;  // DeleteWhenNotMatchFilterOrExpired 0, DeleteWhenExpired 1, DeleteNever 2
  bool deleted = false;
};

class MailStore {
 public:
  // Starts with a welcome mail holding 60 gems.
  MailStore();

  // Adds mail (its id and send time made when empty); returns its id.
  std::string AddMail(SandboxMail mail);
  std::optional<SandboxMail> Mail(const std::string& id) const;
  std::vector<SandboxMail> Mails() const;

  CallScript script;

 private:
  friend struct MailHandlers;
  mutable std::mutex mu_;
  std::vector<SandboxMail> mails_;
  uint64_t next_ = 1;
};

}  // namespace Korvane::Sandbox
