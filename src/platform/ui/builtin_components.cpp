// The layer's own components as templates name them, with the properties templates set.
#include "platform/ui/builtin_components.h"

#include "platform/base/text.h"
#include "platform/ui/animator.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/localize.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"

namespace Platform::UI::detail {
namespace {

using V = TemplateValue;

// Shared by the Text "alignment" property and the "childAlignment" of the layout groups, so all of
// them accept the same nine names. The vertical word comes first: "UpperLeft", not "LeftUpper".
TextAnchor Anchor(const V& v) {
  return v.AsEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
                               {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
                               {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                               {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
                               {"LowerRight", TextAnchor::LowerRight}});
}

// Reads four numbers and passes them on in the order written. The casts cut toward zero instead of
// rounding, so 1.9 becomes 1 and -1.9 becomes -1.
RectOffset Offset(const V& v) {
  auto f = v.AsFloats(4);
  return {static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]), static_cast<int>(f[3])};
}

// Adds its setters to the caller's map, which the caller then extends and registers. It is a
// template because the map is typed by the concrete component, and T is deduced from that map.
// Keys are assigned with [], so a later entry of the same name replaces the one set here.
template <typename T>
void GraphicProperties(std::map<std::string, std::function<void(T&, const V&)>>& p) {
  p["color"] = [](T& g, const V& v) { g.SetColor(v.AsColor()); };
  p["raycastTarget"] = [](T& g, const V& v) { g.SetRaycastTarget(v.AsBool()); };
}

// Works like GraphicProperties, for the controls: Button, Toggle, InputField and Dropdown.
template <typename T>
void SelectableProperties(std::map<std::string, std::function<void(T&, const V&)>>& p) {
  p["interactable"] = [](T& s, const V& v) { s.SetInteractable(v.AsBool()); };
  // Asks for the base type Graphic, so the reference can name an Image, a RawImage or a Text.
  p["targetGraphic"] = [](T& s, const V& v) { s.SetTargetGraphic(v.template AsComponent<Graphic>()); };
}

// Fills type.properties directly, because the two transforms are registered as hand-built Type
// values with their own add and get. The setters stored there take a plain Component&, so each one
// is wrapped in a cast back to T. That cast is unchecked: T must be the type that the same Type's
// add and get return.
template <typename T>
void PlacementProperties(ComponentTypes::Type& type) {
  // The stored setter owns f by move and keeps no reference to type or to anything local here, so
  // it can outlive this call. Only the helper itself captures type by reference, and it is used up
  // before the function returns.
  auto set = [&type](std::string key, std::function<void(T&, const V&)> f) {
    type.properties[std::move(key)] = [f = std::move(f)](Component& c, const V& v) { f(static_cast<T&>(c), v); };
  };
  set("localPosition", [](T& t, const V& v) { t.SetLocalPosition(v.AsVector3()); });
  set("localEulerAngles", [](T& t, const V& v) { t.SetLocalEulerAngles(v.AsVector3()); });
  set("localScale", [](T& t, const V& v) { t.SetLocalScale(v.AsVector3()); });
  // Decided at compile time, so the anchor setters are never instantiated for a plain Transform.
  // The "Transform" entry therefore has just the three local placement keys, while "RectTransform"
  // has those and five more.
  if constexpr (std::is_same_v<T, RectTransform>) {
    set("anchorMin", [](T& t, const V& v) { t.SetAnchorMin(v.AsVector2()); });
    set("anchorMax", [](T& t, const V& v) { t.SetAnchorMax(v.AsVector2()); });
    set("anchoredPosition", [](T& t, const V& v) { t.SetAnchoredPosition(v.AsVector2()); });
    set("sizeDelta", [](T& t, const V& v) { t.SetSizeDelta(v.AsVector2()); });
    set("pivot", [](T& t, const V& v) { t.SetPivot(v.AsVector2()); });
  }
}

// The part common to line and grid layouts. Spacing is left out on purpose: a line layout takes
// one float for it, a grid takes a Vector2.
template <typename T>
void LayoutProperties(std::map<std::string, std::function<void(T&, const V&)>>& p) {
  p["padding"] = [](T& l, const V& v) { l.SetPadding(Offset(v)); };
  p["childAlignment"] = [](T& l, const V& v) { l.SetChildAlignment(Anchor(v)); };
}

// Extends LayoutProperties for the vertical and horizontal groups, whose setters have the same
// names and value types.
template <typename T>
void LineLayoutProperties(std::map<std::string, std::function<void(T&, const V&)>>& p) {
  LayoutProperties(p);
  p["spacing"] = [](T& l, const V& v) { l.SetSpacing(v.AsFloat()); };
  p["childControlWidth"] = [](T& l, const V& v) { l.SetChildControlWidth(v.AsBool()); };
  p["childControlHeight"] = [](T& l, const V& v) { l.SetChildControlHeight(v.AsBool()); };
  p["reverseArrangement"] = [](T& l, const V& v) { l.SetReverseArrangement(v.AsBool()); };
}

// What declared calls may do to the layer's own components.
void RegisterBuiltInMethods() {
  // Each registration here works in two steps. The outer function converts the template value, and
  // the function it returns holds the converted result and applies it to a component. The returned
  // function must not capture v, since it may run after v is gone.
  ComponentTypes::RegisterMethod<Text>("Text", "SetText", [](const V& v) {
    return [text = v.Text()](Text& t) { t.SetText(text); };
  });
  // Goes through SetText, where the "text" property of the same component uses
  // SetTextWithoutNotify. A declared call is an action at run time; the property is initial state.
  ComponentTypes::RegisterMethod<InputField>("InputField", "SetText", [](const V& v) {
    return [text = v.Text()](InputField& f) { f.SetText(text); };
  });
  // Again the plain setter, in contrast to the "isOn" property, which uses SetIsOnWithoutNotify.
  ComponentTypes::RegisterMethod<Toggle>("Toggle", "SetIsOn", [](const V& v) {
    return [on = v.AsBool()](Toggle& t) { t.SetIsOn(on); };
  });
  ComponentTypes::RegisterMethod<Button>("Button", "SetInteractable", [](const V& v) {
    return [on = v.AsBool()](Button& b) { b.SetInteractable(on); };
  });
  // The argument is the sprite's name as text, handed to the same setter as the "sprite" property.
  ComponentTypes::RegisterMethod<Image>("Image", "SetSprite", [](const V& v) {
    return [sprite = v.Text()](Image& i) { i.SetSprite(sprite); };
  });
  ComponentTypes::RegisterMethod<CanvasGroup>("CanvasGroup", "SetAlpha", [](const V& v) {
    return [alpha = v.AsFloat()](CanvasGroup& g) { g.SetAlpha(alpha); };
  });
}

}  // namespace

// Fills the template registry: for each component name, the properties a template may set and, for
// some controls, the events it may attach calls to. Types with shared properties build a map p
// first, let a helper fill it, add their own keys and move it into Register; the others pass their
// list directly. The braces give each p its own scope, as its type differs per component. Copying
// is registered separately, so a new property here also needs a look at RegisterBuiltInCopies.
void RegisterBuiltInComponents() {
  {
    ComponentTypes::Type rect;
    // Adding goes through the RectTransformOf helper, while get below is a plain GetComponent
    // lookup.
    rect.add = [](SceneObject& o) -> std::shared_ptr<Component> { return RectTransformOf(o); };
    rect.get = [](SceneObject& o) -> std::shared_ptr<Component> { return o.GetComponent<RectTransform>(); };
    PlacementProperties<RectTransform>(rect);
    // The properties must be complete before this point, because the move hands the whole Type
    // over. The plain transform starts again from a fresh Type.
    ComponentTypes::Register("RectTransform", std::move(rect));
    ComponentTypes::Type plain;
    plain.add = [](SceneObject& o) -> std::shared_ptr<Component> { return TransformOf(o); };
    plain.get = [](SceneObject& o) -> std::shared_ptr<Component> { return o.GetComponent<Transform>(); };
    PlacementProperties<Transform>(plain);
    ComponentTypes::Register("Transform", std::move(plain));
  }

  ComponentTypes::Register<Canvas>("Canvas", {
      {"sortingOrder", [](Canvas& c, const V& v) { c.SetSortingOrder(v.AsInt()); }},
      {"overrideSorting", [](Canvas& c, const V& v) { c.SetOverrideSorting(v.AsBool()); }},
      {"renderMode", [](Canvas& c, const V& v) {
         // The strings are what templates contain, and the enumerators are what the code uses.
         // Renaming an enumerator leaves templates working as long as its string stays the same.
         c.SetRenderMode(v.AsEnum<Canvas::Mode>({{"ScreenSpaceOverlay", Canvas::Mode::ScreenSpaceOverlay},
                                                 {"ScreenSpaceCamera", Canvas::Mode::ScreenSpaceCamera},
                                                 {"WorldSpace", Canvas::Mode::WorldSpace}}));
       }},
      {"scaleFactor", [](Canvas& c, const V& v) { c.SetScaleFactor(v.AsFloat()); }},
  });
  // "scaleFactor" exists on Canvas too. The two do not clash, since each key belongs to the
  // component it is registered under.
  ComponentTypes::Register<CanvasScaler>("CanvasScaler", {
      {"uiScaleMode", [](CanvasScaler& s, const V& v) {
         using M = CanvasScaler::ScaleMode;
         s.SetUiScaleMode(v.AsEnum<M>({{"ConstantPixelSize", M::ConstantPixelSize},
                                       {"ScaleWithScreenSize", M::ScaleWithScreenSize},
                                       {"ConstantPhysicalSize", M::ConstantPhysicalSize}}));
       }},
      {"referenceResolution", [](CanvasScaler& s, const V& v) { s.SetReferenceResolution(v.AsVector2()); }},
      {"screenMatchMode", [](CanvasScaler& s, const V& v) {
         using M = CanvasScaler::ScreenMatchMode;
         // "MatchWidthOrHeight" here is a value of "screenMatchMode". The key "matchWidthOrHeight"
         // below, with a small m, is a separate float property.
         s.SetMatchMode(v.AsEnum<M>({{"MatchWidthOrHeight", M::MatchWidthOrHeight}, {"Expand", M::Expand}, {"Shrink", M::Shrink}}));
       }},
      {"matchWidthOrHeight", [](CanvasScaler& s, const V& v) { s.SetMatchWidthOrHeight(v.AsFloat()); }},
      {"scaleFactor", [](CanvasScaler& s, const V& v) { s.SetScaleFactor(v.AsFloat()); }},
  });
  // "interactable" here sets the group's own flag and is unrelated to the key of the same name
  // that SelectableProperties gives to single controls.
  ComponentTypes::Register<CanvasGroup>("CanvasGroup", {
      {"alpha", [](CanvasGroup& g, const V& v) { g.SetAlpha(v.AsFloat()); }},
      {"interactable", [](CanvasGroup& g, const V& v) { g.SetInteractable(v.AsBool()); }},
      {"blocksRaycasts", [](CanvasGroup& g, const V& v) { g.SetBlocksRaycasts(v.AsBool()); }},
      {"ignoreParentGroups", [](CanvasGroup& g, const V& v) { g.SetIgnoreParentGroups(v.AsBool()); }},
  });

  {
    std::map<std::string, std::function<void(Image&, const V&)>> p;
    // T is deduced as Image from the type of p, so the map must be declared with exactly the
    // setter signature the helper expects.
    GraphicProperties(p);
    p["sprite"] = [](Image& i, const V& v) { i.SetSprite(v.Text()); };
    p["type"] = [](Image& i, const V& v) {
      using T = Image::Type;
      i.SetImageType(v.AsEnum<T>({{"Simple", T::Simple}, {"Sliced", T::Sliced}, {"Tiled", T::Tiled}, {"Filled", T::Filled}}));
    };
    // The number is passed on as read; no range is applied at this level.
    p["fillAmount"] = [](Image& i, const V& v) { i.SetFillAmount(v.AsFloat()); };
    p["preserveAspect"] = [](Image& i, const V& v) { i.SetPreserveAspect(v.AsBool()); };
    ComponentTypes::Register<Image>("Image", std::move(p));
  }
  {
    // Templates can set only the shared graphic properties. The texture has no key and is given
    // through SetTexture in code.
    std::map<std::string, std::function<void(RawImage&, const V&)>> p;
    GraphicProperties(p);
    ComponentTypes::Register<RawImage>("RawImage", std::move(p));
  }
  ComponentTypes::Register<Mask>("Mask", {
      {"showMaskGraphic", [](Mask& m, const V& v) { m.SetShowMaskGraphic(v.AsBool()); }},
  });
  {
    std::map<std::string, std::function<void(Text&, const V&)>> p;
    GraphicProperties(p);
    p["text"] = [](Text& t, const V& v) { t.SetText(v.Text()); };
    p["supportRichText"] = [](Text& t, const V& v) { t.SetSupportRichText(v.AsBool()); };
    p["alignment"] = [](Text& t, const V& v) { t.SetAlignment(Anchor(v)); };
    // "Overflow" is a value of both overflow properties but belongs to two different enums, so
    // each needs its own table: "Wrap" is accepted only here, "Truncate" only for the vertical
    // one.
    p["horizontalOverflow"] = [](Text& t, const V& v) {
      t.SetHorizontalOverflow(v.AsEnum<HorizontalWrapMode>({{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}}));
    };
    p["verticalOverflow"] = [](Text& t, const V& v) {
      t.SetVerticalOverflow(v.AsEnum<VerticalWrapMode>({{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}}));
    };
    // Font size is read as a whole number, line spacing as a float.
    p["fontSize"] = [](Text& t, const V& v) { t.SetFontSize(v.AsInt()); };
    p["lineSpacing"] = [](Text& t, const V& v) { t.SetLineSpacing(v.AsFloat()); };
    p["fontStyle"] = [](Text& t, const V& v) {
      t.SetStyle(v.AsEnum<FontStyle>({{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold},
                                      {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic}}));
    };
    ComponentTypes::Register<Text>("Text", std::move(p));
  }

  {
    std::map<std::string, std::function<void(Button&, const V&)>> p;
    SelectableProperties(p);
    // The last argument maps event names to the list of calls declared on that event. The explicit
    // reference return type matters: with a deduced type the lambda would return a copy, and calls
    // added to it would not reach the button.
    ComponentTypes::Register<Button>("Button", std::move(p),
                                     {{"onClick", [](Button& b) -> DeclaredCalls& { return b.OnClick().Declared(); }}});
  }
  {
    std::map<std::string, std::function<void(Toggle&, const V&)>> p;
    SelectableProperties(p);
    // Setting the starting state goes through the variant without notification, so that building
    // an object from a template is not treated as a change by the user.
    p["isOn"] = [](Toggle& t, const V& v) { t.SetIsOnWithoutNotify(v.AsBool()); };
    p["group"] = [](Toggle& t, const V& v) { t.SetGroup(v.AsComponent<ToggleGroup>()); };
    // "graphic" is the check mark, apart from the "targetGraphic" that comes from
    // SelectableProperties. A toggle can name both.
    p["graphic"] = [](Toggle& t, const V& v) { t.SetCheckGraphic(v.AsComponent<Graphic>()); };
    ComponentTypes::Register<Toggle>("Toggle", std::move(p),
                                     {{"onValueChanged", [](Toggle& t) -> DeclaredCalls& { return t.OnValueChanged().Declared(); }}});
  }
  // The group has no list of members here. Membership is declared from the other side, by the
  // "group" property of each Toggle.
  ComponentTypes::Register<ToggleGroup>("ToggleGroup", {
      {"allowSwitchOff", [](ToggleGroup& g, const V& v) { g.SetAllowSwitchOff(v.AsBool()); }},
  });
  {
    using F = InputField;
    std::map<std::string, std::function<void(F&, const V&)>> p;
    SelectableProperties(p);
    // Initial text is set without notification, as with "isOn" above.
    p["text"] = [](F& f, const V& v) { f.SetTextWithoutNotify(v.Text()); };
    // Mind the spelling: the content type is "Autocorrected", while the input type below is
    // "AutoCorrect". "Standard" and "Password" occur in both tables but stand for values of
    // different enums.
    p["contentType"] = [](F& f, const V& v) {
      using C = F::ContentType;
      f.SetContentType(v.AsEnum<C>({{"Standard", C::Standard}, {"Autocorrected", C::Autocorrected},
                                    {"IntegerNumber", C::IntegerNumber}, {"DecimalNumber", C::DecimalNumber},
                                    {"Alphanumeric", C::Alphanumeric}, {"Name", C::Name},
                                    {"EmailAddress", C::EmailAddress}, {"Password", C::Password},
                                    {"Pin", C::Pin}, {"Custom", C::Custom}}));
    };
    p["inputType"] = [](F& f, const V& v) {
      using I = F::InputType;
      f.SetInputType(v.AsEnum<I>({{"Standard", I::Standard}, {"AutoCorrect", I::AutoCorrect}, {"Password", I::Password}}));
    };
    p["lineType"] = [](F& f, const V& v) {
      using L = F::LineType;
      f.SetLineType(v.AsEnum<L>({{"SingleLine", L::SingleLine}, {"MultiLineSubmit", L::MultiLineSubmit},
                                 {"MultiLineNewline", L::MultiLineNewline}}));
    };
    p["characterLimit"] = [](F& f, const V& v) { f.SetCharacterLimit(v.AsInt()); };
    p["readOnly"] = [](F& f, const V& v) { f.SetReadOnly(v.AsBool()); };
    // The whole text is passed on; this setter does not cut it down to one character.
    p["asteriskChar"] = [](F& f, const V& v) { f.SetAsteriskChar(v.Text()); };
    p["sensitive"] = [](F& f, const V& v) { f.SetSensitive(v.AsBool()); };
    // This reference must be a Text, whereas the placeholder below may be any Graphic, such as an
    // Image.
    p["textComponent"] = [](F& f, const V& v) { f.SetTextComponent(v.AsComponent<Text>()); };
    p["placeholder"] = [](F& f, const V& v) { f.SetPlaceholder(v.AsComponent<Graphic>()); };
    ComponentTypes::Register<F>("InputField", std::move(p),
                                {{"onValueChanged", [](F& f) -> DeclaredCalls& { return f.OnValueChanged().Declared(); }},
                                 {"onEndEdit", [](F& f) -> DeclaredCalls& { return f.OnEndEdit().Declared(); }}});
  }
  {
    std::map<std::string, std::function<void(Dropdown&, const V&)>> p;
    SelectableProperties(p);
    // One string holds all the labels: "Low|Mid|High" gives three options. A label therefore
    // cannot contain "|" itself. The labels go through AddOptions, whereas a copied dropdown
    // receives its list through SetOptions.
    p["options"] = [](Dropdown& d, const V& v) { d.AddOptions(Platform::Text::Split(v.Text(), "|")); };
    p["value"] = [](Dropdown& d, const V& v) { d.SetValueWithoutNotify(v.AsInt()); };
    p["captionText"] = [](Dropdown& d, const V& v) { d.SetCaptionText(v.AsComponent<Text>()); };
    p["captionImage"] = [](Dropdown& d, const V& v) { d.SetCaptionImage(v.AsComponent<Image>()); };
    // The key is "template", but the setter is SetListTemplate, which takes the RectTransform of
    // the list to show.
    p["template"] = [](Dropdown& d, const V& v) { d.SetListTemplate(v.AsComponent<RectTransform>()); };
    // Unlike the other three controls, Dropdown passes no event table, so this registration offers
    // no event for declared calls.
    ComponentTypes::Register<Dropdown>("Dropdown", std::move(p));
  }
  ComponentTypes::Register<ScrollRect>("ScrollRect", {
      {"horizontal", [](ScrollRect& s, const V& v) { s.SetHorizontal(v.AsBool()); }},
      {"vertical", [](ScrollRect& s, const V& v) { s.SetVertical(v.AsBool()); }},
      {"movementType", [](ScrollRect& s, const V& v) {
         using M = ScrollRect::MovementType;
         // The names belong to "movementType", while the setter is called SetMovement.
         s.SetMovement(v.AsEnum<M>({{"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}}));
       }},
      {"content", [](ScrollRect& s, const V& v) { s.SetContent(v.AsComponent<RectTransform>()); }},
      {"viewport", [](ScrollRect& s, const V& v) { s.SetViewport(v.AsComponent<RectTransform>()); }},
      {"inertia", [](ScrollRect& s, const V& v) { s.SetInertia(v.AsBool()); }},
      {"decelerationRate", [](ScrollRect& s, const V& v) { s.SetDecelerationRate(v.AsFloat()); }},
      {"elasticity", [](ScrollRect& s, const V& v) { s.SetElasticity(v.AsFloat()); }},
      {"scrollSensitivity", [](ScrollRect& s, const V& v) { s.SetScrollSensitivity(v.AsFloat()); }},
  });
  // "rowTemplate" names a scene object, not a component. AsObject yields a reference, so the list
  // receives the address of an existing object and never null from here.
  ComponentTypes::Register<RecyclingListView>("RecyclingListView", {
      {"poolSize", [](RecyclingListView& l, const V& v) { l.SetPoolSize(v.AsInt()); }},
      {"pageSize", [](RecyclingListView& l, const V& v) { l.SetPageSize(v.AsInt()); }},
      {"rowTemplate", [](RecyclingListView& l, const V& v) { l.SetRowTemplate(&v.AsObject()); }},
  });

  {
    std::map<std::string, std::function<void(VerticalLayoutGroup&, const V&)>> p;
    LineLayoutProperties(p);
    ComponentTypes::Register<VerticalLayoutGroup>("VerticalLayoutGroup", std::move(p));
  }
  {
    // The same helper as for the vertical group, but a map of its own, since the setters are typed
    // by the concrete class.
    std::map<std::string, std::function<void(HorizontalLayoutGroup&, const V&)>> p;
    LineLayoutProperties(p);
    ComponentTypes::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", std::move(p));
  }
  {
    using G = GridLayoutGroup;
    std::map<std::string, std::function<void(G&, const V&)>> p;
    // Uses the smaller helper, not LineLayoutProperties, because the grid shares only padding and
    // alignment with the line layouts.
    LayoutProperties(p);
    p["cellSize"] = [](G& g, const V& v) { g.SetCellSize(v.AsVector2()); };
    // Two numbers, one per axis, where the line layouts read a single float under the same key.
    p["spacing"] = [](G& g, const V& v) { g.SetSpacing(v.AsVector2()); };
    // Only the four corners are accepted, so names such as "MiddleLeft" that Anchor knows are not
    // in this table.
    p["startCorner"] = [](G& g, const V& v) {
      g.SetStartCorner(v.AsEnum<G::Corner>({{"UpperLeft", G::Corner::UpperLeft}, {"UpperRight", G::Corner::UpperRight},
                                            {"LowerLeft", G::Corner::LowerLeft}, {"LowerRight", G::Corner::LowerRight}}));
    };
    p["startAxis"] = [](G& g, const V& v) {
      g.SetStartAxis(v.AsEnum<G::Axis>({{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}}));
    };
    // The choice of constraint and its number are separate keys: three fixed columns are written
    // as "FixedColumnCount" here and 3 in "constraintCount".
    p["constraint"] = [](G& g, const V& v) {
      g.SetConstraint(v.AsEnum<G::Constraint>({{"Flexible", G::Constraint::Flexible},
                                               {"FixedColumnCount", G::Constraint::FixedColumnCount},
                                               {"FixedRowCount", G::Constraint::FixedRowCount}}));
    };
    p["constraintCount"] = [](G& g, const V& v) { g.SetConstraintCount(v.AsInt()); };
    ComponentTypes::Register<G>("GridLayoutGroup", std::move(p));
  }

  {
    using F = ContentSizeFitter;
    // One name table for both axes. The setters below capture it by copy because they stay in the
    // registry after this block ends; a reference would dangle.
    auto mode = [](const V& v) {
      return v.AsEnum<F::FitMode>({{"Unconstrained", F::FitMode::Unconstrained}, {"MinSize", F::FitMode::MinSize},
                                   {"PreferredSize", F::FitMode::PreferredSize}});
    };
    ComponentTypes::Register<F>("ContentSizeFitter", {
        {"horizontalFit", [mode](F& f, const V& v) { f.SetHorizontalFit(mode(v)); }},
        {"verticalFit", [mode](F& f, const V& v) { f.SetVerticalFit(mode(v)); }},
    });
  }
  // Only the term can be set from a template. The fallback text is not a property, though copying
  // carries it over.
  ComponentTypes::Register<Localize>("Localize", {
      {"term", [](Localize& l, const V& v) { l.SetTerm(v.Text()); }},
  });

  ComponentTypes::Register<Animator>("Animator", {
      // "Blend:int,Open:trigger"
      {"parameters", [](Animator& a, const V& v) {
         using P = Animator::ParameterType;
         // For "Blend:int,Open:trigger" the first split gives two entries, and the second turns
         // "Blend:int" into "Blend" and "int", which declares Blend as an Int parameter.
         // Parameters are declared as the loop goes, so those before a faulty entry have already
         // been declared when Fail is called.
         for (const auto& entry : Platform::Text::Split(v.Text(), ",")) {
           auto parts = Platform::Text::Split(entry, ":");
           // Must come before parts[1] is read. "Open" alone gives one part and "a:b:c" gives
           // three, and neither is a pair.
           if (parts.size() != 2) v.Fail("lists name:type pairs");
           // Type names are compared exactly, so "Int" is not taken for "int" and ends in the last
           // branch.
           if (parts[1] == "int") a.DeclareParameter(parts[0], P::Int);
           else if (parts[1] == "float") a.DeclareParameter(parts[0], P::Float);
           else if (parts[1] == "bool") a.DeclareParameter(parts[0], P::Bool);
           else if (parts[1] == "trigger") a.DeclareParameter(parts[0], P::Trigger);
           else v.Fail("has an unknown parameter type");
         }
       }},
      {"states", [](Animator& a, const V& v) {
         // Declares the states in the order listed. The key "state", one letter shorter, instead
         // plays the single state it names.
         for (const auto& state : Platform::Text::Split(v.Text(), ",")) a.DeclareState(state);
       }},
      {"state", [](Animator& a, const V& v) { a.Play(v.Text()); }},
      {"speed", [](Animator& a, const V& v) { a.SetSpeed(v.AsFloat()); }},
  });
  // Placed after the registration of all six types that have methods: Text, InputField, Toggle,
  // Button, Image and CanvasGroup. A method for a new type goes into that function, not here.
  RegisterBuiltInMethods();

  // The target texture and the painter have no keys, as they are objects and functions that code
  // supplies. "fieldOfView" is in degrees and counts only while "orthographic" is false;
  // "orthographicSize" is half the visible height and counts only while it is true.
  ComponentTypes::Register<Camera>("Camera", {
      {"orthographic", [](Camera& c, const V& v) { c.SetOrthographic(v.AsBool()); }},
      {"orthographicSize", [](Camera& c, const V& v) { c.SetOrthographicSize(v.AsFloat()); }},
      {"fieldOfView", [](Camera& c, const V& v) { c.SetFieldOfView(v.AsFloat()); }},
      {"depth", [](Camera& c, const V& v) { c.SetDepth(v.AsFloat()); }},
      {"backgroundColor", [](Camera& c, const V& v) { c.SetBackgroundColor(v.AsColor()); }},
  });
}

}  // namespace Platform::UI::detail
