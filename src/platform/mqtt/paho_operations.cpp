/*
 * Carries subscribe, unsubscribe, publish and disconnect requests to Paho and turns its callbacks
 * back into tasks. Send enters an operation in operations_ under a number, hands Paho that number
 * as the user context, and then arms a time-out and a cancellation. Whichever comes first,
 * on_success, on_failure or GiveUp, claims the operation from the map under mu_ and ends its task
 * after releasing the lock. Connect operations are claimed here too, but differ: one that is given
 * up stays in the map, marked abandoned, until Paho reports on it. A disconnect that finds the
 * connection gone counts as done, while the other requests fail.
 */
#include "platform/mqtt/paho_core.h"
#include "platform/mqtt/paho_convert.h"

namespace Platform::Mqtt {

using detail::Failed;
using detail::Finish;
using detail::FinishWithError;
using detail::NotConnected;
using detail::Operation;
using detail::PahoClientPtr;
using detail::PahoError;

// The order matters: the operation is registered before Paho is called, because the callback can
// arrive on Paho's thread before the call returns. Arming comes last and copes with an operation
// that has finished by then.
template <typename T, typename Call>
Task<T> PahoMqttClient::Core::Send(const char* what, const CancellationToken& ct, OperationSetup setup,
                                   Call call) {
  if (ct.IsCancellationRequested()) return Task<T>::FromCanceled();
  std::chrono::milliseconds timeout;
  PahoClientPtr client = ConnectedClient(&timeout);
  if (!client) {
    // Disconnecting without a connection already has the wanted outcome, so it succeeds; any other
    // request fails as not connected.
    if constexpr (std::is_void_v<T>)
      if (setup.disconnect) return CompletedTask();
    return Failed<T>(NotConnected());
  }
  auto op = std::make_shared<Operation>();
  // T selects the variant alternative, and on_success later switches on its index: 0 for a
  // connect, 1 for a subscribe, otherwise a void task.
  op->source = TaskCompletionSource<T>();
  op->filters = setup.filters;
  op->disconnect = std::move(setup.disconnect);
  auto task = std::get<TaskCompletionSource<T>>(op->source).GetTask();
  // The connection may have ended since it was looked up.
  std::optional<uint64_t> registered = Register(op, client.get());
  if (!registered) {
    // Losing the connection between the two lookups is no error for a disconnect: it waits for an
    // end still in progress, or completes at once if that is over.
    if constexpr (std::is_void_v<T>)
      if (op->disconnect) return WaitForEnd().value_or(CompletedTask());
    return Failed<T>(NotConnected());
  }
  const uint64_t id = *registered;
  try {
    call(*client, Context(id), *this);
  } catch (const mqtt::exception& e) {
    // The error goes straight to the caller as a failed task, so the entry is removed here rather
    // than left for a callback to claim.
    Unregister(id);
    if constexpr (std::is_void_v<T>)
      if (op->disconnect && e.get_return_code() == MQTTASYNC_DISCONNECTED) return CompletedTask();
    return Failed<T>(MqttCommunicationException(std::string(what) + " failed: " + e.what()));
  }
  Arm(id, op, timeout, ct);
  return task;
}

// A second disconnect joins the end already under way instead of sending another packet. That
// check comes before the one for cancellation, so a cancelled token does not stop the caller from
// getting the waiting task.
Task<void> PahoMqttClient::Core::Disconnect(const DisconnectOptions& options, CancellationToken ct) {
  if (auto ending = WaitForEnd()) return *ending;
  std::chrono::milliseconds timeout;
  PahoClientPtr client = ConnectedClient(&timeout);
  if (!client) return CompletedTask();
  if (ct.IsCancellationRequested()) return Task<void>::FromCanceled();
  // Only a plain goodbye goes through Send and the listener. A reason other than
  // NormalDisconnection, or any reason string, takes the token path below.
  const bool normal = options.reason == DisconnectReason::NormalDisconnection && options.reason_string.empty();
  if (normal) {
    return Send<void>("Disconnecting", ct, {.disconnect = options},
                      [](mqtt::async_client& paho, void* context, mqtt::iaction_listener& listener) {
                        paho.disconnect(0, context, listener);
                      });
  }
  // Paho answers a DISCONNECT that carries a reason only through its token, so a pool thread
  // waits for that; the packet goes out at once, so the wait is short.
  mqtt::token_ptr token;
  try {
    token = client->disconnect(detail::ToPaho(options));
  } catch (const mqtt::exception& e) {
    // Already disconnected is not a failure here; token then stays null, which the pool job below
    // reads as done.
    if (e.get_return_code() != MQTTASYNC_DISCONNECTED)
      return Failed<void>(MqttCommunicationException(std::string("Disconnecting failed: ") + e.what()));
  }
  TaskCompletionSource<void> source;
  // The result is set from the pool so that continuations do not run on the thread that cancels.
  // The waiting job and this callback may both try to end the source, and the Try calls let the
  // first one win.
  auto registration = std::make_shared<CancellationRegistration>(ct.Register([source]() mutable {
    ThreadPool::Shared().Post([source]() mutable { source.TrySetCanceled(); });
  }));
  // The job holds the core and the client by shared pointer, so both outlive the wait, which
  // occupies a pool thread for at most the connection's time-out.
  ThreadPool::Shared().Post([self = shared_from_this(), client, token, options, timeout, source,
                             registration]() mutable {
    bool done = !token || token->wait_for(timeout);
    // Runs whether or not the wait timed out, so a caller who gets the time-out exception still
    // has the connection ended locally.
    self->DisconnectSent(client.get(), options);
    registration->Dispose();
    if (done)
      source.TrySetResult();
    else
      source.TrySetException(std::make_exception_ptr(
          MqttCommunicationTimedOutException("Timeout while sending the DISCONNECT packet.")));
  });
  return source.GetTask();
}

// The event depends on EndConnection returning true, so a call for which it returns false raises
// nothing.
void PahoMqttClient::Core::DisconnectSent(const mqtt::async_client* client, const DisconnectOptions& options) {
  if (EndConnection(client))
    RaiseDisconnected({.client_was_connected = true, .reason = options.reason, .reason_string = options.reason_string});
}

// Bad arguments come back as a failed task, not as a throw from the call itself, so callers handle
// them like any broker error.
Task<SubscribeResult> PahoMqttClient::Core::Subscribe(const SubscribeOptions& options,
                                                      CancellationToken ct) {
  if (options.topic_filters.empty())
    return Failed<SubscribeResult>(ArgumentException("At least one topic filter must be set.", "options"));
  try {
    for (const auto& filter : options.topic_filters) ValidateTopicFilter(filter.topic);
  } catch (...) {
    return Failed<SubscribeResult>(std::current_exception());
  }
  auto properties = detail::SubscribeProperties(options);
  // The lambda may capture options and properties by reference because Send calls it before
  // returning and does not keep it.
  return Send<SubscribeResult>(
      "Subscribing", ct, {.filters = options.topic_filters.size()},
      [&](mqtt::async_client& paho, void* context, mqtt::iaction_listener& listener) {
        // A single filter uses Paho's overload for one topic; several go out together in one
        // request.
        if (options.topic_filters.size() == 1) {
          const auto& filter = options.topic_filters.front();
          paho.subscribe(filter.topic, static_cast<int>(filter.qos), context, listener, detail::ToPaho(filter),
                         properties);
          return;
        }
        auto topics = std::make_shared<mqtt::string_collection>();
        mqtt::iasync_client::qos_collection qos;
        std::vector<mqtt::subscribe_options> flags;
        // The three collections run in parallel: entry i of topics, qos and flags describes the
        // same filter, so they must be filled in step.
        for (const auto& filter : options.topic_filters) {
          topics->push_back(filter.topic);
          qos.push_back(static_cast<int>(filter.qos));
          flags.push_back(detail::ToPaho(filter));
        }
        paho.subscribe(topics, qos, context, listener, flags, properties);
      });
}

// Follows the same pattern as Subscribe, but leaves OperationSetup empty, since no count of
// filters is needed to build a void result.
Task<void> PahoMqttClient::Core::Unsubscribe(const UnsubscribeOptions& options, CancellationToken ct) {
  if (options.topic_filters.empty())
    return Failed<void>(ArgumentException("At least one topic filter must be set.", "options"));
  try {
    for (const auto& topic : options.topic_filters) ValidateTopicFilter(topic);
  } catch (...) {
    return Failed<void>(std::current_exception());
  }
  mqtt::properties properties;
  for (const auto& property : options.user_properties)
    properties.add(mqtt::property(mqtt::property::USER_PROPERTY, property.name, property.value));
  auto topics = mqtt::string_collection::create(options.topic_filters);
  return Send<void>("Unsubscribing", ct, {},
                    [&](mqtt::async_client& paho, void* context, mqtt::iaction_listener& listener) {
                      paho.unsubscribe(topics, context, listener, properties);
                    });
}

Task<void> PahoMqttClient::Core::Publish(const ApplicationMessage& message, CancellationToken ct) {
  try {
    // A publish takes a topic name, not a filter, hence the different validator from the one
    // Subscribe and Unsubscribe use.
    ValidateTopicName(message.topic);
  } catch (...) {
    return Failed<void>(std::current_exception());
  }
  auto paho_message = detail::ToPaho(message);
  return Send<void>("Publishing", ct, {},
                    [&](mqtt::async_client& paho, void* context, mqtt::iaction_listener& listener) {
                      paho.publish(paho_message, context, listener);
                    });
}

// Writes the time-out even when it returns null. The shared pointer keeps the client alive after
// mu_ is released, but the connection may end meanwhile, which is why Register checks again.
PahoClientPtr PahoMqttClient::Core::ConnectedClient(std::chrono::milliseconds* timeout) {
  std::lock_guard lock(mu_);
  *timeout = timeout_;
  return connected_ && !ending_ && !closed_ ? client_ : nullptr;
}

std::optional<uint64_t> PahoMqttClient::Core::Register(std::shared_ptr<Operation> op,
                                                      const mqtt::async_client* client) {
  std::lock_guard lock(mu_);
  // Comparing the pointer also catches a reconnect in between: connected_ may be true again, but
  // for another client than the one the caller is about to use.
  if (!connected_ || ending_ || closed_ || client != client_.get()) return std::nullopt;
  uint64_t id = ++next_operation_;
  // The raw target serves for comparing identities; the client member is weak, as the lock() in
  // on_success shows, so a pending operation does not keep its client alive.
  op->target = client_.get();
  op->client = client_;
  operations_.emplace(id, std::move(op));
  return id;
}

// Takes no lock itself, so the caller must hold mu_. Connect operations are left in the map,
// because their callback still has to find them.
std::vector<std::shared_ptr<Operation>> PahoMqttClient::Core::TakeOperationsOf(const mqtt::async_client* client) {
  std::vector<std::shared_ptr<Operation>> taken;
  for (auto it = operations_.begin(); it != operations_.end();) {
    if (it->second->target == client && !it->second->IsConnect()) {
      taken.push_back(std::move(it->second));
      it = operations_.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

// A waiting disconnect succeeds, since a lost connection is what it asked for; the others fail.
// The visitor is compiled for each kind of source, so the type test is needed to call
// TrySetResult() without a value only where that is valid.
void PahoMqttClient::Core::EndOperations(std::vector<std::shared_ptr<Operation>> operations) {
  for (auto& op : operations) {
    if (op->disconnect) {
      Finish(std::move(op), [](auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<void>>)
          source.TrySetResult();
      });
    } else {
      FinishWithError(std::move(op), std::make_exception_ptr(
                                         MqttCommunicationException("The connection to the broker was lost.")));
    }
  }
}

// Returns a task only while a connection is ending; no value means there is nothing to wait for.
// Testing and adding the waiter happen under one lock, so the state cannot change in between.
std::optional<Task<void>> PahoMqttClient::Core::WaitForEnd() {
  std::lock_guard lock(mu_);
  if (closed_ || !connected_ || !ending_) return std::nullopt;
  TaskCompletionSource<void> waiter;
  end_waiters_.push_back(waiter);
  return waiter.GetTask();
}

void PahoMqttClient::Core::Unregister(uint64_t id) {
  std::lock_guard lock(mu_);
  operations_.erase(id);
}

// Finding and erasing under one lock gives the operation to a single claimant. Null means it was
// claimed before, for instance by GiveUp after a time-out, and the late callback is then ignored.
std::shared_ptr<Operation> PahoMqttClient::Core::Take(const mqtt::token& token) {
  auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(token.get_user_context()));
  std::lock_guard lock(mu_);
  auto it = operations_.find(id);
  if (it == operations_.end()) return nullptr;
  auto op = std::move(it->second);
  operations_.erase(it);
  return op;
}

// The callbacks hold the core weakly and know the operation by its number, so a long time-out
// keeps neither the core nor the operation alive.
void PahoMqttClient::Core::Arm(uint64_t id, const std::shared_ptr<Operation>& op,
                               std::chrono::milliseconds timeout, const CancellationToken& ct) {
  // Both fire on threads that must stay quick (the timer thread, a cancelling caller): the
  // giving up itself runs on the pool.
  std::weak_ptr<Core> weak = weak_from_this();
  auto give_up = [weak, id](std::exception_ptr error) {
    ThreadPool::Shared().Post([weak, id, error] {
      if (auto self = weak.lock()) self->GiveUp(id, error);
    });
  };
  TimerQueue::Id timer = TimerQueue::Shared().Schedule(timeout, [give_up] {
    give_up(std::make_exception_ptr(MqttCommunicationTimedOutException()));
  });
  auto registration = ct.Register([give_up] {
    give_up(std::make_exception_ptr(TaskCanceledException("A task was canceled.")));
  });
  {
    std::lock_guard lock(op->mu);
    // Paho may have answered before this point. Then nobody would clean up a timer stored now, so
    // both timer and registration are released below instead of being handed over.
    if (!op->finished) {
      op->timer = timer;
      op->registration = std::move(registration);
      return;
    }
  }
  TimerQueue::Shared().Cancel(timer);
  registration.Dispose();
}

// Time-out and cancellation both end here. An operation that is missing or already abandoned has
// been dealt with, so the second of the two does nothing.
void PahoMqttClient::Core::GiveUp(uint64_t id, std::exception_ptr error) {
  std::shared_ptr<Operation> op;
  {
    std::lock_guard lock(mu_);
    auto it = operations_.find(id);
    if (it == operations_.end() || it->second->abandoned) return;
    op = it->second;
    // A connect cannot be withdrawn from Paho by forgetting it: its entry stays so that a late
    // success is recognised and the connection dropped.
    if (op->IsConnect()) {
      op->abandoned = true;
      // connecting_ belongs to the current client, so an old attempt that times out must not clear
      // it for a newer one.
      if (op->target == client_.get()) connecting_ = false;
    } else {
      operations_.erase(it);
    }
  }
  FinishWithError(std::move(op), std::move(error));
}

void PahoMqttClient::Core::on_success(const mqtt::token& token) {
  auto op = Take(token);
  if (!op) return;
  switch (op->source.index()) {
    case 0: {
      ConnectResult result{.result_code = ConnectResultCode::Success,
                           .is_session_present = token.get_connect_response().is_session_present()};
      bool wanted = false;
      {
        std::lock_guard lock(mu_);
        // Checked under the same lock that sets the flags: an answer to an abandoned connect, to a
        // closed core or for a replaced client must not mark the core as connected.
        wanted = !op->abandoned && !closed_ && op->target == client_.get();
        if (wanted) {
          connecting_ = false;
          connected_ = true;
        }
      }
      if (!wanted) {
        DropQuietly(op->client.lock());
        return;
      }
      // Goes through the event queue, so handlers do not run on Paho's callback thread.
      events_.Post([this, result] { owner_.Connected.Raise({.result = result}); });
      Finish(std::move(op), [result](auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<ConnectResult>>)
          source.TrySetResult(result);
      });
      return;
    }
    case 1: {
      SubscribeResult result;
      try {
        auto response = token.get_subscribe_response();
        for (auto code : response.get_reason_codes())
          result.reason_codes.push_back(static_cast<uint8_t>(code));
      } catch (const mqtt::exception&) {
      }
      // If the response yields no codes, zeros stand in for them: a request with three filters
      // reports {0, 0, 0}.
      if (result.reason_codes.empty()) result.reason_codes.assign(op->filters, 0);
      Finish(std::move(op), [result](auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<SubscribeResult>>)
          source.TrySetResult(result);
      });
      return;
    }
    default:
      // Comes before Finish, so the connection's end has been handled by the time a caller
      // awaiting the disconnect resumes.
      if (op->disconnect) DisconnectSent(op->target, *op->disconnect);
      Finish(std::move(op), [](auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<void>>)
          source.TrySetResult();
      });
  }
}

void PahoMqttClient::Core::on_failure(const mqtt::token& token) {
  auto op = Take(token);
  if (!op) return;
  const int rc = token.get_return_code();
  const auto reason = static_cast<int>(token.get_reason_code());
  if (op->IsConnect()) {
    bool wanted = false;
    {
      std::lock_guard lock(mu_);
      // The same test as in on_success, but with nothing to drop, as no connection came about.
      wanted = !op->abandoned && !closed_ && op->target == client_.get();
      if (wanted) connecting_ = false;
    }
    if (!wanted) return;
    // A CONNACK that refuses comes back as its reason code; Paho's own failures are negative.
    std::exception_ptr error;
    DisconnectedEventArgs args{.client_was_connected = false,
                               .reason = DisconnectReason::UnspecifiedError};
    // For example, rc 135 becomes NotAuthorized both as connect result and as disconnect reason. A
    // code that DisconnectReason does not name, such as 133, keeps its number.
    if (rc > 0) {
      ConnectResult result{.result_code = static_cast<ConnectResultCode>(rc)};
      error = std::make_exception_ptr(MqttConnectingFailedException(result));
      args.reason = static_cast<DisconnectReason>(rc);
      args.connect_result = result;
    } else {
      error = std::make_exception_ptr(
          MqttCommunicationException("Connecting to the broker failed: " + PahoError(rc)));
    }
    args.exception = error;
    // The event is raised before the task fails, and args carries the same exception the task
    // gets.
    RaiseDisconnected(std::move(args));
    FinishWithError(std::move(op), error);
    return;
  }
  // MQTT 5 reason codes from 0x80 up mean refusal. The one code is repeated for each filter, so
  // 135 for two filters gives {135, 135} in a task that succeeds.
  if (op->source.index() == 1 && reason >= 0x80) {
    // The broker refused the filter: that is the SUBACK's answer, not a failure to send.
    SubscribeResult result;
    result.reason_codes.assign(op->filters, static_cast<uint8_t>(reason));
    Finish(std::move(op), [result](auto& source) {
      if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<SubscribeResult>>)
        source.TrySetResult(result);
    });
    return;
  }
  if (op->disconnect && rc == MQTTASYNC_DISCONNECTED) {  // gone already: as good as done
    DisconnectSent(op->target, *op->disconnect);
    Finish(std::move(op), [](auto& source) {
      if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<void>>)
        source.TrySetResult();
    });
    return;
  }
  // A broken connection gets the same wording as in EndOperations, so callers see one message
  // whichever path notices the loss first.
  std::string text = rc == MQTTASYNC_DISCONNECTED ? std::string("The connection to the broker was lost.")
                                                  : "The broker did not complete the operation: " + PahoError(rc);
  FinishWithError(std::move(op), std::make_exception_ptr(MqttCommunicationException(text)));
}

}  // namespace Platform::Mqtt
