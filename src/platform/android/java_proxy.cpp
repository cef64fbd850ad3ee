/*
 * Keeps a proxy's handlers in a map under a mutex and answers incoming calls from it, falling back
 * to built-in replies for three java.lang.Object methods.
 */
#include "platform/android/java_proxy.h"

#include <cstdint>

#include "platform/android/java_exception.h"

namespace Platform::Android {

JavaProxy::JavaProxy(std::string interface_name) : interface_name_(std::move(interface_name)) {}

void JavaProxy::SetHandler(std::string method, Handler handler) {
  std::lock_guard lock(mu_);
  handlers_[std::move(method)] = std::make_shared<Handler>(std::move(handler));
}

JavaValue JavaProxy::Invoke(const std::string& method, const JavaArgs& args) {
  // Sharing ownership of the handler lets it run after the lock is released, so it may call
  // SetHandler, even to replace itself, without deadlock.
  std::shared_ptr<Handler> handler;
  {
    std::lock_guard lock(mu_);
    if (auto it = handlers_.find(method); it != handlers_.end()) handler = it->second;
  }
  if (handler) return (*handler)(args);
  if (method == "toString") return interface_name_ + " proxy";
  // The mask clears the sign bit: 0x90000010 gives 0x10000010, not a negative int.
  if (method == "hashCode")
    return static_cast<int32_t>(reinterpret_cast<std::uintptr_t>(this) & 0x7fffffff);
  if (method == "equals")
    return args.size() == 1 && args[0].GetKind() == JavaValue::Kind::Proxy &&
           args[0].Proxy().get() == this;
  throw JavaException(std::string(JavaErrors::kNoSuchMethod),
                      "No such proxy method: " + interface_name_ + "." + method);
}

}  // namespace Platform::Android
