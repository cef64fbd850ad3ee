// A text outline of the UI on screen, for tests (golden texts) and for a person to read.
// One line per visible node (active, not faded out by a canvas group), indented by depth,
// canvas layers in draw order so the last lines are on top:
//
//   SDKCanvas(Clone) [Canvas order=32767]
//     Vex_PopWindow(Clone) [PopWindow DoubleOption]
//       title [Text "提示"]
//       content
//         Text [Text "确定删除？"]
//         confirmButton [Btn "确定"]
//         cancelButton [Btn "取消" disabled]
//       Account [Input "alice" ph="账号"]
//       Password [Input "••••" password]
//       Remember [x] "记住我"
//
// Controls carry their label and state and stand for their subtree. A field that is or was a
// password field never shows its content, only "••••" when it holds something. Nodes with
// nothing to show and nothing shown below them are left out.
//
// Components of later features describe themselves by deriving from OutlineSource (a
// dialog, a toast, a loading overlay).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_object.h"

namespace Platform::UI {

struct OutlineEntry {
  // Bracketed items, written after the node's name in order.
  std::vector<std::string> parts;
  // The subtree is summed up by this line and not printed.
  bool fold_children = false;
};

class OutlineSource {
 public:
  virtual ~OutlineSource() = default;
  virtual void DescribeForOutline(OutlineEntry& entry) const = 0;
};

// Every visible canvas layer, in draw order.
std::string Outline();
// The subtree of root (when it is visible).
std::string Outline(const SceneObject& root);

// text between double quotes, line breaks as \n, quotes and backslashes escaped.
std::string QuoteForOutline(std::string_view text);

}  // namespace Platform::UI
