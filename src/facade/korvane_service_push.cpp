// The push glue of the facade: the account events drive the push session, and the player's
// topics become the facade's main-thread events.
#include <exception>
#include <functional>
#include <mutex>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/korvane_main_thread_dispatcher.h"
#include "facade/korvane_service.h"
#include "facade/loom.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/frame_waits.h"
#include "platform/json/number_text.h"
#include "transport/messaging/messaging_client.h"

namespace Generated::KorvaneSdkClient {

using Korvane::Services::Accounts::AccountSdk;
using Korvane::Services::Accounts::Sdk::AccountEventResult;
using Korvane::Services::Accounts::Sdk::AccountStateManager;
using Korvane::Services::Accounts::Sdk::SdkEvents;
using Korvane::Services::Accounts::Sdk::SignIn;

// The order of the session's changes, and the sign-in the session was last started for: the
// broker's disconnect reads it on the protocol client's thread.
struct KorvaneService::PushSession {
  std::mutex lock;
  // Ends when the last change queued has ended; it holds no earlier one.
  Platform::Task<void> last;
  SignIn started_for;
};

namespace {

// Raises an event on the main thread, then logs; a handler that throws stops that raise before
// its log line and is logged, and nothing else is disturbed.
void RaiseThenLog(std::function<void()> raise, std::string done) {
  try {
    raise();
    Platform::Log::Info(done);
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "push event handler failed");
  }
}

// A handler that reaches the facade only while it lives: the client and the account events
// hold their handlers, the facade holds the client.
template <typename Call>
auto WithFacade(std::weak_ptr<KorvaneService> weak, Call call) {
  return [weak = std::move(weak), call](auto&&... args) {
    if (auto self = weak.lock()) call(*self, args...);
  };
}

// Runs change once previous has ended, however it ended (its failure was logged where it was
// queued), then ends turn, which the next change waits for.
Platform::Task<void> After(Platform::Task<void> previous, std::function<Platform::Task<void>()> change,
                           Platform::TaskCompletionSource<void> turn) {
  if (previous.Valid()) {
    try {
      co_await previous;
    } catch (...) {
    }
  }
  std::exception_ptr failed;
  try {
    co_await change();
  } catch (...) {
    failed = std::current_exception();
  }
  turn.TrySetResult();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace

KorvaneService& KorvaneService::AddMessagingIntegration() {
  auto config = Halvern::Config::SdkConfigManager::gameConfig();
  const std::string id_text = config && config->Id ? *config->Id : std::string();
  auto game_id = Platform::Json::ParseInteger<int32_t>(id_text);
  if (!game_id) throw Platform::FormatException("The game id \"" + id_text + "\" is not a 32-bit decimal number.");
  _gameId = *game_id;
  auto client = std::make_shared<Korvane::Infra::Messaging::MessagingClient>(_gameId, _liveUrl);
  MessagingClient = client;
  if (!push_session_) push_session_ = std::make_shared<PushSession>();

  std::weak_ptr<KorvaneService> weak = weak_from_this();
  messaging_hooks_.clear();
  messaging_hooks_.push_back(client->OnConnectionSuccess.Subscribe(
      WithFacade(weak, [](KorvaneService& self) { self.MessagingClient_OnConnect(); })));
  messaging_hooks_.push_back(client->OnDisConnect.Subscribe(
      WithFacade(weak, [](KorvaneService& self, Platform::Mqtt::DisconnectReason reason, bool wasConnected) {
        self.MessagingClient_OnDisConnect(reason, wasConnected);
      })));
  UnhookAccountEvents();
  AccountHooks hooks;
  hooks.login = WithFacade(weak, [](KorvaneService& self, const AccountEventResult& result) {
    self.MessagingClient_Login(result);
  });
  hooks.logout = WithFacade(weak, [](KorvaneService& self, bool flag) { self.MessagingClient_Logout(flag); });
  hooks.account_change = WithFacade(weak, [](KorvaneService& self, const AccountSdk::LoginResult& result) {
    self.MessagingClient_AccountChange(result);
  });
  SdkEvents::LoginResultAction.Add(hooks.login);
  SdkEvents::LogoutAction.Add(hooks.logout);
  SdkEvents::OnAccountChange.Add(hooks.account_change);
  account_hooks_ = std::move(hooks);
  return *this;
}

// ---- account hooks ----

void KorvaneService::UnhookAccountEvents() {
  if (!account_hooks_) return;
  SdkEvents::LoginResultAction.Remove(account_hooks_->login);
  SdkEvents::LogoutAction.Remove(account_hooks_->logout);
  SdkEvents::OnAccountChange.Remove(account_hooks_->account_change);
  account_hooks_.reset();
}

void KorvaneService::InTurn(std::function<Platform::Task<void>(KorvaneService&)> change, const char* what) {
  std::function<Platform::Task<void>()> step = [weak = weak_from_this(), change = std::move(change)] {
    auto self = weak.lock();
    return self ? change(*self) : Platform::CompletedTask();
  };
  Platform::TaskCompletionSource<void> turn;
  Platform::Task<void> previous;
  {
    std::lock_guard lock(push_session_->lock);
    previous = std::exchange(push_session_->last, turn.GetTask());
  }
  Platform::Forget(After(std::move(previous), std::move(step), turn), what);
}

void KorvaneService::MessagingClient_Login(const AccountEventResult& result) {
  if (!result || !result->IsOk()) return;
  Platform::Log::Info("账户登录成功，准备连接到 MQTT server");
  InTurn([signIn = SignIn::Current()](KorvaneService& self) { return self.ConnectToMessageBroker(signIn); },
         "ConnectToMessageBroker");
}

void KorvaneService::MessagingClient_AccountChange(const AccountSdk::LoginResult& /*result*/) {
  InTurn([signIn = SignIn::Current()](KorvaneService& self) { return self.ConnectToMessageBroker(signIn); },
         "ConnectToMessageBroker");
}

void KorvaneService::MessagingClient_Logout(bool /*flag*/) {
  Platform::Log::Info("账户登出成功，断开到 MQTT server 的连接");
  if (std::shared_ptr<Korvane::Infra::Messaging::MessagingClient> client = MessagingClient)
    InTurn([client](KorvaneService&) { return client->Disconnect(); }, "MQTT disconnect");
}

std::optional<KorvaneService::SignedInUser> KorvaneService::CurrentUser() {
  std::shared_ptr<AccountStateManager> manager = AccountStateManager::Instance();
  if (!manager || !manager->State()) return std::nullopt;
  const auto& state = *manager->State();
  if (state.Session.Token.empty()) return std::nullopt;
  return SignedInUser{state.User.Id, state.Session.Token};
}

SignIn KorvaneService::SessionSignIn() const {
  if (!push_session_) return SignIn();
  std::lock_guard lock(push_session_->lock);
  return push_session_->started_for;
}

bool KorvaneService::PushForCurrentSignIn(const SignIn& session, const char* what) {
  if (session.Holds(what)) return true;
  std::shared_ptr<Korvane::Infra::Messaging::MessagingClient> client = MessagingClient;
  if (!client || !push_session_) return false;
  InTurn(
      [client, session](KorvaneService& self) {
        // Only the session the push came from: one started since for a later sign-in stays.
        if (self.SessionSignIn().Generation() != session.Generation()) return Platform::CompletedTask();
        Platform::Log::Info("The push session's sign-in has ended: it disconnects");
        return client->Disconnect();
      },
      "MQTT disconnect");
  return false;
}

Platform::Task<void> KorvaneService::ConnectToMessageBroker(SignIn signIn) {
  auto keep = shared_from_this();
  std::shared_ptr<Korvane::Infra::Messaging::MessagingClient> client = MessagingClient;
  if (!client) co_return;
  // The session there is ends first. Who the next one is for is decided after that wait, on
  // this thread, where sign-ins change: a sign-out or another sign-in meanwhile leaves none.
  // Never before the next frame, even when nothing was left to end, so that whatever the
  // event's own frame does to the sign-in counts.
  co_await client->Disconnect();
  co_await Platform::NextFrameAsync();
  if (!signIn.Holds("the push session's connect")) co_return;
  std::optional<SignedInUser> user = CurrentUser();
  if (!user) {
    // An account change can come with nobody signed in: there is no one to connect as.
    Platform::Log::Warning("No signed-in user: the push client stays disconnected");
    co_return;
  }
  {
    std::lock_guard lock(push_session_->lock);
    push_session_->started_for = signIn;
  }
  co_await client->ConnectAsUser(user->Id, user->Token);
  co_await SubscribeUserStatusTopic(user->Id);
  const std::string id = std::to_string(user->Id);
  std::weak_ptr<KorvaneService> weak = weak_from_this();
  client->OpenSubscribingConnection("emberwake/new-item/" + id)
      ->OnReceiveStringMessage.Add(WithFacade(weak, [](KorvaneService& self, const std::string& message,
                                                       const std::string& contentType) {
        self.OnPaymentCallback(message, contentType);
      }));
  client->OpenSubscribingConnection("emberwake/mailbox-attachments/" + id)
      ->OnReceiveStringMessage.Add(WithFacade(weak, [](KorvaneService& self, const std::string& message,
                                                       const std::string& contentType) {
        self.OnMailboxClaimAttachments(message, contentType);
      }));
  client->OpenSubscribingConnection("emberwake/gift-code/" + id)
      ->OnReceiveStringMessage.Add(WithFacade(weak, [](KorvaneService& self, const std::string& message,
                                                       const std::string& contentType) {
        self.OnGiftCodeRedeem(message, contentType);
      }));
}

Platform::Task<void> KorvaneService::SubscribeUserStatusTopic(int64_t userId) {
  const std::string id = std::to_string(userId);
  MessagingClient->OpenSubscribingConnection("common/user-status/" + id);
  Platform::Log::Info("uid:" + id);
  co_return;
}

// ---- client events ----

void KorvaneService::MessagingClient_OnConnect() { Platform::Log::Info("MQTT server connected"); }

void KorvaneService::MessagingClient_OnDisConnect(Platform::Mqtt::DisconnectReason reason, bool wasConnected) {
  if (reason == Platform::Mqtt::DisconnectReason::AdministrativeAction) {
    SignIn session;
    if (push_session_) {
      std::lock_guard lock(push_session_->lock);
      session = push_session_->started_for;
    }
    // The broker ended the session: the same account signed in on another device. The game
    // hears it only while that account is the one signed in here.
    Halvern::KorvaneMainThreadDispatcher::ExecuteUpdate([session] {
      if (!session.Holds("the broker's disconnect")) return;
      if (!DisConnect.Empty()) DisConnect.Raise();
      Platform::Log::Info("顶号事件触发了");
    });
  }
  Platform::Log::Info("Disconnect from MQTT server, reason: " + Platform::Mqtt::NameOf(reason) +
                      ", wasConnected: " + (wasConnected ? "True" : "False"));
}

void KorvaneService::OnMailboxClaimAttachments(const std::string& message, const std::string& /*contentType*/) {
  Platform::Log::Info("receive mail attachments " + message);
  const SignIn session = SessionSignIn();
  if (!PushForCurrentSignIn(session, "a mailbox push")) return;
  std::shared_ptr<InvokeTimer> timer = invokeTimer;
  std::lock_guard lock(timer->lock);
  timer->session = session;
  // Re-arming is a new timer: one that is already firing still raises its event, for the
  // burst it closed.
  if (timer->id) Platform::TimerQueue::Shared().Cancel(*timer->id);
  const uint64_t arming = ++timer->armings;
  timer->id = Platform::TimerQueue::Shared().Schedule(std::chrono::milliseconds(delayTime),
                                                      [timer, arming] { InvokeCallback(timer, arming); });
}

void KorvaneService::InvokeCallback(const std::shared_ptr<InvokeTimer>& timer, uint64_t arming) {
  SignIn session;
  {
    std::lock_guard lock(timer->lock);
    session = timer->session;
  }
  Loom::QueueOnMainThread([session] {
    if (!session.Holds("the mailbox pushes")) return;
    RaiseThenLog([] { if (!MailboxClaimEvent.Empty()) MailboxClaimEvent.Raise(); }, "MailboxClaimAttachments Invoked");
  });
  std::lock_guard lock(timer->lock);
  if (timer->armings == arming) timer->id.reset();
}

void KorvaneService::OnPaymentCallback(const std::string& message, const std::string& /*contentType*/) {
  Platform::Log::Info("OnPaymentCallback " + message);
  Loom::QueueOnMainThread([message, session = SessionSignIn(), weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self || !self->PushForCurrentSignIn(session, "a payment push")) return;
    RaiseThenLog([&] { if (!PaymentEvent.Empty()) PaymentEvent.Raise(message); }, "PaymentAction Invoked");
  });
}

void KorvaneService::OnGiftCodeRedeem(const std::string& message, const std::string& /*contentType*/) {
  Platform::Log::Info("OnGiftCodeRedeem " + message);
  Loom::QueueOnMainThread([session = SessionSignIn(), weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self || !self->PushForCurrentSignIn(session, "a gift-code push")) return;
    RaiseThenLog([] { if (!GiftCodeRedeemEvent.Empty()) GiftCodeRedeemEvent.Raise(); }, "GiftCodeRedeem Invoked");
  });
}

Platform::Task<void> KorvaneService::StopMessaging() {
  UnhookAccountEvents();
  messaging_hooks_.clear();
  {
    std::lock_guard lock(invokeTimer->lock);
    if (invokeTimer->id) Platform::TimerQueue::Shared().Cancel(*invokeTimer->id);
    invokeTimer->id.reset();
  }
  // The changes queued before end first, so none meets a disposed client.
  Platform::Task<void> last;
  if (push_session_) {
    std::lock_guard lock(push_session_->lock);
    last = push_session_->last;
  }
  if (last.Valid()) {
    try {
      co_await last;
    } catch (...) {
    }
  }
  if (std::shared_ptr<Korvane::Infra::Messaging::MessagingClient> client = MessagingClient) {
    try {
      co_await client->Disconnect();
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "MQTT disconnect at shutdown failed");
    }
    // Disposing waits for the session's loop, which the frames must not wait for.
    co_await Platform::SwitchToThreadPool{};
    client->Dispose();
  }
}

}  // namespace Generated::KorvaneSdkClient
