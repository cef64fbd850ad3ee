// Drives the UI as a player would, by path, for tests. Paths are "Root/child/grandchild"
// from a root object's name, or start with any active object's name (the first found in
// scene order); "Name#2/child" takes the second such object. Every failure throws with the
// outline of the screen in its message, so a test failure shows what the player saw.
//
//   UiDriver ui(engine);
//   ui.Type("LoginWindow(Clone)/Account/Field", "alice");
//   ui.Click("LoginWindow(Clone)/LoginButton");
//   engine.RunFrames(1);
//   EXPECT_EQ(ui.TextOf("LoginWindow(Clone)/Error"), "...");
//   EXPECT_EQ(ui.Dialogs().back().title, "提示");
//   ui.Press("确定");                       // the top-most shown button with that label
//   ui.Hold("Panel/Key", 1.5);              // pressed for 1.5 s of frames, then released
//
// What opens over windows (overlay.h) is listed in draw order, the top one last; a driver
// made with the test's engine can also hold a press while frames run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::Testing {
class TestEngine;
}

namespace Platform::UI::Testing {

class UiDriver {
 public:
  struct ShownDialog {
    std::string title;
    std::string content;
    // Labels of the shown buttons below the dialog, in scene order.
    std::vector<std::string> buttons;
    SceneObject* object = nullptr;
  };

  UiDriver() = default;
  explicit UiDriver(Platform::Testing::TestEngine& engine) : engine_(&engine) {}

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
  // Presses, runs frames for seconds of engine time, releases. Needs the engine.
  void Hold(std::string_view path, double seconds) const;
  // A player's drag across the element by delta screen pixels, in steps (one per frame when
  // the driver has the engine).
  void Drag(std::string_view path, Vector2 delta, int steps = 5) const;
  // A scroll wheel's turn over the element.
  void Scroll(std::string_view path, Vector2 delta) const;

  // The shown dialogs, toasts (their messages) and loading windows (their objects' paths),
  // the top one last.
  std::vector<ShownDialog> Dialogs() const;
  std::vector<std::string> Toasts() const;
  std::vector<std::string> LoadingWindows() const;
  // Clicks the top-most shown button whose label is label; fails when there is none or a
  // player could not press it.
  void Press(std::string_view label) const;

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
  // Every shown object in draw order (canvas layers by order, then scene order within).
  std::vector<SceneObject*> ShownInDrawOrder() const;

  Platform::Testing::TestEngine* engine_ = nullptr;
};

}  // namespace Platform::UI::Testing
