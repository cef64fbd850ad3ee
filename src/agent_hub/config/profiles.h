// Rules of the account-profile page ("profiles"): for each field whether it may be edited,
// must be filled in and is shown to players signed in through a channel.
#pragma once

#include <optional>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "platform/json/json.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct ProfileField {
  EditableKind Editable = EditableKind::Never;
  // Must be filled in.
  bool Required = false;
  // Shown when signed in through a channel.
  bool ChannelAllowed = false;
  bool operator==(const ProfileField&) const = default;
};
CONFIG_RECORD(ProfileField, (Editable, Name("editable"), AsInteger), (Required, Name("required")),
              (ChannelAllowed, Name("channelAllowed")));

// The three fields the password sign-in's pages read; Profiles holds them.
class IPasswordAuthSdkConfigProfiles {
 public:
  virtual ~IPasswordAuthSdkConfigProfiles() = default;
  virtual const std::optional<ProfileField>& PhoneField() const = 0;
  virtual const std::optional<ProfileField>& EmailField() const = 0;
  virtual const std::optional<ProfileField>& PasswordField() const = 0;
};

namespace detail {

// Reads a record member that starts with a value of its own (Start::Make()) so that an object
// naming only some of its members keeps the others at that value; null leaves it absent.
template <typename T, typename Start>
struct StartingFrom {
  static bool IsAbsent(const std::optional<T>& value) { return !value; }
  static void WriteJson(const std::optional<T>& value, Platform::Json::Document& out,
                        const Platform::Json::Rules& rules) {
    Platform::Json::WriteValue(value, out, rules);
  }
  static void ReadJson(const Platform::Json::Document& in, std::optional<T>& out,
                       const Platform::Json::Rules& rules) {
    if (!in.is_object()) {
      Platform::Json::ReadValue(in, out, rules);  // null: absent; other kinds fail as usual
      return;
    }
    // The start value's members first, the document's after them: a later member wins, also
    // one that differs only in letter case.
    Platform::Json::Document merged = Platform::Json::ToDocument(Start::Make());
    for (auto it = in.begin(); it != in.end(); ++it) merged[it.key()] = it.value();
    T value{};
    Platform::Json::ReadValue(merged, value, rules);
    out = std::move(value);
  }
};

}  // namespace detail

class Profiles : public IPasswordAuthSdkConfigProfiles {
 public:
  struct LogOutStart {
    static ProfileField Make() { return {EditableKind::Always, false, true}; }
  };
  struct VNLogoStart {
    static ProfileField Make() { return {EditableKind::Never, false, false}; }
  };

  // Bind or change the phone number / e-mail address; change the password.
  std::optional<ProfileField> Phone{};
  std::optional<ProfileField> Email{};
  std::optional<ProfileField> Password{};
  // Bind a Google account / an Apple ID.
  std::optional<ProfileField> Google{};
  std::optional<ProfileField> Apple{};
  // Sign-out offered.
  std::optional<ProfileField> LogOut = LogOutStart::Make();
  // Whether the Vietnamese logo is shown.
  std::optional<ProfileField> VNLogo = VNLogoStart::Make();

  const std::optional<ProfileField>& PhoneField() const override { return Phone; }
  const std::optional<ProfileField>& EmailField() const override { return Email; }
  const std::optional<ProfileField>& PasswordField() const override { return Password; }
};
CONFIG_RECORD(Profiles, (Phone, Name("phone")), (Email, Name("email")), (Password, Name("password")),
              (Google, Name("google")), (Apple, Name("apple")),
              (LogOut, Name("logout"), With<detail::StartingFrom<ProfileField, Profiles::LogOutStart>>),
              (VNLogo, Name("vn_logo"), With<detail::StartingFrom<ProfileField, Profiles::VNLogoStart>>));

}  // namespace Halvern::Config
