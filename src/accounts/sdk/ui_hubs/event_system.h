// The account window's messenger: views post navigation requests (open the change-password
// view with these options, show the login view with this account) without holding the window,
// which listens; the password sign-in listens for the window's close events.
//
//   using Utils::EventSystem;
//   EventSystem::AddListener(NewUIEventEnum::OpenLoginView,
//                            EventSystem::Callback<std::string>::Of<&Window::OpenLoginView>(this));
//   EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, std::string("a@b.c"));
//   EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView,
//                               EventSystem::Callback<std::string>::Of<&Window::OpenLoginView>(this));
//
// An event is named by the number of an enumeration member: members of different
// enumerations with the same value are the same event. All listeners of an event share one
// signature, the types of their arguments (zero to six, each taken as const T&); a callback
// of another signature is refused with ListenerException, a broadcast whose arguments do not
// fit with BroadcastException, and then nothing changes and no listener runs. Callbacks are
// equal when they call the same function on the same object (handler_list.h); removing takes
// out the last equal registration, and an event leaves the table with its last listener.
//
// A character array or pointer is broadcast as a std::string. A broadcast runs the listeners
// as the list stood when it began, in order, on the calling thread; the first that throws ends
// it and its error reaches the broadcaster. An event nobody listens to is no error.
// BroadcastOnMainThread hands the list and the arguments to the installed main-thread runner
// (ILoom) and returns; without one it throws LoomException.
//
// Thread: the table is safe from any thread; listeners that touch the UI need the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "accounts/sdk/ui_hubs/handler_list.h"
#include "platform/base/errors.h"
#include "platform/json/type_name.h"

namespace Korvane::Services::Accounts::Sdk::UI {

// The events of the account window.
enum class NewUIEventEnum : int32_t {
  OpenPhoneRegisteView = 0,
  OpenChangeAccountPasswordView = 1,  // argument: the change-password view's options
  CloseCloudSaveView = 2,
  OpenLoginView = 3,  // argument: the account to fill in (string, empty for none)
  CloseLoginView = 4,
  OpenChangeEmailView = 5,
  AddUseAccount = 6,  // argument: the account (string)
  OpenEmailRegisteView = 7,
};

}  // namespace Korvane::Services::Accounts::Sdk::UI

namespace Korvane::Services::Accounts::Utils {

// Runs actions on the main thread; a host that broadcasts from other threads installs one.
class ILoom {
 public:
  virtual ~ILoom() = default;
  virtual void RunOnMainThread(std::function<void()> action, float delayTime = 0) = 0;
  virtual void RunAsyncThread(std::function<void()> action) = 0;
};

class EventSystem {
 public:
  using Exception = Platform::Exception;
  PLATFORM_DECLARE_EXCEPTION(ListenerException, Exception);
  PLATFORM_DECLARE_EXCEPTION(BroadcastException, Exception);
  PLATFORM_DECLARE_EXCEPTION(LoomException, Exception);

  template <typename... T>
  using Callback = Handler<void(const T&...)>;

  template <typename E, typename... T>
    requires std::is_enum_v<E> && (sizeof...(T) <= 6)
  static void AddListener(E eventType, const Handler<void(const T&...)>& handler) {
    Change(Number(eventType), Signature<T...>(), false, [&](const void* list) {
      auto next = std::make_shared<List<T...>>(list ? *static_cast<const List<T...>*>(list) : List<T...>{});
      next->push_back(handler);
      return std::shared_ptr<const void>(std::move(next));
    });
  }

  template <typename E, typename... T>
    requires std::is_enum_v<E> && (sizeof...(T) <= 6)
  static void RemoveListener(E eventType, const Handler<void(const T&...)>& handler) {
    Change(Number(eventType), Signature<T...>(), true, [&](const void* list) {
      auto next = std::make_shared<List<T...>>(*static_cast<const List<T...>*>(list));
      for (auto it = next->rbegin(); it != next->rend(); ++it) {
        if (*it == handler) {
          next->erase(std::next(it).base());
          break;
        }
      }
      return next->empty() ? nullptr : std::shared_ptr<const void>(std::move(next));
    });
  }

  // A character array or pointer argument ("a@b.cd") is broadcast as the std::string it
  // spells (a null pointer as the empty text), so it reaches std::string listeners.
  template <typename E, typename... T>
    requires std::is_enum_v<E> && (sizeof...(T) <= 6)
  static void Broadcast(E eventType, const T&... args) {
    auto list = Listeners<Arg<T>...>(Number(eventType));
    if (!list) return;
    Run(*list, Decayed<T>(args)...);
  }

  // The broadcast with onMainThread: the listeners run later, through the runner, from the
  // list as it stood now.
  template <typename E, typename... T>
    requires std::is_enum_v<E> && (sizeof...(T) <= 6)
  static void BroadcastOnMainThread(E eventType, const T&... args) {
    auto list = Listeners<Arg<T>...>(Number(eventType));
    if (!list) return;
    auto runner = loom();
    if (!runner) throw LoomException("Loom is null,please set loom .");
    runner->RunOnMainThread([list, ... held = Arg<T>(Decayed<T>(args))] { Run(*list, held...); }, 0);
  }

  static std::shared_ptr<ILoom> loom();
  static void SetLoom(std::shared_ptr<ILoom> runner);

  // Whether an event has listeners (the table holds its number).
  template <typename E>
    requires std::is_enum_v<E>
  static bool HasListeners(E eventType) {
    return HasEvent(Number(eventType));
  }

 private:
  template <typename... T>
  using List = std::vector<Handler<void(const T&...)>>;

  template <typename T>
  static constexpr bool kIsText = std::is_pointer_v<std::decay_t<T>> &&
                                  std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>, char>;
  // The type an argument is broadcast as.
  template <typename T>
  using Arg = std::conditional_t<kIsText<T>, std::string, T>;
  template <typename T>
  static decltype(auto) Decayed(const T& arg) {
    if constexpr (kIsText<T>) {
      const char* text = arg;
      return std::string(text ? text : "");
    } else {
      return (arg);
    }
  }
  template <typename... T>
  static void Run(const List<T...>& list, const T&... args) {
    for (const auto& handler : list) handler(args...);
  }

  struct SignatureInfo {
    std::type_index type;
    std::string name;  // for the messages
  };

  template <typename E>
  static uint32_t Number(E eventType) {
    return static_cast<uint32_t>(static_cast<std::underlying_type_t<E>>(eventType));
  }
  template <typename... T>
  static const SignatureInfo& Signature() {
    static const SignatureInfo info{typeid(void (*)(T...)), SignatureName({Platform::TypeFullName<T>()...})};
    return info;
  }
  static std::string SignatureName(std::initializer_list<std::string> arguments);

  // Checks the signature and stores what edit makes of the stored list (null: the event goes).
  static void Change(uint32_t number, const SignatureInfo& signature, bool removing,
                     const std::function<std::shared_ptr<const void>(const void*)>& edit);
  // The list to run, null when the event has no entry; BroadcastException when its signature
  // is another.
  static std::shared_ptr<const void> Find(uint32_t number, const SignatureInfo& signature);
  template <typename... T>
  static std::shared_ptr<const List<T...>> Listeners(uint32_t number) {
    return std::static_pointer_cast<const List<T...>>(Find(number, Signature<T...>()));
  }
  static bool HasEvent(uint32_t number);
};

}  // namespace Korvane::Services::Accounts::Utils
