// A channel name that compares without regard to letter case.
#pragma once

#include <string>

namespace Halvern::Config {

class SdkChannel {
 public:
  explicit SdkChannel(std::string channel);

  const std::string& Name() const { return name_; }
  // Replaces the name and its lower-case form.
  void Name(std::string name);
  // The name in lower case.
  const std::string& channel() const { return channel_; }

  // Equal lower-case forms.
  bool Equals(const SdkChannel& other) const { return channel_ == other.channel_; }
  bool operator==(const SdkChannel& other) const { return Equals(other); }

 private:
  std::string name_;
  std::string channel_;
};

}  // namespace Halvern::Config
