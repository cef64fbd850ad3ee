// Drives the UI as a player would, by path, for tests. Paths are "Root/child/grandchild"
// from a root object's name, or start with any active object's name (the first found in
// scene order); "Name#2/child" takes the second such object. Every failure throws with the
// outline of the screen in its message, so a test failure shows what the player saw.
//
//   UiDriver ui;
//   ui.Type("LoginWindow(Clone)/Account/Field", "alice");
//   ui.Click("LoginWindow(Clone)/LoginButton");
//   engine.RunFrames(1);
//   EXPECT_EQ(ui.TextOf("LoginWindow(Clone)/Error"), "...");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI::Testing {

class UiDriver {
 public:
  // The object at path (inactive ones too); throws when there is none.
  SceneObject& Find(std::string_view path) const;
  // Null when there is none.
  SceneObject* TryFind(std::string_view path) const;
  // Every live object with this name, in scene order.
  std::vector<SceneObject*> FindAll(std::string_view name) const;

  void Click(std::string_view path) const;
  void Type(std::string_view path, std::string_view text, bool end_edit = true) const;
  void Erase(std::string_view path, int count) const;
  void Toggle(std::string_view path, bool on) const;
  void Choose(std::string_view path, int index) const;
  // A tap at the centre of the element: whatever is on top there gets it.
  void Tap(std::string_view path) const;
  void PressDown(std::string_view path) const;
  void Release(std::string_view path) const;

  // Active in hierarchy and not faded out.
  bool Shown(std::string_view path) const;
  // The text of the element's text (a text, an input field's text, a button's label).
  std::string TextOf(std::string_view path) const;
  // A player could use the control now.
  bool Interactable(std::string_view path) const;
  Vector2 ScreenCenter(std::string_view path) const;

  std::string Outline() const;

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  // Runs a player's action; a refusal becomes the driver's failure, with the screen.
  void AsPlayer(const std::function<void()>& action) const;
};

}  // namespace Platform::UI::Testing
