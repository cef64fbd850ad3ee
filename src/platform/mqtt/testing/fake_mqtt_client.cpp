/*
 * Plays the MQTT client for tests without a broker, answering connects from a script and recording
 * what it is asked to do. The records, the script and the connection flags are guarded by mu_, and
 * changed_ wakes WaitUntil after a change. Events go through the events_ queue, while the tasks
 * that end later are completed on the thread pool. A connect takes the next queued answer, or the
 * default one, and may succeed, be refused, fail or hang until its time-out or cancellation. The
 * hang can outlast the fake, so it checks the shared life_ before touching any member.
 */
#include "platform/mqtt/testing/fake_mqtt_client.h"

#include "platform/async/thread_pool.h"
#include "platform/async/timer_queue.h"

namespace Platform::Mqtt::Testing {
namespace {

// Ends source on the pool, as the real client does.
template <typename T, typename F>
Task<T> OnPool(F complete) {
  // Copies of a completion source share one task, so the copy in the pool job ends the task
  // returned here.
  TaskCompletionSource<T> source;
  ThreadPool::Shared().Post([source, complete = std::move(complete)]() mutable { complete(source); });
  return source.GetTask();
}

template <typename T>
Task<T> FailOnPool(std::exception_ptr error) {
  return OnPool<T>([error](TaskCompletionSource<T>& source) { source.TrySetException(error); });
}

}  // namespace

FakeMqttClient::FakeMqttClient() = default;

FakeMqttClient::~FakeMqttClient() {
  {
    // Taking this lock waits for a hang that is just ending and still using the fake; one that
    // ends later sees alive as false and leaves the members alone.
    std::lock_guard lock(life_->mu);
    life_->alive = false;
  }
  events_.Close();
}

// Queued answers are used once each, in order; when they run out, connects get the default answer.
void FakeMqttClient::QueueConnectAnswer(ConnectAnswer answer) {
  std::lock_guard lock(mu_);
  answers_.push_back(std::move(answer));
}

void FakeMqttClient::SetDefaultConnectAnswer(ConnectAnswer answer) {
  std::lock_guard lock(mu_);
  default_answer_ = std::move(answer);
}

// Sets the count rather than adding to it. Only subscribes made while connected use it up.
void FakeMqttClient::FailSubscribes(size_t n) {
  std::lock_guard lock(mu_);
  failing_subscribes_ = n;
}

void FakeMqttClient::Note(std::string line) {
  {
    std::lock_guard lock(mu_);
    journal_.push_back(std::move(line));
  }
  changed_.notify_all();
}

// The second notification, after the handlers have run, lets WaitUntil notice what they changed.
void FakeMqttClient::RaiseLater(std::function<void()> raise) {
  events_.Post([this, raise = std::move(raise)] {
    raise();
    changed_.notify_all();
  });
}

// Returns false, and records nothing, if there is no connection or it is already ending. A drop
// with AdministrativeAction adds "drop 152" to the journal.
bool FakeMqttClient::DropConnection(DisconnectReason reason, std::string reason_string) {
  {
    std::lock_guard lock(mu_);
    if (!connected_ || ending_) return false;
    ending_ = true;
    journal_.push_back("drop " + std::to_string(static_cast<int>(reason)));
  }
  changed_.notify_all();
  // As the real client does: not connected any more only once the handlers have run.
  RaiseLater([this, reason, reason_string = std::move(reason_string)] {
    // A throwing handler must not keep the flags below from being reset, or the fake would stay in
    // its ending state.
    try {
      Disconnected.Raise({.client_was_connected = true, .reason = reason, .reason_string = reason_string});
    } catch (...) {
    }
    std::lock_guard lock(mu_);
    connected_ = ending_ = false;
  });
  return true;
}

// Does not look at the connection state, so a test can deliver a message at any moment; it is
// queued behind events posted earlier.
void FakeMqttClient::Deliver(ApplicationMessage message) {
  RaiseLater([this, message = std::move(message)] { MessageReceived.Raise({.message = message}); });
}

// This and the getters after it return copies made under the lock, so a test can inspect them
// while the client goes on working.
std::vector<ClientOptions> FakeMqttClient::Connects() const {
  std::lock_guard lock(mu_);
  return connects_;
}
std::vector<SubscribeOptions> FakeMqttClient::Subscribes() const {
  std::lock_guard lock(mu_);
  return subscribes_;
}
std::vector<UnsubscribeOptions> FakeMqttClient::Unsubscribes() const {
  std::lock_guard lock(mu_);
  return unsubscribes_;
}
std::vector<DisconnectOptions> FakeMqttClient::Disconnects() const {
  std::lock_guard lock(mu_);
  return disconnects_;
}
std::vector<std::string> FakeMqttClient::Journal() const {
  std::lock_guard lock(mu_);
  return journal_;
}

bool FakeMqttClient::WaitUntil(const std::function<bool()>& predicate,
                               std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mu_);
  while (true) {
    // The predicate runs unlocked because it may well call Journal() or IsConnected(), which lock
    // mu_ themselves.
    lock.unlock();
    if (predicate()) return true;
    lock.lock();
    // Bounded, since the predicate may look at state that changes without a notification.
    if (changed_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                         std::chrono::milliseconds(5))) ==
            std::cv_status::timeout &&
        std::chrono::steady_clock::now() >= deadline) {
      lock.unlock();
      // One last look after the deadline, so a change made during the final wait still counts. A
      // time-out of zero therefore still tests the predicate.
      return predicate();
    }
  }
}

// Stays true while the handlers of a DropConnection run, but turns false as soon as
// DisconnectAsync is called.
bool FakeMqttClient::IsConnected() const {
  std::lock_guard lock(mu_);
  return connected_;
}

Task<ConnectResult> FakeMqttClient::ConnectAsync(const ClientOptions& options, CancellationToken ct) {
  // As the real client does: a connect cancelled before it began never reaches the broker, so a
  // session stopped just as its loop came round records no attempt.
  if (ct.IsCancellationRequested()) return Task<ConnectResult>::FromCanceled();
  ConnectAnswer answer;
  {
    std::lock_guard lock(mu_);
    // A connect made while another is in progress fails before anything is recorded, so it uses up
    // no queued answer.
    if (connected_ || connecting_)
      return FailOnPool<ConnectResult>(std::make_exception_ptr(
          InvalidOperationException("The MQTT client is connected or connecting already.")));
    connects_.push_back(options);
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    } else {
      answer = default_answer_;
    }
    connecting_ = true;
    journal_.push_back("connect");
  }
  changed_.notify_all();
  using Kind = ConnectAnswer::Kind;
  // ReturnResult hands back its code as an ordinary result, even one that is not Success; the task
  // then succeeds, no event is raised and the fake stays unconnected.
  if (answer.kind == Kind::Accept || answer.kind == Kind::ReturnResult) {
    ConnectResult result{.result_code = answer.kind == Kind::Accept ? ConnectResultCode::Success : answer.code,
                         .is_session_present = answer.session_present};
    {
      std::lock_guard lock(mu_);
      connecting_ = false;
      connected_ = result.result_code == ConnectResultCode::Success;
    }
    if (result.result_code == ConnectResultCode::Success)
      RaiseLater([this, result] { Connected.Raise({.result = result}); });
    return OnPool<ConnectResult>([result](auto& source) { source.TrySetResult(result); });
  }

  // Shared by refusal, failure and time-out. It clears connecting_ first, so a handler of the
  // event can start a new connect.
  auto fail = [this](std::exception_ptr error, std::optional<ConnectResult> refused) {
    {
      std::lock_guard lock(mu_);
      connecting_ = false;
    }
    DisconnectedEventArgs args{.client_was_connected = false,
                               .reason = refused ? static_cast<DisconnectReason>(refused->result_code)
                                                 : DisconnectReason::UnspecifiedError,
                               .connect_result = refused,
                               .exception = error};
    RaiseLater([this, args] { Disconnected.Raise(args); });
  };
  if (answer.kind == Kind::Refuse) {
    ConnectResult refused{.result_code = answer.code};
    auto error = std::make_exception_ptr(MqttConnectingFailedException(refused));
    fail(error, refused);
    return FailOnPool<ConnectResult>(error);
  }
  if (answer.kind == Kind::Fail) {
    auto error = std::make_exception_ptr(MqttCommunicationException(answer.text));
    fail(error, std::nullopt);
    return FailOnPool<ConnectResult>(error);
  }

  // Hang: the time-out or the token ends it, whichever comes first.
  struct Pending {
    // Timer and token may both try to end this; the Try calls decide which of them goes on to
    // change the fake.
    TaskCompletionSource<ConnectResult> source;
    CancellationRegistration registration;
    std::mutex mu;
  };
  auto pending = std::make_shared<Pending>();
  // Holds the pending state by raw pointer, because the registration stored inside that state
  // refers to this lambda and a shared pointer would form a cycle. Whoever calls it must hold a
  // strong reference, as both callers below do.
  auto end = [this, life = life_, raw = pending.get(), fail](std::exception_ptr error) {
    Pending* pending = raw;
    // A hang may end after the fake is gone; then only its task ends.
    std::lock_guard alive(life->mu);
    if (!life->alive) {
      pending->source.TrySetCanceled();
      return;
    }
    // Cancelling ends the attempt silently: connecting_ is cleared but no Disconnected event
    // follows, unlike after a time-out.
    if (IsCancellation(error)) {
      if (!pending->source.TrySetCanceled()) return;
      std::lock_guard lock(mu_);
      connecting_ = false;
      return;
    }
    // If the task has ended already, stopping here prevents a second event for the same attempt.
    if (!pending->source.TrySetException(error)) return;
    fail(error, std::nullopt);
  };
  // The timer owns the hang until it fires or is cancelled; the registration, which the hang
  // owns, holds it weakly.
  TimerQueue::Id timer = TimerQueue::Shared().Schedule(options.timeout, [pending, end] {
    ThreadPool::Shared().Post([pending, end] { end(std::make_exception_ptr(MqttCommunicationTimedOutException())); });
  });
  std::weak_ptr<Pending> weak = pending;
  auto registration = ct.Register([weak, end, timer] {
    ThreadPool::Shared().Post([weak, end, timer] {
      auto alive = weak.lock();
      if (!alive) return;
      end(std::make_exception_ptr(TaskCanceledException("A task was canceled.")));
      // Cancelling the timer also lets go of its hold on the pending state; the local strong
      // pointer keeps that state valid until this job is done.
      TimerQueue::Shared().Cancel(timer);
    });
  });
  {
    std::lock_guard lock(pending->mu);
    pending->registration = std::move(registration);
  }
  return pending->source.GetTask();
}

// Without a connection, or during a drop, it completes at once and leaves no record. Otherwise
// connected_ turns false immediately, before the handlers run, and the journal gets a line such as
// "disconnect 0".
Task<void> FakeMqttClient::DisconnectAsync(const DisconnectOptions& options, CancellationToken) {
  {
    std::lock_guard lock(mu_);
    if (!connected_ || ending_) return CompletedTask();
    connected_ = false;
    disconnects_.push_back(options);
    journal_.push_back("disconnect " + std::to_string(static_cast<int>(options.reason)));
  }
  changed_.notify_all();
  RaiseLater([this, options] {
    Disconnected.Raise({.client_was_connected = true, .reason = options.reason,
                        .reason_string = options.reason_string});
  });
  return OnPool<void>([](auto& source) { source.TrySetResult(); });
}

Task<SubscribeResult> FakeMqttClient::SubscribeAsync(const SubscribeOptions& options, CancellationToken) {
  bool fails = false;
  bool connected = false;
  {
    // Journalled under the same lock as recorded, so a test that waits for the record reads the
    // line too.
    std::lock_guard lock(mu_);
    connected = connected_ && !ending_;
    if (connected) subscribes_.push_back(options);
    // Such a subscribe is still recorded and journalled, as a request that was sent but got no
    // answer.
    if (connected && failing_subscribes_ > 0) {
      --failing_subscribes_;
      fails = true;
    }
    // An attempt without a connection appears in the journal but not in Subscribes(). Filters a/b
    // and c with identifier 7 give "subscribe a/b c #7".
    std::string line = connected ? "subscribe" : "subscribe while not connected:";
    for (const auto& filter : options.topic_filters) line += " " + filter.topic;
    journal_.push_back(line + " #" + std::to_string(options.subscription_identifier));
  }
  changed_.notify_all();
  if (!connected)
    return FailOnPool<SubscribeResult>(
        std::make_exception_ptr(MqttCommunicationException("The MQTT client is not connected.")));
  if (fails)
    return FailOnPool<SubscribeResult>(
        std::make_exception_ptr(MqttCommunicationException("The broker did not answer the SUBSCRIBE.")));
  SubscribeResult result;
  // Grants what was asked: filters with QoS 1 and 2 yield the codes {1, 2}.
  for (const auto& filter : options.topic_filters)
    result.reason_codes.push_back(static_cast<uint8_t>(filter.qos));
  return OnPool<SubscribeResult>([result](auto& source) { source.TrySetResult(result); });
}

Task<void> FakeMqttClient::UnsubscribeAsync(const UnsubscribeOptions& options, CancellationToken) {
  {
    std::lock_guard lock(mu_);
    // Unlike a subscribe, an unsubscribe without a connection leaves no line in the journal.
    if (!connected_ || ending_)
      return FailOnPool<void>(
          std::make_exception_ptr(MqttCommunicationException("The MQTT client is not connected.")));
    unsubscribes_.push_back(options);
    std::string line = "unsubscribe";
    for (const auto& topic : options.topic_filters) line += " " + topic;
    journal_.push_back(std::move(line));
  }
  changed_.notify_all();
  return OnPool<void>([](auto& source) { source.TrySetResult(); });
}

// Succeeds whether connected or not, and keeps only the topic, so tests can check that a publish
// happened but not its payload.
Task<void> FakeMqttClient::PublishAsync(const ApplicationMessage& message, CancellationToken) {
  Note("publish " + message.topic);
  return OnPool<void>([](auto& source) { source.TrySetResult(); });
}

}  // namespace Platform::Mqtt::Testing
