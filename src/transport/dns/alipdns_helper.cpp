/*
 * Keeps the answer of the API level check for the process and passes host lookups to the shared
 * runner. The first check reads the level through Java and stores the outcome, a failure's false
 * included, until ResetOsCheck empties the store. A lookup starts the runner if needed, and its
 * job then calls the Java wrapper on the worker thread.
 */
#include "transport/dns/alipdns_helper.h"

#include <atomic>
#include <mutex>

#include "platform/android/java_bridge.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "transport/dns/android_alipdns_helper.h"
#include "transport/dns/no_main_thread_runner.h"

namespace Alibaba::pdns {
namespace {

std::mutex& OsMutex() {
  static auto* mu = new std::mutex;
  return *mu;
}
std::optional<bool>& OsFlag() {
  static auto* flag = new std::optional<bool>;
  return *flag;
}

const bool registered = Platform::ProcessState::Register(
    "transport.dns_os_check", [] { AlipdnsHelper::ResetOsCheck(); },
    Platform::ProcessState::kServices);

}  // namespace

bool AlipdnsHelper::GetOsVersionIsSupported() {
  try {
    // The attachment stays: the thread will make more Java calls. The main thread is attached
    // by nature.
    if (!Platform::MainThread::IsCurrent()) Platform::Android::JavaBridge::AttachCurrentThread();
    int32_t sdk = Platform::Android::JavaClass("android.os.Build$VERSION").GetStatic<int32_t>("SDK_INT");
    return sdk > 25;
  } catch (...) {
    return false;
  }
}

bool AlipdnsHelper::IsSupportedPDNS() {
  std::lock_guard lock(OsMutex());
  auto& flag = OsFlag();
  // The lock stays held during the Java read, so callers that arrive together wait for one
  // computation.
  if (!flag) flag = GetOsVersionIsSupported();
  return *flag;
}

void AlipdnsHelper::ResetOsCheck() {
  std::lock_guard lock(OsMutex());
  OsFlag().reset();
}

Platform::Task<std::optional<std::vector<std::string>>> AlipdnsHelper::getIPsV4ByHost(std::string hostName) {
  auto& runner = AliPDNS::NoMainThreadRunner::Instance();
  runner.Init();
  Platform::Log::Info("getIPsV4ByHost 线程ID" + std::to_string(ManagedThreadId()));
  // The job owns the host name, since this function has returned by the time the worker may run
  // it.
  return runner.RunAsync([hostName = std::move(hostName)] {
    Platform::Log::Info("线程ID" + std::to_string(ManagedThreadId()));
    return Android::AndroidAlipdnsHelper::getIPsV4ByHost(hostName);
  });
}

}  // namespace Alibaba::pdns
