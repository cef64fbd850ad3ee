// The bridge to the Android-side log collector, which reads logcat and hands each line back
// through this proxy of "com.korvane.logcollector.LogListener".
//
//   auto listener = std::make_shared<LogcatListener>();
//   auto sub = listener->logMessageReceivedThreaded.Subscribe([](const std::string& line) { ... });
//   if (listener->canReadFromLogcat()) listener->Start(std::nullopt);
//   ...
//   listener->Stop();
//
// The Java collector object is made on first use and kept; the destructor stops it and releases
// it. Lines arrive on a Java thread. Java failures are logged, never raised (canReadFromLogcat
// then answers false). Any thread: a thread other than the main thread is attached to the Java
// VM for each call. Make it with std::make_shared: Start hands the proxy itself to Java.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/android/java_bridge.h"
#include "platform/base/event.h"

namespace Halvern {

class LogcatListener : public Platform::Android::JavaProxy {
 public:
  static constexpr std::string_view kInterfaceName = "com.korvane.logcollector.LogListener";
  static constexpr std::string_view kCollectorClassName = "com.korvane.logcollector.LogCollector";

  LogcatListener();
  ~LogcatListener() override;

  bool canReadFromLogcat();
  // Java "Start"(this proxy, arguments); lines then arrive through OnLogReceived.
  void Start(const std::optional<std::string>& arguments);
  void Stop();
  // The Java side's call, once per logcat line: raises logMessageReceivedThreaded.
  void OnLogReceived(const std::string& log);

  Platform::Event<const std::string&> logMessageReceivedThreaded;

 private:
  // The collector object, made on first use; null (with the failure logged) when it cannot be.
  std::shared_ptr<Platform::Android::JavaObject> Collector();

  std::mutex mu_;
  std::shared_ptr<Platform::Android::JavaObject> collector_;
};

}  // namespace Halvern
