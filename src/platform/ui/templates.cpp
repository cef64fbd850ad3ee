#include "platform/ui/templates.h"

#include <algorithm>
#include <charconv>
#include <mutex>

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
  std::map<std::string, ComponentTypes::Type, std::less<>> types;
  bool built_ins = false;
  std::map<std::string, std::string, std::less<>> built_in_texts;
  std::map<std::string, std::optional<std::string>, std::less<>> overrides;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> parsed;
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
  r.parsed.clear();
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
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
      auto [end, ec] = std::from_chars(t.data() + 1 + i, t.data() + 3 + i, c[i / 2], 16);
      if (ec != std::errc() || end != t.data() + 3 + i) Fail("is no colour (#RRGGBB or #RRGGBBAA)");
    }
    return Color::FromColor32({c[0], c[1], c[2], c[3]});
  }
  auto v = AsFloats(4);
  return {v[0], v[1], v[2], v[3]};
}

SceneObject& TemplateValue::AsObject() const {
  if (!reference_) Fail("is no reference (@path)");
  return *reference_;
}

// ---- ComponentTypes ----

void ComponentTypes::Add(std::string name, Type type) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.types[std::move(name)] = std::move(type);
}

const ComponentTypes::Type* ComponentTypes::Find(std::string_view name) {
  auto& r = Get();
  bool load = false;
  {
    std::lock_guard lock(r.mu);
    load = !r.built_ins;
    r.built_ins = true;
  }
  if (load) detail::RegisterBuiltInComponents();
  std::lock_guard lock(r.mu);
  auto it = r.types.find(name);
  return it == r.types.end() ? nullptr : &it->second;
}

// ---- Resources ----

std::shared_ptr<const Template> Template::Part(std::string_view path) const {
  const TemplateNode* node = &root_;
  for (const auto& name : Platform::Text::Split(path, "/")) {
    auto child = std::find_if(node->children.begin(), node->children.end(),
                              [&](const TemplateNode& c) { return c.name == name; });
    if (child == node->children.end()) return nullptr;
    node = &*child;
  }
  return std::make_shared<Template>(path_ + "#" + std::string(path), *node);
}

std::shared_ptr<const Template> Resources::Load(std::string_view path) {
  (void)registered;
  auto& r = Get();
  std::string text;
  {
    std::lock_guard lock(r.mu);
    if (auto it = r.parsed.find(path); it != r.parsed.end()) return it->second;
    if (auto it = r.overrides.find(path); it != r.overrides.end()) {
      if (!it->second) return nullptr;
      text = *it->second;
    } else if (auto built = r.built_in_texts.find(path); built != r.built_in_texts.end()) {
      text = built->second;
    } else {
      return nullptr;
    }
  }
  auto parsed = Template::Parse(std::string(path), text);
  std::lock_guard lock(r.mu);
  r.parsed[std::string(path)] = parsed;
  return parsed;
}

void Resources::AddBuiltIn(std::string path, std::string text) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.parsed.erase(path);
  r.built_in_texts[std::move(path)] = std::move(text);
}

void Resources::Override(std::string path, std::optional<std::string> text) {
  auto& r = Get();
  std::lock_guard lock(r.mu);
  r.parsed.erase(path);
  r.overrides[std::move(path)] = std::move(text);
}

// ---- Instantiate ----

namespace {

struct Deferred {
  const TemplateProperty* property;
  const ComponentTypes::Setter* setter;
  std::shared_ptr<Component> component;
  SceneObject* node;
};

// Makes the node's object with its placement and components (references deferred), then its
// children.
// The root is handed out as soon as it exists, so a failure further down can remove it.
void Build(const Template& tpl, const TemplateNode& spec, std::string name, SceneObject* parent,
           std::shared_ptr<SceneObject>* root, std::vector<Deferred>& deferred) {
  auto object = SceneObject::Create(std::move(name), parent);
  if (root) *root = object;
  // Nothing wakes until the whole tree and its references are in place.
  if (root || !spec.active) object->SetActive(false);
  if (!spec.tag.empty()) object->SetTag(spec.tag);
  if (spec.plain_transform) object->AddComponent<Transform>();
  else object->AddComponent<RectTransform>();
  for (const auto& component_spec : spec.components) {
    const ComponentTypes::Type* type = ComponentTypes::Find(component_spec.type);
    if (!type) throw FormatException("Template '" + tpl.Path() + "': unknown component '" + component_spec.type + "'");
    auto component = type->add(*object);
    for (const auto& property : component_spec.properties) {
      const auto& setter = type->properties.at(property.key);
      if (!property.quoted && !property.value.empty() && property.value[0] == '@') {
        deferred.push_back({&property, &setter, component, object.get()});
        continue;
      }
      setter(*component, TemplateValue(tpl, property, nullptr));
    }
  }
  for (const auto& child : spec.children) Build(tpl, child, child.name, object.get(), nullptr, deferred);
}

}  // namespace

std::shared_ptr<SceneObject> Instantiate(const std::shared_ptr<const Template>& tpl, SceneObject* parent) {
  if (!tpl) throw ArgumentException("The Object you want to instantiate is null.", "original");
  const TemplateNode& spec = tpl->Root();
  std::vector<Deferred> deferred;
  std::shared_ptr<SceneObject> root;
  try {
    Build(*tpl, spec, spec.name + "(Clone)", parent, &root, deferred);
    for (const auto& d : deferred) {
      std::string_view path = std::string_view(d.property->value).substr(1);
      SceneObject* base = d.node;
      if (!path.empty() && path[0] == '/') {
        base = root.get();
        path.remove_prefix(1);
      }
      SceneObject* target = base->Find(path);
      if (!target) TemplateValue(*tpl, *d.property, nullptr).Fail("names no object of the template");
      (*d.setter)(*d.component, TemplateValue(*tpl, *d.property, target));
    }
  } catch (...) {
    if (root) Engine::DestroyImmediate(root.get());
    throw;
  }
  if (spec.active) root->SetActive(true);
  return root;
}

SceneObject& RequireChild(SceneObject& root, std::string_view path) {
  SceneObject* child = root.Find(path);
  if (!child) throw NullReferenceException("'" + root.Name() + "' has no child '" + std::string(path) + "'.");
  return *child;
}

}  // namespace Platform::UI
