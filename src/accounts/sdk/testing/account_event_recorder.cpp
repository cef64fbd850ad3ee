#include "accounts/sdk/testing/account_event_recorder.h"

namespace Korvane::Services::Accounts::Testing {

using Sdk::AccountEventResult;
using Sdk::SdkEvents;

namespace {

template <typename Event, typename F>
std::function<void()> Hook(Event& event, F handler) {
  typename Event::HandlerType h(std::move(handler));
  event.Add(h);
  return [&event, h] { event.Remove(h); };
}

}  // namespace

AccountEventRecorder::AccountEventRecorder() {
  unhook_.push_back(Hook(SdkEvents::LoginResultAction, [this](const AccountEventResult& r) { logins_.push_back(r); }));
  unhook_.push_back(Hook(SdkEvents::RenewResultAction, [this](const AccountEventResult& r) { renewals_.push_back(r); }));
  unhook_.push_back(Hook(SdkEvents::SignUpResultAction, [this](const AccountEventResult& r) { sign_ups_.push_back(r); }));
  unhook_.push_back(Hook(SdkEvents::LogoutAction, [this](bool e) { logouts_.push_back(e); }));
  unhook_.push_back(Hook(SdkEvents::OnAccountChange,
                         [this](const AccountSdk::LoginResult& r) { account_changes_.push_back(r); }));
}

AccountEventRecorder::~AccountEventRecorder() {
  for (auto& unhook : unhook_) unhook();
}

void AccountEventRecorder::Clear() {
  logins_.clear();
  renewals_.clear();
  sign_ups_.clear();
  logouts_.clear();
  account_changes_.clear();
}

}  // namespace Korvane::Services::Accounts::Testing
