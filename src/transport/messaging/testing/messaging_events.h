// Records what a push client reports through its three events, for tests that wait on them. It
// may go before the client: its handlers share the records.
#pragma once

#include <utility>

#include "platform/base/event.h"
#include "platform/mqtt/reason_codes.h"
#include "testing/event_recorder.h"
#include "transport/messaging/messaging_client.h"

namespace Korvane::Infra::Messaging::Testing {

struct MessagingEvents {
  explicit MessagingEvents(MessagingClient& client)
      : connected_sub(client.OnConnectionSuccess.Subscribe([add = connected.Adder()] { add(1); })),
        disconnected_sub(client.OnDisConnect.Subscribe(
            [add = disconnected.Adder()](Platform::Mqtt::DisconnectReason reason, bool was) { add({reason, was}); })),
        failed_sub(client.OnConnectionFailed.Subscribe(failed.Handler())) {}

  Platform::Testing::EventRecorder<int> connected;
  Platform::Testing::EventRecorder<std::pair<Platform::Mqtt::DisconnectReason, bool>> disconnected;
  Platform::Testing::EventRecorder<Platform::Mqtt::ConnectResultCode> failed;

 private:
  Platform::Subscription connected_sub;
  Platform::Subscription disconnected_sub;
  Platform::Subscription failed_sub;
};

}  // namespace Korvane::Infra::Messaging::Testing
