/*
 * Turns the channel's login JSON into ids on the agent and in the hub's userInfo. The inherited
 * handler runs first, then the text is parsed, and fields are written only after it proved to be
 * an object.
 */
#include "agent_hub/agents/shang_you_account_agent.h"

#include "agent_hub/agents/channel_info.h"
#include "platform/base/errors.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

// A member as text: a string as it is, other JSON (objects, arrays, numbers) as its JSON text;
// none when absent.
std::optional<std::string> MemberText(const Platform::Json::Document& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  // A JSON null counts as present but empty. For "UserId" that still raises OnSdkAccountIsNull, as
  // an absent member does.
  if (it->is_null()) return std::string();
  if (it->is_string()) return it->get<std::string>();
  return Platform::Json::Dump(*it, it->is_structured());
}

}  // namespace

void ShangYouAccountAgent::recvLogin(const std::string& arg) {
  BaseAccountAgent::recvLogin(arg);
  Platform::Json::Document login = Platform::Json::ParseDocument(arg);
  if (!login.is_object())
    throw Platform::JsonSerializationException("The ShangYou login data is not a JSON object.");
  auto hub = Hub();
  hub->Callback().ShowUmpPrivacyForm();

  userId = MemberText(login, "UserId");
  if (!userId || userId->empty()) hub->Callback().OnSdkAccountIsNull(arg);
  channelUserId = MemberText(login, "ChannelUid");
  loginExtra = MemberText(login, "SdkLoginDetail");
  channelId = MemberText(login, "ChannelId");

  // An absent channelId equals no text, so Extra then keeps its earlier value. The two ids below
  // are overwritten by each login, even with none.
  if (channelId == std::to_string(static_cast<int32_t>(ChannelInfo::yyb_dj))) hub->userInfo.Extra = loginExtra;
  hub->userInfo.UserId = channelUserId;
  hub->userInfo.ThirdPartyUserId = userId;
}

}  // namespace Halvern::Agent
