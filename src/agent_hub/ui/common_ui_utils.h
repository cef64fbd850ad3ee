// The SDK's own windows: one canvas of the SDK above everything the game draws, surviving
// scene loads, and the common one- and two-button pop-up on it. The pay agents, the consent
// flow and the real-name module show their prompts through here.
//
//   CommonUIUtils::ShowWindowTwoButton("提示", "确定退出？", "确定", "取消",
//                                      [] { Quit(); }, nullptr);
//
// Showing does not wait for a button: the confirm or cancel callback runs when the player
// presses it, then the pop-up goes; an error in a callback leaves it open (and is logged).
// Several pop-ups may be open at once, the newest on top; there is no queue and no time-out.
//
// Failure: a template missing from the build fails the call with the engine's error
// (ArgumentException) and nothing is shown; a template without a named part fails with a
// NullReferenceException and leaves no half-made pop-up. Main thread only: other threads post
// their call to the main thread first (an InvalidOperationException otherwise).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/canvas.h"
#include "platform/ui/templates.h"

namespace Korvane::Common::UI {

class VexPopWindowView;

enum class PopWindowType { SingleOption = 0, DoubleOption = 1 };

class CommonUIUtils {
 public:
  static constexpr std::string_view kSdkCanvasPath = "Prefabs/SDKCanvas";
  static constexpr std::string_view kPopWindowPath = "Prefabs/Vex_PopWindow";
  static constexpr int32_t kDefaultCanvasSortingOrder = 32767;

  // The SDK canvas, made on first use (again only when its object was destroyed) at the
  // scene root with the sorting order canvasSortingOrder.
  static std::shared_ptr<Platform::UI::Canvas> GetSDKCanvas();
  // The canvas as made so far; null before the first use.
  static std::shared_ptr<Platform::UI::Canvas> SDKCanvas();
  // The order a canvas made from now on takes; an existing canvas keeps its order.
  static void SetCanvasSortingOrder(int32_t order);
  static int32_t canvasSortingOrder();
  // The pop-up template, loaded once.
  static std::shared_ptr<const Platform::UI::Template> GetPopWindowPrefab();

  // One button (an empty cancel text, SingleOption).
  static std::shared_ptr<VexPopWindowView> ShowWindowOneButton(const std::string& title, const std::string& content,
                                                               const std::string& confirmText,
                                                               std::function<void()> callback = nullptr);
  static std::shared_ptr<VexPopWindowView> ShowWindowTwoButton(const std::string& title, const std::string& content,
                                                               const std::string& confirmText,
                                                               const std::string& cancelText,
                                                               std::function<void()> confirmCallback = nullptr,
                                                               std::function<void()> cancelCallback = nullptr);

 private:
  static std::shared_ptr<VexPopWindowView> Show(const std::string& title, const std::string& content,
                                                const std::string& confirmText, const std::string& cancelText,
                                                PopWindowType type, std::function<void()> confirmCallback,
                                                std::function<void()> cancelCallback);
};

namespace detail {
// The templates of this library (generated from templates/).
void RegisterSdkTemplates();
// Loads a template of this library; null when the build lacks it.
std::shared_ptr<const Platform::UI::Template> LoadSdkTemplate(std::string_view path);
// InvalidOperationException naming what when called off the main thread.
void RequireMainThread(std::string_view what);
}  // namespace detail

}  // namespace Korvane::Common::UI
