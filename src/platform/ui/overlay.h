// What opens over a window: dialogs, toasts and loading windows. The components that make
// them say what they are, so that tests (UiDriver) and tools find them wherever they open,
// whichever feature opened them.
#pragma once

#include <string>

namespace Platform::UI {

class Overlay {
 public:
  enum class Kind { Dialog, Toast, Loading };

  virtual ~Overlay() = default;
  virtual Kind OverlayKind() const = 0;
  // A dialog's title; empty for the others.
  virtual std::string OverlayTitle() const { return {}; }
  // A dialog's content, a toast's message; empty for a loading window.
  virtual std::string OverlayText() const { return {}; }
};

}  // namespace Platform::UI
