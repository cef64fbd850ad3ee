/*
 * Builds the SDK canvas on demand, keeps it with the pop-up template in one process-wide state,
 * and opens pop-ups on it. Both ShowWindow calls end in Show, which checks the thread, obtains the
 * canvas, clones the template under it, adds the view behaviour and fills it in. A canvas that was
 * destroyed is replaced at the next request, while the template stays cached until the registered
 * reset runs. The loading spinner shares the canvas, the thread check and the template loader.
 */
#include "agent_hub/ui/common_ui_utils.h"

#include <mutex>

#include "agent_hub/ui/sdk_ui_manager.h"
#include "agent_hub/ui/vex_pop_window_view.h"
#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"

namespace Korvane::Common::UI {
namespace {

struct State {
  std::shared_ptr<Platform::UI::Canvas> canvas;
  std::shared_ptr<const Platform::UI::Template> pop_window;
  int32_t sorting_order = CommonUIUtils::kDefaultCanvasSortingOrder;
};

// A function-local static, so the state is constructed at the first call, whichever file's code
// makes it.
State& Get() {
  static State state;
  return state;
}

// The reset assigns a fresh State: the canvas and template references go and the sorting order
// returns to 32767.
const bool registered = Platform::ProcessState::Register("common_ui_utils", [] { Get() = State{}; });

}  // namespace

namespace detail {

std::shared_ptr<const Platform::UI::Template> LoadSdkTemplate(std::string_view path) {
  // Registration has to come before the first load. If it throws, call_once leaves the flag unset
  // and the next load tries again; the flag is not part of State, so a reset does not register a
  // second time.
  static std::once_flag once;
  std::call_once(once, RegisterSdkTemplates);
  return Platform::UI::Resources::Load(path);
}

void RequireMainThread(std::string_view what) {
  if (!Platform::MainThread::IsCurrent())
    throw Platform::InvalidOperationException(std::string(what) + " can only be called from the main thread.");
}

}  // namespace detail

std::shared_ptr<Platform::UI::Canvas> CommonUIUtils::GetSDKCanvas() {
  (void)registered;
  detail::RequireMainThread("GetSDKCanvas");
  auto& s = Get();
  // The shared pointer can outlast the engine object behind it, so a non-null canvas may still be
  // dead and has to be remade.
  if (!s.canvas || !s.canvas->IsAlive()) {
    // Cleared first, so a failure in the steps below leaves an empty slot and the next call starts
    // over.
    s.canvas = nullptr;
    auto object = Platform::UI::Instantiate(detail::LoadSdkTemplate(kSdkCanvasPath));
    object->AddComponent<Halvern::SDKUIManager>();
    auto canvas = object->GetComponent<Platform::UI::Canvas>();
    if (!canvas) {
      // The clone already exists at this point; without this, each failed attempt would leave
      // another one behind.
      Platform::Engine::DestroyImmediate(object.get());
      throw Platform::NullReferenceException("The template '" + std::string(kSdkCanvasPath) + "' has no canvas.");
    }
    canvas->SetSortingOrder(s.sorting_order);
    // Stored last, once the canvas is found and its order set, so a half-built one is not handed
    // out later.
    s.canvas = std::move(canvas);
  }
  return s.canvas;
}

// Does not create anything, and a destroyed canvas reads as null just like one that was not made
// yet.
std::shared_ptr<Platform::UI::Canvas> CommonUIUtils::SDKCanvas() {
  auto& canvas = Get().canvas;
  return canvas && canvas->IsAlive() ? canvas : nullptr;
}

void CommonUIUtils::SetCanvasSortingOrder(int32_t order) { Get().sorting_order = order; }

int32_t CommonUIUtils::canvasSortingOrder() { return Get().sorting_order; }

std::shared_ptr<const Platform::UI::Template> CommonUIUtils::GetPopWindowPrefab() {
  auto& s = Get();
  // A null result is as good as not cached: the next call finds pop_window still null and loads
  // again.
  if (!s.pop_window) s.pop_window = detail::LoadSdkTemplate(kPopWindowPath);
  return s.pop_window;
}

std::shared_ptr<VexPopWindowView> CommonUIUtils::ShowWindowOneButton(const std::string& title,
                                                                     const std::string& content,
                                                                     const std::string& confirmText,
                                                                     std::function<void()> callback) {
  return Show(title, content, confirmText, "", PopWindowType::SingleOption, std::move(callback), nullptr);
}

std::shared_ptr<VexPopWindowView> CommonUIUtils::ShowWindowTwoButton(const std::string& title,
                                                                     const std::string& content,
                                                                     const std::string& confirmText,
                                                                     const std::string& cancelText,
                                                                     std::function<void()> confirmCallback,
                                                                     std::function<void()> cancelCallback) {
  return Show(title, content, confirmText, cancelText, PopWindowType::DoubleOption, std::move(confirmCallback),
              std::move(cancelCallback));
}

std::shared_ptr<VexPopWindowView> CommonUIUtils::Show(const std::string& title, const std::string& content,
                                                      const std::string& confirmText, const std::string& cancelText,
                                                      PopWindowType type, std::function<void()> confirmCallback,
                                                      std::function<void()> cancelCallback) {
  // GetSDKCanvas checks the thread too, but checking here first makes the error name ShowWindow.
  detail::RequireMainThread("ShowWindow");
  auto canvas = GetSDKCanvas();
  auto object = Platform::UI::Instantiate(GetPopWindowPrefab(), canvas->Object());
  auto view = object->AddComponent<VexPopWindowView>();
  try {
    // The view keeps the error its OnCreate met, and the caller gets that original exception
    // before Init runs. If OnCreate has not run, WakeError is null and Init fails on the first
    // missing text instead.
    if (view->WakeError()) std::rethrow_exception(view->WakeError());
    view->Init(title, content, confirmText, cancelText, type, std::move(confirmCallback), std::move(cancelCallback));
  } catch (...) {
    // A template without its parts shows nothing rather than half a pop-up.
    Platform::Engine::DestroyImmediate(object.get());
    throw;
  }
  return view;
}

}  // namespace Korvane::Common::UI
