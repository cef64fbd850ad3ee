// Events of UI controls and components: listeners added by code, plus calls a template
// declares (a fixed method of an object of the template, with a fixed argument).
//
//   OkButton Button(onClick="@/Panel:SetActive(false); @/Title:Text.SetText(已确认)")
//
// Raising runs the declared calls first, in the order written, then the listeners code
// added. RemoveAllListeners (Clear) drops only code's listeners: what the template declared
// stays with the control for its life, as the template made it.
//
// A declared call holds its target weakly: a call whose object is gone is skipped. What a
// call or listener throws goes to the raiser, as with Platform::Event. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"

namespace Platform::UI {

class CopyContext;

class DeclaredCalls {
 public:
  struct Call {
    std::weak_ptr<SceneObject> target;
    // "SetActive(false)", "Text.SetText(hi)": for messages and outlines.
    std::string method;
    std::function<void(SceneObject&)> run;
  };

  void Add(Call call) { calls_.push_back(std::move(call)); }
  const std::vector<Call>& Calls() const { return calls_; }
  size_t Count() const { return calls_.size(); }
  void Invoke() const;
  // The same calls, aimed at the copies of targets inside a copied tree.
  DeclaredCalls CopyFor(const CopyContext& context) const;

 private:
  std::vector<Call> calls_;
};

template <typename... Args>
class UIEvent : public Event<Args...> {
 public:
  DeclaredCalls& Declared() { return declared_; }
  const DeclaredCalls& Declared() const { return declared_; }

  void Raise(Args... args) const {
    declared_.Invoke();
    Event<Args...>::Raise(args...);
  }
  void operator()(Args... args) const { Raise(args...); }
  void RemoveAllListeners() { this->Clear(); }
  // Declared calls and listeners together.
  size_t ListenerCount() const { return declared_.Count() + this->Count(); }

 private:
  DeclaredCalls declared_;
};

}  // namespace Platform::UI
