#include "agent_hub/config/sdk_channel.h"

#include "platform/base/text.h"

namespace Halvern::Config {

SdkChannel::SdkChannel(std::string channel) { Name(std::move(channel)); }

void SdkChannel::Name(std::string name) {
  channel_ = Platform::Text::ToLowerAscii(name);
  name_ = std::move(name);
}

}  // namespace Halvern::Config
