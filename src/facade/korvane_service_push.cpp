// The push glue of the facade: the account events drive the push session, and the player's
// topics become the facade's main-thread events.
#include "agent_hub/korvane_main_thread_dispatcher.h"
#include "facade/korvane_service.h"
#include "facade/loom.h"
#include "platform/base/log.h"

namespace Generated::KorvaneSdkClient {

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

}  // namespace

void KorvaneService::MessagingClient_OnConnect() { Platform::Log::Info("MQTT server connected"); }

void KorvaneService::MessagingClient_OnDisConnect(int32_t reason, const std::string& reasonName, bool wasConnected) {
  if (reason == 152) {
    // The broker ended the session: the same account signed in on another device.
    Halvern::KorvaneMainThreadDispatcher::ExecuteUpdate([] {
      if (!DisConnect.Empty()) DisConnect.Raise();
      Platform::Log::Info("顶号事件触发了");
    });
  }
  Platform::Log::Info("Disconnect from MQTT server, reason: " + reasonName +
                      ", wasConnected: " + (wasConnected ? "True" : "False"));
}

void KorvaneService::OnMailboxClaimAttachments(const std::string& message, const std::string& /*contentType*/) {
  Platform::Log::Info("receive mail attachments " + message);
  std::weak_ptr<KorvaneService> weak = weak_from_this();
  std::lock_guard lock(invoke_timer_lock_);
  // Re-arming is a new timer: one that is already firing still raises its event, for the
  // burst it closed.
  if (invokeTimer) Platform::TimerQueue::Shared().Cancel(invokeTimer->id);
  const uint64_t arming = ++invoke_armings_;
  invokeTimer = InvokeTimer{arming, Platform::TimerQueue::Shared().Schedule(std::chrono::milliseconds(delayTime), [weak, arming] {
                              if (auto self = weak.lock()) self->InvokeCallback(arming);
                            })};
}

void KorvaneService::InvokeCallback(uint64_t arming) {
  Loom::QueueOnMainThread([] {
    RaiseThenLog([] { if (!MailboxClaimEvent.Empty()) MailboxClaimEvent.Raise(); }, "MailboxClaimAttachments Invoked");
  });
  std::lock_guard lock(invoke_timer_lock_);
  if (invokeTimer && invokeTimer->arming == arming) invokeTimer.reset();
}

void KorvaneService::OnPaymentCallback(const std::string& message, const std::string& /*contentType*/) {
  Platform::Log::Info("OnPaymentCallback " + message);
  Loom::QueueOnMainThread([message] {
    RaiseThenLog([&] { if (!PaymentEvent.Empty()) PaymentEvent.Raise(message); }, "PaymentAction Invoked");
  });
}

void KorvaneService::OnGiftCodeRedeem(const std::string& message, const std::string& /*contentType*/) {
  Platform::Log::Info("OnGiftCodeRedeem " + message);
  Loom::QueueOnMainThread([] {
    RaiseThenLog([] { if (!GiftCodeRedeemEvent.Empty()) GiftCodeRedeemEvent.Raise(); }, "GiftCodeRedeem Invoked");
  });
}

Platform::Task<void> KorvaneService::StopMessaging() {
  messaging_hooks_.clear();
  {
    std::lock_guard lock(invoke_timer_lock_);
    if (invokeTimer) Platform::TimerQueue::Shared().Cancel(invokeTimer->id);
    invokeTimer.reset();
  }
  co_return;
}

}  // namespace Generated::KorvaneSdkClient
