// The account agent of the ShangYou aggregation. Its login report carries the channel's login
// JSON: subscribers hear onLogin first, then the agent keeps the ids and puts them into the hub's
// userInfo (the channel user id as UserId, the aggregation user id as ThirdPartyUserId, and for
// the yyb_dj channel the login detail as Extra). A login without "UserId" raises
// onSdkAccountIsNull with the whole JSON and goes on.
#pragma once

#include <optional>
#include <string>

#include "agent_hub/agents/android_account_agent.h"

namespace Halvern::Agent {

class ShangYouAccountAgent : public AndroidAccountAgent {
 public:
  // Absent until a login carried them.
  std::optional<std::string> userId;
  std::optional<std::string> channelUserId;
  std::optional<std::string> loginExtra;
  std::optional<std::string> channelId;

  // Text that is not a JSON object raises JsonReaderException (or JsonSerializationException for
  // JSON of another kind) after onLogin, and changes nothing.
  void recvLogin(const std::string& arg) override;
};

}  // namespace Halvern::Agent
