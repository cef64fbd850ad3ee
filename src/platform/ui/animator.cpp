/*
 * Keeps an animator's parameters, triggers and current state, and writes a text record of each
 * call it accepts. The parameter setters first pass through Accept, which checks name and type
 * against the declarations, while Play checks its state name itself. A refused call logs a warning
 * and changes neither the stored state nor the record. Getters read the stored values without
 * consulting the declarations.
 */
#include "platform/ui/animator.h"

#include "platform/base/log.h"
#include "platform/json/number_text.h"

namespace Platform::UI {

void Animator::DeclareParameter(std::string name, ParameterType type) { declared_[std::move(name)] = type; }
void Animator::DeclareState(std::string name) { states_.insert(std::move(name)); }

bool Animator::Accept(const std::string& name, ParameterType type) {
  // The first declaration switches checking on for every name, so parameters not yet declared are
  // refused from then on.
  if (declared_.empty()) return true;
  auto it = declared_.find(name);
  if (it == declared_.end()) {
    Log::Warning("Parameter '" + name + "' does not exist.");
    return false;
  }
  if (it->second != type) {
    Log::Warning("Parameter '" + name + "' has another type.");
    return false;
  }
  return true;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (!Accept(name, ParameterType::Int)) return;
  // The variant takes on the type of the last setter. Without declarations, a SetFloat on the same
  // name replaces the int, and GetInteger then gives 0.
  values_[name] = value;
  calls_.push_back("SetInteger " + name + " " + std::to_string(value));
}

void Animator::SetFloat(const std::string& name, float value) {
  if (!Accept(name, ParameterType::Float)) return;
  values_[name] = value;
  calls_.push_back("SetFloat " + name + " " + Json::ShortestFloatText(value));
}

void Animator::SetBool(const std::string& name, bool value) {
  if (!Accept(name, ParameterType::Bool)) return;
  values_[name] = value;
  calls_.push_back("SetBool " + name + (value ? " true" : " false"));
}

void Animator::SetTrigger(const std::string& name) {
  if (!Accept(name, ParameterType::Trigger)) return;
  // Setting a trigger twice leaves one entry in the set but adds two calls to the record.
  triggers_.insert(name);
  calls_.push_back("SetTrigger " + name);
}

void Animator::ResetTrigger(const std::string& name) {
  if (!Accept(name, ParameterType::Trigger)) return;
  // Erasing a trigger that is not set does nothing, yet the call is still recorded.
  triggers_.erase(name);
  calls_.push_back("ResetTrigger " + name);
}

namespace {
template <typename T>
T Read(const std::map<std::string, std::variant<int, float, bool>>& values, const std::string& name) {
  auto it = values.find(name);
  // A name never set reads as 0 or false, without a warning.
  if (it == values.end()) return T{};
  // The stored type must match exactly: an int 3 read as a float gives 0, not 3.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return T{};
}
}  // namespace

int Animator::GetInteger(const std::string& name) const { return Read<int>(values_, name); }
float Animator::GetFloat(const std::string& name) const { return Read<float>(values_, name); }
bool Animator::GetBool(const std::string& name) const { return Read<bool>(values_, name); }

void Animator::Play(const std::string& state) {
  // States have their own switch: declaring parameters alone leaves every state name playable.
  if (!states_.empty() && !states_.count(state)) {
    Log::Warning("Animator.GotoState: State could not be found");
    return;
  }
  state_ = state;
  calls_.push_back("Play " + state);
}

}  // namespace Platform::UI
