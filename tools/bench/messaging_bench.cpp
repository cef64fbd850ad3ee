// The push client's receive path against a raw Paho subscriber, on one local mosquitto broker in
// one run: messages per second for a burst (published at QoS 0, so the receivers set the pace),
// and the publish-to-handler latency of single QoS 1 messages. Rounds alternate between the two
// so that machine load hits both alike.
//
//   build/tools/bench/messaging_bench [burst messages] [latency messages] [rounds]
#include <mqtt/async_client.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/mqtt/paho_mqtt_client.h"
#include "platform/mqtt/testing/mqtt_wire.h"
#include "testing/mosquitto_broker.h"
#include "transport/messaging/messaging_client.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace Wire = Platform::Mqtt::Testing::Wire;

// Send times and arrival times are both read from this steady clock in the same process, so their
// difference is a true duration that a change of wall-clock time cannot bend.
int64_t NowNanos() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// Counts arrivals and the latency each payload carries (its send time in nanoseconds).
class Sink {
 public:
  // Runs on the receiving client's thread. The latency is taken before the lock, so waiting for
  // the mutex is not counted in it.
  void Arrived(const std::string& payload) {
    const int64_t latency = NowNanos() - std::atoll(payload.c_str());
    std::lock_guard lock(mu_);
    if (record_latency_) latencies_.push_back(latency);
    ++count_;
    cv_.notify_all();
  }
  // Starts a new phase: WaitFor counts from the last Reset, so this has to come before the phase's
  // first publish.
  void Reset(bool record_latency) {
    std::lock_guard lock(mu_);
    count_ = 0;
    record_latency_ = record_latency;
    latencies_.clear();
  }
  // Returns true once n messages have arrived since Reset, false when the limit passes first. The
  // predicate is checked before sleeping, so arrivals that came before the call count too.
  bool WaitFor(size_t n, std::chrono::seconds limit = 60s) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, limit, [&] { return count_ >= n; });
  }
  std::vector<int64_t> Latencies() {
    std::lock_guard lock(mu_);
    return latencies_;
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  size_t count_ = 0;
  // Off during a burst, where a message's age is mostly time spent queued.
  bool record_latency_ = false;
  std::vector<int64_t> latencies_;
};

// Publishes over a raw socket: QoS 0 as fast as the socket takes it (the burst, so that the
// subscribers' receive paths are what limits the rate), QoS 1 keeping at most a window in
// flight (the broker allows 20 unacknowledged messages per client).
class Publisher {
 public:
  Publisher(const std::string& host, int port) : fd_(Wire::ConnectTcp(host, port)) {
    Wire::SendAll(fd_, Wire::Connect("bench-publisher", std::string("peer"), std::string("peer")));
    // Started in the constructor body rather than the initializer list, because Read uses the
    // mutex, condition variable and flags, which are declared after reader_.
    reader_ = std::thread([this] { Read(); });
    std::unique_lock lock(mu_);
    cv_.wait_for(lock, 10s, [&] { return connected_; });
  }
  ~Publisher() {
    // MQTT DISCONNECT with reason code 0 and no properties, a normal close.
    Wire::SendAll(fd_, Wire::Packet(0xE0, std::string(2, '\0')));
    ::shutdown(fd_, SHUT_RDWR);
    // The shutdown makes the blocked recv return, which ends Read. The descriptor is closed only
    // after the join, so the reader never touches a closed or reused one.
    reader_.join();
    ::close(fd_);
  }
  void Send(const std::string& topic, Platform::Mqtt::QualityOfService qos) {
    if (qos != Platform::Mqtt::QualityOfService::AtMostOnce) {
      std::unique_lock lock(mu_);
      // Blocks while 16 QoS 1 messages await their acknowledgement; Read lowers the count and
      // wakes this wait. QoS 0 gets no acknowledgement and skips the window.
      cv_.wait(lock, [&] { return in_flight_ < 16; });
      ++in_flight_;
    }
    // MQTT packet identifiers run from 1 to 65535 and 0 is not allowed, so 65535 is followed by 1.
    next_id_ = next_id_ == 65535 ? 1 : next_id_ + 1;
    // The payload is the send time itself, stamped after the window wait so that the wait does not
    // count as latency.
    Wire::SendAll(fd_, Wire::Publish({.topic = topic, .payload = std::to_string(NowNanos()), .qos = qos,
                                      .payload_format_indicator = 1},
                                     next_id_));
  }

 private:
  void Read() {
    std::string buffer;
    char chunk[65536];
    for (;;) {
      ssize_t n = ::recv(fd_, chunk, sizeof(chunk), 0);
      if (n <= 0) return;
      buffer.append(chunk, static_cast<size_t>(n));
      // TCP keeps no packet boundaries: one recv may bring several packets or part of one. An
      // incomplete tail stays in the buffer for the next recv.
      while (auto packet = Wire::TakePacket(buffer)) {
        std::lock_guard lock(mu_);
        // The upper four bits of the first byte are the packet type: 2 is CONNACK (0x20), 4 is
        // PUBACK (0x40).
        if ((packet->first >> 4) == 2) connected_ = true;
        if ((packet->first >> 4) == 4) --in_flight_;
        cv_.notify_all();
      }
    }
  }
  int fd_;
  std::thread reader_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool connected_ = false;
  int in_flight_ = 0;
  uint16_t next_id_ = 0;
};

struct Figures {
  double messages_per_second = 0;
  double p50_us = 0;
  double p99_us = 0;
};

// Takes the value at the truncated rank p * (n - 1), without interpolation, and turns nanoseconds
// into microseconds. With 1000 values, p = 0.99 gives 989.01, so index 989 of the sorted list. The
// copy leaves the caller's order alone.
double Percentile(std::vector<int64_t> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return static_cast<double>(values[static_cast<size_t>(p * (values.size() - 1))]) / 1000.0;
}

// Runs a burst phase, then a latency phase, on one topic whose subscriber must feed the given
// sink.
Figures Measure(Publisher& publisher, Sink& sink, const std::string& topic, size_t burst, size_t singles) {
  Figures figures;
  sink.Reset(false);
  const auto start = Clock::now();
  for (size_t i = 0; i < burst; ++i) publisher.Send(topic, Platform::Mqtt::QualityOfService::AtMostOnce);
  if (!sink.WaitFor(burst)) std::fprintf(stderr, "burst incomplete\n");
  // Timed from before the first send to the last arrival: 20000 messages in 0.25 s make 80000 per
  // second.
  figures.messages_per_second = burst / std::chrono::duration<double>(Clock::now() - start).count();

  sink.Reset(true);
  for (size_t i = 0; i < singles; ++i) {
    publisher.Send(topic, Platform::Mqtt::QualityOfService::AtLeastOnce);
    // Waits for each message before sending the next, so no message queues behind another. The
    // count runs on from Reset, hence i + 1.
    if (!sink.WaitFor(i + 1)) std::fprintf(stderr, "single message lost\n");
  }
  auto latencies = sink.Latencies();
  figures.p50_us = Percentile(latencies, 0.5);
  figures.p99_us = Percentile(latencies, 0.99);
  return figures;
}

// For an even count this is the upper of the two middle values: four rounds give index 2, the
// third smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const size_t burst = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
  const size_t singles = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  Platform::Log::SetConsoleOutput(false);
  if (!Platform::Testing::MosquittoBroker::Installed()) {
    std::fprintf(stderr, "mosquitto is not installed\n");
    return 1;
  }
  // Anonymous access is off, so each of the three clients logs in with its own entry: the push
  // client, the publisher and the raw subscriber.
  Platform::Testing::MosquittoBroker broker(
      {.allow_anonymous = false,
       .users = {{"1001", "token"}, {"peer", "peer"}, {"raw", "raw"}},
       .extra_config = {"log_type error"}});

  // The raw subscriber: Paho's callback on Paho's own thread, nothing in between.
  Sink raw_sink;
  mqtt::async_client raw("tcp://" + broker.Address(), "bench-raw", mqtt::create_options(MQTTVERSION_5), nullptr);
  // Set before connecting, so no message can arrive without a handler. It refers to raw_sink,
  // which is declared earlier and so outlives the client.
  raw.set_message_callback([&](mqtt::const_message_ptr message) { raw_sink.Arrived(message->get_payload()); });
  raw.connect(mqtt::connect_options_builder().mqtt_version(MQTTVERSION_5).clean_start(true)
                  .user_name("raw").password("raw").finalize())->wait();
  // QoS 1 is the maximum granted: single messages arrive at QoS 1, the burst still at QoS 0.
  raw.subscribe("c/bench/raw", 1)->wait();

  // The push client, as the facade uses it.
  Sink client_sink;
  Korvane::Infra::Messaging::MessagingClient client(7, broker.Address());
  std::atomic<bool> connected{false};
  // Subscribed before ConnectAsUser, so the event cannot fire unseen.
  auto on_connected = client.OnConnectionSuccess.Subscribe([&] { connected = true; });
  client.ConnectAsUser(1001, "token").Wait();
  auto receiver = client.OpenSubscribingConnection("bench/client");
  auto on_text = receiver->OnReceiveStringMessage.Subscribe(
      [&](const std::string& text, const std::string&) { client_sink.Arrived(text); });
  while (!connected) std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(200ms);  // the SUBSCRIBE goes out in the pass after connecting

  Publisher publisher(broker.Host(), broker.Port());
  // A tenth of the load on each path, with the figures discarded, so that first-use costs stay out
  // of round 1.
  Measure(publisher, raw_sink, "c/bench/raw", burst / 10, singles / 10);  // warm-up
  Measure(publisher, client_sink, "c/bench/client", burst / 10, singles / 10);

  std::vector<double> raw_rate, raw_p50, raw_p99, client_rate, client_p50, client_p99;
  for (int round = 0; round < rounds; ++round) {
    auto r = Measure(publisher, raw_sink, "c/bench/raw", burst, singles);
    auto c = Measure(publisher, client_sink, "c/bench/client", burst, singles);
    std::printf("round %d  raw: %8.0f msg/s  p50 %6.1f us  p99 %6.1f us   MessagingClient: %8.0f msg/s  p50 %6.1f us  p99 %6.1f us\n",
                round + 1, r.messages_per_second, r.p50_us, r.p99_us, c.messages_per_second, c.p50_us, c.p99_us);
    raw_rate.push_back(r.messages_per_second);
    raw_p50.push_back(r.p50_us);
    raw_p99.push_back(r.p99_us);
    client_rate.push_back(c.messages_per_second);
    client_p50.push_back(c.p50_us);
    client_p99.push_back(c.p99_us);
  }
  std::printf("median     raw: %8.0f msg/s  p50 %6.1f us  p99 %6.1f us   MessagingClient: %8.0f msg/s  p50 %6.1f us  p99 %6.1f us\n",
              Median(raw_rate), Median(raw_p50), Median(raw_p99), Median(client_rate), Median(client_p50),
              Median(client_p99));
  // Medians of 40000 and 50000 messages per second would give 0.80, just reaching the goal. The
  // ratio is only printed and does not affect the exit code.
  std::printf("rate ratio MessagingClient / raw: %.2f (goal >= 0.80)\n", Median(client_rate) / Median(raw_rate));

  client.Disconnect().Wait();
  raw.disconnect()->wait();
  return 0;
}
