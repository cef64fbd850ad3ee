// A C++ object that implements a Java interface, named in full ("java.lang.Runnable",
// "com.korvane.logcollector.LogListener"). Passed as an argument, it reaches the Java side as an
// object of that interface; the Java side then calls it by method name with arguments, on
// whatever Java thread it likes (the UI thread, a logcat reader), so handlers must be
// thread-safe and must hop to the main thread themselves when they touch the engine.
//
// Answer calls with registered handlers, or derive and override Invoke:
//
//   auto listener = std::make_shared<JavaProxy>("android.app.DatePickerDialog$OnDateSetListener");
//   listener->On("onDateSet", [](const JavaArgs& a) { Report(a[1].Int(), a[2].Int(), a[3].Int()); });
//
// The Java side holds the proxy as long as it keeps the Java object it stands behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "platform/android/java_value.h"

namespace Platform::Android {

class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
 public:
  using Handler = std::function<JavaValue(const JavaArgs& args)>;

  explicit JavaProxy(std::string interface_name);
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const std::string& InterfaceName() const noexcept { return interface_name_; }

  // Answers method with handler: a callable taking (const JavaArgs&) or nothing, returning
  // void or anything a JavaValue is made from. Replaces an earlier handler of that name.
  template <typename F>
  JavaProxy& On(std::string method, F handler) {
    SetHandler(std::move(method), Wrap(std::move(handler)));
    return *this;
  }

  // The Java side's call. The default looks up a registered handler, then answers toString,
  // hashCode and equals as java.lang.Object would; anything else raises JavaException
  // (java.lang.NoSuchMethodError). What a handler throws goes back to the Java caller.
  virtual JavaValue Invoke(const std::string& method, const JavaArgs& args);

 protected:
  void SetHandler(std::string method, Handler handler);

 private:
  template <typename F>
  static Handler Wrap(F f) {
    if constexpr (std::is_invocable_v<F&, const JavaArgs&>) {
      using R = std::invoke_result_t<F&, const JavaArgs&>;
      if constexpr (std::is_void_v<R>)
        return [f = std::move(f)](const JavaArgs& args) mutable { f(args); return JavaValue(); };
      else
        return [f = std::move(f)](const JavaArgs& args) mutable { return JavaValue(f(args)); };
    } else {
      static_assert(std::is_invocable_v<F&>, "a proxy handler takes (const JavaArgs&) or nothing");
      using R = std::invoke_result_t<F&>;
      if constexpr (std::is_void_v<R>)
        return [f = std::move(f)](const JavaArgs&) mutable { f(); return JavaValue(); };
      else
        return [f = std::move(f)](const JavaArgs&) mutable { return JavaValue(f()); };
    }
  }

  std::string interface_name_;
  std::mutex mu_;
  std::map<std::string, std::shared_ptr<Handler>, std::less<>> handlers_;
};

}  // namespace Platform::Android
