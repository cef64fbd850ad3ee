/*
 * Turns templates into scene objects and holds the registry of component types, template texts and
 * sprites behind them. Resources::Load parses a text when first asked and caches the tree.
 * Instantiate builds the objects under an inactive root, sets plain values on the way, and
 * resolves references and declared calls once every object exists; then it activates the root.
 * TemplateValue converts the property texts, and its errors name the template and line. The
 * registry's mutex is not recursive, so it is released before parsing or registering, which use
 * the registry again.
 */
#include "platform/ui/templates.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <set>

#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/json/number_text.h"
#include "platform/ui/builtin_components.h"
#include "platform/ui/transform.h"

namespace Platform::UI {
namespace {

struct Registry {
  std::mutex mu;
  // Map entries stay in place when others are added, so the pointers Find returns hold after the
  // lock is released.
  std::map<std::string, ComponentTypes::Type, std::less<>> types;
  // Set by the first Find, which then registers the built-in types.
  bool built_ins = false;
  std::map<std::string, std::string, std::less<>> built_in_texts;
  std::map<std::string, std::optional<std::string>, std::less<>> overrides;
  // Trees by path; a new text for a path must erase its entry here.
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> parsed;
  std::set<std::string, std::less<>> sprites;
  // Decides before sprites either way: true adds a path, false hides one.
  std::map<std::string, bool, std::less<>> sprite_overrides;
};

Registry& Get() {
  static Registry registry;
  return registry;
}

// Templates of the build and component types stay (code declares them, once per process);
// the overrides tests set go.
const bool registered = ProcessState::Register("ui.templates", [] {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.overrides.clear();
  // A cached tree may come from an override, so all of them go and are parsed again on demand.
  r.parsed.clear();
  r.sprite_overrides.clear();
}, ProcessState::kPlatform);

}  // namespace

// ---- TemplateValue ----

void TemplateValue::Fail(std::string_view why) const {
  throw FormatException("Template '" + template_.Path() + "', line " + std::to_string(property_.line) + ": " +
                        property_.key + "=" + property_.value + " " + std::string(why));
}

std::vector<float> TemplateValue::AsFloats(size_t count) const {
  std::vector<float> out;
  for (const auto& part : Platform::Text::Split(Text(), ",")) {
    std::string_view t = Platform::Text::Trim(part);
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole part must be one number: "200, 100" gives 200 and 100 after trimming, while "10px"
    // and the gap in "1,,2" fail.
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) Fail("is not a list of numbers");
    out.push_back(v);
  }
  if (out.size() != count) Fail("needs " + std::to_string(count) + " numbers");
  return out;
}

float TemplateValue::AsFloat() const { return AsFloats(1)[0]; }

int TemplateValue::AsInt() const {
  auto v = Json::ParseInteger<int>(Text());
  if (!v) Fail("is not a whole number");
  return *v;
}

bool TemplateValue::AsBool() const {
  // Exactly these two spellings; "True" or "1" fails.
  if (Text() == "true") return true;
  if (Text() == "false") return false;
  Fail("is not true or false");
}

Vector2 TemplateValue::AsVector2() const {
  auto v = AsFloats(2);
  return {v[0], v[1]};
}

Vector3 TemplateValue::AsVector3() const {
  auto v = AsFloats(3);
  return {v[0], v[1], v[2]};
}

Color TemplateValue::AsColor() const {
  const std::string& t = Text();
  if (!t.empty() && t[0] == '#') {
    if (t.size() != 7 && t.size() != 9) Fail("is no colour (#RRGGBB or #RRGGBBAA)");
    // Alpha starts opaque and stays so for the six-digit form.
    uint8_t c[4] = {0, 0, 0, 255};
    // i counts digits after the '#', two for each channel. "#FF8000" gives 255, 128, 0 for i = 0,
    // 2, 4 and leaves alpha at 255.
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
      auto [end, ec] = std::from_chars(t.data() + 1 + i, t.data() + 3 + i, c[i / 2], 16);
      // from_chars stops quietly at the first character that is no hex digit, so "1G" would pass
      // as 1 without the check of end.
      if (ec != std::errc() || end != t.data() + 3 + i) Fail("is no colour (#RRGGBB or #RRGGBBAA)");
    }
    return Color::FromColor32({c[0], c[1], c[2], c[3]});
  }
  // Without a '#' the value is four numbers, alpha included; three are refused.
  auto v = AsFloats(4);
  return {v[0], v[1], v[2], v[3]};
}

SceneObject& TemplateValue::AsObject() const {
  // Set just for a bare "@path" value that was resolved; plain or quoted text has none.
  if (!reference_) Fail("is no reference (@path)");
  return *reference_;
}

// ---- ComponentTypes ----

void ComponentTypes::Add(std::string name, Type type) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  // Replaces an earlier type of that name whole, including methods added to it by AddMethod.
  r.types[std::move(name)] = std::move(type);
}

const ComponentTypes::Type* ComponentTypes::Find(std::string_view name) {
  auto& r = Get();
  bool load = false;
  {
    std::lock_guard lock(r.mu);
    // The flag is raised before the registration runs, so a Find made during it does not start it
    // again.
    load = !r.built_ins;
    r.built_ins = true;
  }
  // Called without the lock, since Add takes it.
  if (load) detail::RegisterBuiltInComponents();
  std::lock_guard lock(r.mu);
  auto it = r.types.find(name);
  return it == r.types.end() ? nullptr : &it->second;
}

// ---- Resources ----

std::shared_ptr<const Template> Resources::Load(std::string_view path) {
  (void)registered;
  auto& r = Get();
  // Copied under the lock and parsed after its release: Parse calls ComponentTypes::Find, which
  // locks the same mutex.
  std::string text;
  {
    std::lock_guard lock(r.mu);
    if (auto it = r.parsed.find(path); it != r.parsed.end()) return it->second;
    if (auto it = r.overrides.find(path); it != r.overrides.end()) {
      // A hiding override ends the search here, so the build's text is not used.
      if (!it->second) return nullptr;
      text = *it->second;
    } else if (auto built = r.built_in_texts.find(path); built != r.built_in_texts.end()) {
      text = built->second;
    } else {
      return nullptr;
    }
  }
  // A text that fails to parse throws from here and is not cached, so the next Load tries again.
  auto parsed = Template::Parse(std::string(path), text);
  std::lock_guard lock(r.mu);
  r.parsed[std::string(path)] = parsed;
  return parsed;
}

void Resources::AddBuiltIn(std::string path, std::string text) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  // The next Load must parse the new text; trees already handed out are shared and stay as they
  // were.
  r.parsed.erase(path);
  r.built_in_texts[std::move(path)] = std::move(text);
}

void Resources::Override(std::string path, std::optional<std::string> text) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  // Must come before the next line, which moves path away.
  r.parsed.erase(path);
  r.overrides[std::move(path)] = std::move(text);
}

bool Resources::HasSprite(std::string_view path) {
  (void)registered;
  auto& r = Get();
  std::lock_guard lock(r.mu);
  if (auto it = r.sprite_overrides.find(path); it != r.sprite_overrides.end()) return it->second;
  return r.sprites.count(path) > 0;
}

void Resources::AddBuiltInSprite(std::string path) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.sprites.insert(std::move(path));
}

void Resources::OverrideSprite(std::string path, bool present) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.sprite_overrides[std::move(path)] = present;
}

// ---- Instantiate ----

namespace {

// Bounds the nesting of includes: a chain of 16 is accepted, one more is refused.
constexpr int kMaxIncludeDepth = 16;

// A property that needs other objects of the tree, put off until all exist. Either setter or
// listeners is set, not both. The raw pointers reach into templates and registered types, which
// must outlive Resolve.
struct Deferred {
  const Template* tpl;
  const TemplateProperty* property;
  const ComponentTypes::Setter* setter;     // a reference property, or
  const ComponentTypes::Listeners* listeners;  // a list of calls
  std::shared_ptr<Component> component;
  SceneObject* node;
  SceneObject* scope;  // what "@/" names
};

// Serves one Instantiate: Build makes the objects and collects what is deferred, then Resolve
// works through it once.
struct Builder {
  std::vector<Deferred> deferred;
  std::vector<std::string> includes;  // the chain being built, for cycles

  void Components(const Template& tpl, const TemplateNode& spec, SceneObject& object, SceneObject* scope, bool merge) {
    for (const auto& component_spec : spec.components) {
      const ComponentTypes::Type* type = ComponentTypes::Find(component_spec.type);
      if (!type) throw FormatException("Template '" + tpl.Path() + "': unknown component '" + component_spec.type + "'");
      // With merge, a component the included template already put on the object is changed instead
      // of added again. If the include has an Image and the including line says Image(color=...),
      // the object keeps one Image with the new colour.
      std::shared_ptr<Component> component = merge && type->get ? type->get(object) : nullptr;
      if (!component) component = type->add(object);
      for (const auto& property : component_spec.properties) {
        // Calls name objects, so they are deferred whether quoted or not.
        if (auto l = type->listeners.find(property.key); l != type->listeners.end()) {
          deferred.push_back({&tpl, &property, nullptr, &l->second, component, &object, scope});
          continue;
        }
        // Parse accepted the key as a listener or a property, and it is no listener, so at() finds
        // it.
        const auto& setter = type->properties.at(property.key);
        if (!property.quoted && !property.value.empty() && property.value[0] == '@') {
          deferred.push_back({&tpl, &property, &setter, nullptr, component, &object, scope});
          continue;
        }
        // Plain values are set at once in the order written, and so before any reference.
        setter(*component, TemplateValue(tpl, property, nullptr));
      }
    }
  }

  // Makes the node's object with its placement and components (references deferred), then its
  // children. The root is handed out as soon as it exists, so a failure further down can
  // remove it.
  void Build(const Template& tpl, const TemplateNode& spec, std::string name, SceneObject* parent, SceneObject* scope,
             std::shared_ptr<SceneObject>* root) {
    auto object = SceneObject::Create(std::move(name), parent);
    if (root) *root = object;
    // The top node is its own scope, and an included template takes its including object as scope.
    // So "@/" inside an include starts at that object, not at the root of the whole tree.
    if (!scope) scope = object.get();
    const TemplateNode* included = nullptr;
    std::shared_ptr<const Template> included_tpl;
    if (!spec.include.empty()) {
      included_tpl = Resources::Load(spec.include);
      if (!included_tpl)
        throw FormatException("Template '" + tpl.Path() + "', line " + std::to_string(spec.line) + ": includes '" +
                              spec.include + "', which is no template");
      // includes holds the chain in progress, not all that were used, so two siblings may include
      // the same template. The template being instantiated is not in the chain itself: a child
      // that includes its own template is caught one level further down.
      if (std::find(includes.begin(), includes.end(), spec.include) != includes.end() ||
          includes.size() >= kMaxIncludeDepth)
        throw FormatException("Template '" + tpl.Path() + "', line " + std::to_string(spec.line) + ": includes '" +
                              spec.include + "' within itself");
      included = &included_tpl->Root();
    }
    // An active= on the including node wins; without one the included root decides.
    const bool active = included && !spec.active_given ? included->active : spec.active;
    // Nothing wakes until the whole tree and its references are in place.
    if (root || !active) object->SetActive(false);
    // The root starts inactive in any case, so its wanted state is kept for Instantiate.
    if (root) root_active = active;
    const std::string& tag = spec.tag.empty() && included ? included->tag : spec.tag;
    if (!tag.empty()) object->SetTag(tag);
    // Either side can ask for a plain Transform; otherwise the object gets a RectTransform. It
    // goes on before the listed components and the children.
    const bool plain = spec.plain_transform || (included && included->plain_transform);
    if (plain) object->AddComponent<Transform>();
    else object->AddComponent<RectTransform>();
    // The included part comes first, so the including node's own properties override its plain
    // values and its children follow the included ones.
    if (included) {
      includes.push_back(spec.include);
      Components(*included_tpl, *included, *object, object.get(), false);
      for (const auto& child : included->children) Build(*included_tpl, child, child.name, object.get(), object.get(), nullptr);
      includes.pop_back();
      kept.push_back(included_tpl);
    }
    Components(tpl, spec, *object, scope, included != nullptr);
    for (const auto& child : spec.children) Build(tpl, child, child.name, object.get(), scope, nullptr);
  }

  void Resolve() {
    // Runs after the whole build, so a reference may name an object written further down.
    for (const auto& d : deferred) {
      if (d.listeners) {
        auto calls = TemplateValue(*d.tpl, *d.property, d.node, d.scope).AsCalls();
        auto& list = (*d.listeners)(*d.component);
        for (const auto& call : calls.Calls()) list.Add(call);
        continue;
      }
      // "@Viewport/Content" is looked up from the node that carries the property;
      // "@/Viewport/Content" from its scope.
      std::string_view path = std::string_view(d.property->value).substr(1);
      SceneObject* base = d.node;
      if (!path.empty() && path[0] == '/') {
        base = d.scope;
        path.remove_prefix(1);
      }
      SceneObject* target = base->Find(path);
      if (!target) TemplateValue(*d.tpl, *d.property, nullptr).Fail("names no object of the template");
      (*d.setter)(*d.component, TemplateValue(*d.tpl, *d.property, target));
    }
  }

  bool root_active = true;
  // Included templates stay loaded while their properties are still to be resolved.
  std::vector<std::shared_ptr<const Template>> kept;
};

// Methods of every object that declared calls may name.
std::function<void(SceneObject&)> ObjectMethod(const TemplateValue& argument, std::string_view method) {
  if (method == "SetActive") {
    // Read while binding, so a bad argument fails at instantiation and not when the event is
    // raised.
    bool active = argument.AsBool();
    return [active](SceneObject& o) { o.SetActive(active); };
  }
  if (method == "Destroy") {
    if (!argument.Text().empty()) argument.Fail("takes no argument");
    return [](SceneObject& o) { Engine::Destroy(&o); };
  }
  // An empty function tells AsCalls to look for a component method instead.
  return nullptr;
}

}  // namespace

DeclaredCalls TemplateValue::AsCalls() const {
  DeclaredCalls out;
  if (!node_ || !root_) Fail("is a list of calls, which needs the template's tree");
  for (const auto& raw : Platform::Text::Split(Text(), ";")) {
    std::string_view call = Platform::Text::Trim(raw);
    // Allows a ';' after the last call.
    if (call.empty()) continue;
    size_t colon = call.find(':');
    // Searched for after the colon, so brackets in the path do no harm. A ';' cannot appear in an
    // argument, as the text was split there first.
    size_t open = call.find('(', colon == std::string_view::npos ? 0 : colon);
    if (call[0] != '@' || colon == std::string_view::npos || open == std::string_view::npos || call.back() != ')')
      Fail("is no list of calls \"@path:Method(argument)\"");
    // For "@Box:SetActive(true)" the colon is at 4, the bracket at 14 and the size 20: path is the
    // 3 characters from 1, "Box"; method the 9 from 5, "SetActive"; the argument the 4 from 15,
    // "true".
    std::string_view path = call.substr(1, colon - 1);
    std::string method(call.substr(colon + 1, open - colon - 1));
    // Wrapped as a property with the original line, so that errors in the argument still point
    // there.
    TemplateProperty argument{method, std::string(Platform::Text::Trim(call.substr(open + 1, call.size() - open - 2))),
                              false, property_.line};
    TemplateValue value(template_, argument, nullptr);
    SceneObject* base = node_;
    if (!path.empty() && path[0] == '/') {
      base = root_;
      path.remove_prefix(1);
    }
    SceneObject* target = base->Find(path);
    if (!target) Fail("calls '" + std::string(path) + "', which is no object of the template");
    // Holds the target weakly, so a declared call does not keep it alive.
    DeclaredCalls::Call made{target->weak_from_this(), method + "(" + argument.value + ")", nullptr};
    if (auto object_call = ObjectMethod(value, method)) {
      made.run = std::move(object_call);
    } else {
      size_t dot = method.find('.');
      const ComponentTypes::Type* type = dot == std::string::npos ? nullptr : ComponentTypes::Find(method.substr(0, dot));
      // Without a type this is an empty iterator; the test below checks type first and so does not
      // compare it.
      auto bound = type ? type->methods.find(method.substr(dot + 1)) : decltype(type->methods)::const_iterator();
      if (!type || !type->get || bound == type->methods.end()) Fail("calls the unknown method " + method);
      // A missing component is reported now. The call looks it up again each time it runs, because
      // it may have been removed since.
      if (!type->get(*target)) Fail("calls " + method + " on '" + target->Name() + "', which has no such component");
      made.run = [get = type->get, run = bound->second(value)](SceneObject& o) {
        if (auto component = get(o)) run(*component);
      };
    }
    out.Add(std::move(made));
  }
  return out;
}

void ComponentTypes::AddMethod(std::string_view type, std::string method, Method bind) {
  Find(type);  // the built-ins first, so registering on one of them sticks
  auto& r = Get();
  std::lock_guard lock(r.mu);
  auto it = r.types.find(type);
  if (it == r.types.end()) throw ArgumentException("No component type '" + std::string(type) + "' is registered.", "type");
  // A method of the same name is replaced; the type must already be registered.
  it->second.methods[std::move(method)] = std::move(bind);
}

// Returns a complete tree or throws with nothing left behind.
std::shared_ptr<SceneObject> Instantiate(const std::shared_ptr<const Template>& tpl, SceneObject* parent) {
  if (!tpl) throw ArgumentException("The Object you want to instantiate is null.", "original");
  const TemplateNode& spec = tpl->Root();
  Builder builder;
  std::shared_ptr<SceneObject> root;
  try {
    builder.Build(*tpl, spec, spec.name + "(Clone)", parent, nullptr, &root);
    builder.Resolve();
  } catch (...) {
    // Build hands out the root before doing anything that needs it, so a failure in a child or in
    // Resolve can remove the half-built tree.
    if (root) Engine::DestroyImmediate(root.get());
    throw;
  }
  // Done last, so components wake with their references set. A root declared active=false stays
  // inactive.
  if (builder.root_active) root->SetActive(true);
  return root;
}

SceneObject& RequireChild(SceneObject& root, std::string_view path) {
  SceneObject* child = root.Find(path);
  // Names both the root and the path, which a plain null from Find would not.
  if (!child) throw NullReferenceException("'" + root.Name() + "' has no child '" + std::string(path) + "'.");
  return *child;
}

}  // namespace Platform::UI
