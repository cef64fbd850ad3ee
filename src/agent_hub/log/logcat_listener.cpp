#include "agent_hub/log/logcat_listener.h"

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"

namespace Halvern {
namespace {

using Platform::Android::JavaBridge;
using Platform::Android::JavaObject;

// Runs a Java call from any thread; failures are logged.
template <typename F>
bool CallJava(F&& call) {
  bool attached = false;
  try {
    if (!Platform::MainThread::IsCurrent()) attached = JavaBridge::AttachCurrentThread() == 0;
    call();
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "LogcatListener");
    if (attached) JavaBridge::DetachCurrentThread();
    return false;
  }
  if (attached) JavaBridge::DetachCurrentThread();
  return true;
}

}  // namespace

LogcatListener::LogcatListener() : JavaProxy(std::string(kInterfaceName)) {
  On("OnLogReceived", [this](const Platform::Android::JavaArgs& args) {
    OnLogReceived(args.at(0).Text());
  });
}

LogcatListener::~LogcatListener() {
  std::shared_ptr<JavaObject> collector;
  {
    std::lock_guard lock(mu_);
    collector = std::move(collector_);
  }
  if (!collector) return;
  CallJava([&] {
    collector->Call("Stop");
    collector->Dispose();
  });
}

std::shared_ptr<JavaObject> LogcatListener::Collector() {
  std::lock_guard lock(mu_);
  if (!collector_) {
    CallJava([&] { collector_ = JavaObject::New(std::string(kCollectorClassName)); });
  }
  return collector_;
}

bool LogcatListener::canReadFromLogcat() {
  auto collector = Collector();
  if (!collector) return false;
  bool readable = false;
  CallJava([&] { readable = collector->Call<bool>("canReadFromLogcat"); });
  return readable;
}

void LogcatListener::Start(const std::optional<std::string>& arguments) {
  auto collector = Collector();
  if (!collector) return;
  auto self = shared_from_this();
  CallJava([&] { collector->Call("Start", self, arguments); });
}

void LogcatListener::Stop() {
  std::shared_ptr<JavaObject> collector;
  {
    std::lock_guard lock(mu_);
    collector = collector_;
  }
  if (!collector) return;
  CallJava([&] { collector->Call("Stop"); });
}

void LogcatListener::OnLogReceived(const std::string& log) { logMessageReceivedThreaded.Raise(log); }

}  // namespace Halvern
