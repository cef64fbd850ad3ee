/*
 * Ties the account SDK's static login and logout events to one real-name client for as long as the
 * adapter lives. The constructor subscribes and the destructor unsubscribes. A successful logout
 * pauses the shared poller and then clears the client's run-time identity; a login result is just
 * logged.
 */
#include "real_name/login_adapter.h"

#include "accounts/sdk/state/sdk_events.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "real_name/anti_addiction_poller.h"
#include "real_name/real_name_client.h"

namespace Korvane::RealName::Adapter {
namespace {

using Services::Accounts::Sdk::SdkEvents;
using LogoutHandler = decltype(SdkEvents::LogoutAction)::HandlerType;
using LoginHandler = decltype(SdkEvents::LoginResultForRealName)::HandlerType;

}  // namespace

LoginAdapter::LoginAdapter(Client::RealNameClient* realNameClient) : RealNameClient(realNameClient) {
  RegistCallback();
}

// The handlers are bound to this, and the events are static and outlive it; left subscribed, they
// would call into a destroyed adapter. Each handler is rebuilt from the same method and object as
// in RegistCallback so that Remove can find it.
LoginAdapter::~LoginAdapter() {
  SdkEvents::LoginResultForRealName.Remove(LoginHandler::Of<&LoginAdapter::SdkEventsOnLoginResultForRealName>(this));
  SdkEvents::LogoutAction.Remove(LogoutHandler::Of<&LoginAdapter::SdkEventsOnLogoutAction>(this));
}

void LoginAdapter::RegistCallback() {
  auto login = LoginHandler::Of<&LoginAdapter::SdkEventsOnLoginResultForRealName>(this);
  SdkEvents::LoginResultForRealName.Remove(login);
  SdkEvents::LoginResultForRealName.Add(login);
  auto logout = LogoutHandler::Of<&LoginAdapter::SdkEventsOnLogoutAction>(this);
  SdkEvents::LogoutAction.Remove(logout);
  SdkEvents::LogoutAction.Add(logout);
}

void LoginAdapter::SdkEventsOnLogoutAction(bool isSuccess) {
  // After a failed logout the player is still signed in, so polling and identity stay.
  if (!isSuccess) return;
  if (!Platform::MainThread::IsCurrent()) {
    // The poller and the identity belong to the main thread. The client may be gone by the
    // time the action runs, so it is reached through its own shared pointer.
    std::weak_ptr<Client::RealNameClient> client = RealNameClient ? RealNameClient->weak_from_this() : std::weak_ptr<Client::RealNameClient>{};
    // Captures the weak pointer and not this, since the adapter may be destroyed before the action
    // runs. Polling is paused even if the client has gone by then.
    Platform::MainThread::Post([client] {
      Utils::AntiAddictionPoller::Instance()->PausePolling();
      if (auto held = client.lock()) held->ClearRunTimeRealNameInfo();
    });
    return;
  }
  Utils::AntiAddictionPoller::Instance()->PausePolling();
  if (RealNameClient) RealNameClient->ClearRunTimeRealNameInfo();
}

void LoginAdapter::SdkEventsOnLoginResultForRealName(const Services::Accounts::Sdk::AccountEventResult& result) {
  // The result may be null, so it is tested before IsOk is called.
  if (result && result->IsOk())
    Platform::Log::Info("[MT] LoginResultForRealName Success To Auto Set RealNamePolicy And AntiAddictionPolicy");
}

}  // namespace Korvane::RealName::Adapter
