// The animator as state: typed parameters, triggers and the state playing. Nothing animates;
// every call is recorded so tests can read what was asked of it. When the animator declares
// its parameters (or states), a call for an undeclared one is logged as a warning and
// ignored, as the engine does; without declarations every name is taken.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/scene_object.h"

namespace Platform::UI {

class Animator : public Component {
 public:
  enum class ParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

  void DeclareParameter(std::string name, ParameterType type);
  void DeclareState(std::string name);

  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

  void Play(const std::string& state);
  const std::string& CurrentState() const { return state_; }

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Every accepted call in order: "SetInteger Blend 0", "SetFloat Mix 0.5", "SetBool Open
  // true", "SetTrigger Go", "ResetTrigger Go", "Play Idle".
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  bool Accept(const std::string& name, ParameterType type);

  std::map<std::string, ParameterType> declared_;
  std::set<std::string> states_;
  std::map<std::string, std::variant<int, float, bool>> values_;
  std::set<std::string> triggers_;
  std::string state_;
  float speed_ = 1;
  std::vector<std::string> calls_;
};

}  // namespace Platform::UI
