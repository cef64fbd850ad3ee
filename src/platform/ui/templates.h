// UI templates by resource path, and making scene objects from them.
//
// A template is a small text file of ours describing a node tree, parsed when first loaded:
//
//   # comment
//   Vex_PopWindow RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) CanvasGroup
//     title RectTransform(anchoredPosition=0,220 sizeDelta=600,80) Text(text="提示" fontSize=36)
//     content Image(sprite=panel)
//       Text Text(alignment=MiddleCenter)
//       confirmButton Image Button
//         Text Text(text="确定")
//     "Spinner 1" active=false tag=Loading Image(sprite=ring)
//     Field InputField(textComponent=@Text placeholder=@Placeholder)
//
// One node a line, children indented deeper (spaces) than their parent, exactly one root. A
// line is the node's name (bare, or quoted when it holds blanks), then object attributes
// (active=false, tag=...) and components, each with its properties in parentheses.
// Values are bare words or quoted texts (\" and \\ escapes); vectors are comma-separated
// numbers ("0,220"), colours "#RRGGBB[AA]" or four numbers, enumerations the member names.
// A value "@a/b" names the object at a/b below the component's node, "@/a/b" below the
// template's root (the root itself: "@/"); references are resolved after the whole tree is
// built. Every node is placed by a RectTransform unless it lists Transform.
//
// Including: a node with include=<path> is built from that template's root (its components,
// properties and children; its active flag unless the line gives one), named as the line
// names it. The line's own components then follow: one of a type the included root already
// has sets its properties on that component, another is added; the line's children come
// after the included ones. Inside the included part "@/" is the included root.
//
//   Phone RectTransform(anchoredPosition=0,-80) include=AccountSdkPrefabs/PhoneCodeSelector
//
// Declared listeners: an event property of a component (Button onClick, Toggle
// onValueChanged, InputField onValueChanged and onEndEdit, and those features register)
// takes a quoted list of calls, each "@path:Method(argument)", separated by ";". Methods
// are SetActive(true|false) and Destroy() of the object, and "<Type>.<Method>" of one of its
// components (Text.SetText, InputField.SetText, Toggle.SetIsOn, Button.SetInteractable,
// Image.SetSprite, CanvasGroup.SetAlpha, and those features register). See ui_event.h.
//
//   Close Button(onClick="@/:SetActive(false); @/Status:Text.SetText(closed)")
//
// Component types and their properties come from a registry: the layer's own controls are
// registered by name (Canvas, CanvasScaler, CanvasGroup, Image, RawImage, Mask, Text, Button,
// Toggle, ToggleGroup, InputField, Dropdown, ScrollRect, VerticalLayoutGroup,
// HorizontalLayoutGroup, GridLayoutGroup, Animator, Camera) and features add theirs with
// ComponentTypes::Register (a registration lasts for the process).
//
// Templates come from the build (AddBuiltIn, through the embedded template files of a
// library) and, for tests, from overrides that replace or hide a path until the next
// process-state reset.
//
// Errors: a malformed template, an unknown component or property is a FormatException when
// the template is loaded; a bad value, a call to an unknown method or a missing target, an
// include of no template or one that includes itself is one when it is instantiated (and
// nothing of the instance remains). Resources::Load answers null for an unknown path, and Instantiate of
// null fails as the engine's does (ArgumentException). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"
#include "platform/engine/scene_object.h"
#include "platform/json/type_name.h"
#include "platform/ui/geometry.h"
#include "platform/ui/ui_event.h"

namespace Platform::UI {

struct TemplateProperty {
  std::string key;
  std::string value;
  bool quoted = false;
  int line = 0;
};

struct TemplateComponent {
  std::string type;
  std::vector<TemplateProperty> properties;
  int line = 0;
};

struct TemplateNode {
  std::string name;
  bool active = true;
  bool active_given = false;
  std::string include;
  std::string tag;
  bool plain_transform = false;
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
  int line = 0;
};

class Template {
 public:
  Template(std::string path, TemplateNode root) : path_(std::move(path)), root_(std::move(root)) {}
  const std::string& Path() const { return path_; }
  const TemplateNode& Root() const { return root_; }
  // Parses text; FormatException naming path and line when it is malformed.
  static std::shared_ptr<const Template> Parse(std::string path, std::string_view text);

 private:
  std::string path_;
  TemplateNode root_;
};

// One property value as a setter sees it.
class TemplateValue {
 public:
  TemplateValue(const Template& tpl, const TemplateProperty& property, SceneObject* reference)
      : template_(tpl), property_(property), reference_(reference) {}
  // A value whose text names objects itself (a list of calls): node is its component's object,
  // root the template's (or included part's) root.
  TemplateValue(const Template& tpl, const TemplateProperty& property, SceneObject* node, SceneObject* root)
      : template_(tpl), property_(property), reference_(nullptr), node_(node), root_(root) {}

  const std::string& Text() const { return property_.value; }
  float AsFloat() const;
  int AsInt() const;
  bool AsBool() const;
  Vector2 AsVector2() const;
  Vector3 AsVector3() const;
  Color AsColor() const;
  std::vector<float> AsFloats(size_t count) const;
  template <typename E>
  E AsEnum(std::initializer_list<std::pair<std::string_view, E>> names) const {
    for (const auto& [name, value] : names)
      if (name == Text()) return value;
    Fail("is no member of the enumeration");
  }
  bool IsReference() const { return !property_.quoted && !Text().empty() && Text()[0] == '@'; }
  // The referenced object; FormatException when the value is no reference.
  SceneObject& AsObject() const;
  // A component of type T on the referenced object; FormatException when it has none.
  template <typename T>
  std::shared_ptr<T> AsComponent() const {
    auto component = AsObject().GetComponent<T>();
    if (!component) Fail("names an object without the component needed");
    return component;
  }

  // The value as a list of calls (see above), aimed at objects of the tree.
  DeclaredCalls AsCalls() const;

  [[noreturn]] void Fail(std::string_view why) const;

 private:
  const Template& template_;
  const TemplateProperty& property_;
  SceneObject* reference_;
  SceneObject* node_ = nullptr;
  SceneObject* root_ = nullptr;
};

class ComponentTypes {
 public:
  using Setter = std::function<void(Component&, const TemplateValue&)>;
  // The declared listeners of one of a component's events.
  using Listeners = std::function<DeclaredCalls&(Component&)>;
  // A method a declared call may name, bound to its argument; a bad argument fails through
  // the value's Fail.
  using Method = std::function<std::function<void(Component&)>(const TemplateValue& argument)>;
  struct Type {
    std::function<std::shared_ptr<Component>(SceneObject&)> add;
    // The object's component of this type, null when none.
    std::function<std::shared_ptr<Component>(SceneObject&)> get;
    std::map<std::string, Setter, std::less<>> properties;
    std::map<std::string, Listeners, std::less<>> listeners;
    std::map<std::string, Method, std::less<>> methods;
  };

  // Registers (or replaces) a component type under name. Components are added to the node's
  // object before any reference is resolved; properties run in the order written, listener
  // lists once the whole tree exists.
  template <typename T>
  static void Register(std::string name, std::map<std::string, std::function<void(T&, const TemplateValue&)>> properties = {},
                       std::map<std::string, std::function<DeclaredCalls&(T&)>> listeners = {}) {
    Type type;
    type.add = [](SceneObject& object) -> std::shared_ptr<Component> { return object.AddComponent<T>(); };
    type.get = [](SceneObject& object) -> std::shared_ptr<Component> { return object.GetComponent<T>(); };
    for (auto& [key, set] : properties)
      type.properties.emplace(key, [set = std::move(set)](Component& c, const TemplateValue& v) {
        set(static_cast<T&>(c), v);
      });
    for (auto& [key, calls] : listeners)
      type.listeners.emplace(key, [calls = std::move(calls)](Component& c) -> DeclaredCalls& {
        return calls(static_cast<T&>(c));
      });
    Add(std::move(name), std::move(type));
  }
  static void Register(std::string name, Type type) { Add(std::move(name), std::move(type)); }
  // Adds a method that declared calls may name as "<type>.<method>"; the type must be
  // registered. bind reads the argument and answers the call.
  template <typename T>
  static void RegisterMethod(std::string_view type, std::string method,
                             std::function<std::function<void(T&)>(const TemplateValue&)> bind) {
    AddMethod(type, std::move(method), [bind = std::move(bind)](const TemplateValue& v) -> std::function<void(Component&)> {
      return [call = bind(v)](Component& c) { call(static_cast<T&>(c)); };
    });
  }
  static const Type* Find(std::string_view name);

 private:
  static void Add(std::string name, Type type);
  static void AddMethod(std::string_view type, std::string method, Method bind);
};

class Resources {
 public:
  // The template at path; null when there is none. Parsed once and then shared.
  static std::shared_ptr<const Template> Load(std::string_view path);
  // A template of the build; kept for the life of the process.
  static void AddBuiltIn(std::string path, std::string text);
  // Replaces the template at path (nullopt: hides it, so Load answers null) until the next
  // process-state reset.
  static void Override(std::string path, std::optional<std::string> text);

  // Pictures of the build by path ("Flags/cn"); an image shows one with the path as its sprite.
  static bool HasSprite(std::string_view path);
  static void AddBuiltInSprite(std::string path);
  // Adds (present) or hides a picture until the next process-state reset.
  static void OverrideSprite(std::string path, bool present);
};

// Makes the template's tree, named as the engine names a copy ("<root>(Clone)"), as the last
// child of parent (at the scene root when null), with the template's local placement. The
// components wake once the whole tree exists, in tree order. ArgumentException for a null
// template.
std::shared_ptr<SceneObject> Instantiate(const std::shared_ptr<const Template>& tpl, SceneObject* parent = nullptr);

// A required part of a tree: the object at path below root, or its component T.
// NullReferenceException naming both when it is missing.
SceneObject& RequireChild(SceneObject& root, std::string_view path);
template <typename T>
std::shared_ptr<T> RequireComponent(SceneObject& root, std::string_view path) {
  auto component = RequireChild(root, path).GetComponent<T>();
  if (!component)
    throw NullReferenceException("'" + root.Name() + "/" + std::string(path) + "' has no " +
                                 TypeShortName<T>() + ".");
  return component;
}

}  // namespace Platform::UI
