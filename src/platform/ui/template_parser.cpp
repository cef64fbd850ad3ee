// The template text format (see templates.h): lines of nodes, indentation for nesting.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/ui/templates.h"

namespace Platform::UI {
namespace {

// Reads one line from left to right into a node; pos_ is its only changing state and it does not
// go back. It refers to the caller's path and text without copying them, so both must outlive it.
class LineParser {
 public:
  LineParser(const std::string& path, int line, std::string_view text) : path_(path), line_(line), text_(text) {}

  [[noreturn]] void Fail(std::string_view why) const {
    throw FormatException("Template '" + path_ + "', line " + std::to_string(line_) + ": " + std::string(why));
  }

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }

  TemplateNode Node() {
    TemplateNode node;
    node.line = line_;
    // A bare name ends at a blank, '(' or '='; a name that contains one of these must be quoted.
    node.name = Peek() == '"' ? Quoted() : Bare("( =)");
    if (node.name.empty()) Fail("a node needs a name");
    while (!AtEnd()) {
      std::string word = Bare("( =)");
      // Blanks were skipped by AtEnd, so an empty word means the text stands at '(' or '='. That
      // makes "Image (color=...)" an error: the bracket must touch the component's name.
      if (word.empty()) Fail("unexpected '" + std::string(1, Peek()) + "'");
      // An '=' directly after the word makes it an attribute of the object; otherwise the word is
      // a component type.
      if (Peek() == '=') {
        ++pos_;
        bool quoted = Peek() == '"';
        std::string value = quoted ? Quoted() : Bare(" ");
        if (word == "active") {
          if (value != "true" && value != "false") Fail("active is true or false");
          node.active = value == "true";
          // Recorded apart from the value so that an including node that says nothing about active
          // can take the included root's setting.
          node.active_given = true;
        } else if (word == "tag") {
          node.tag = value;
        } else if (word == "include") {
          if (value.empty()) Fail("include names a template");
          node.include = value;
        } else {
          Fail("unknown object attribute '" + word + "'");
        }
        continue;
      }
      TemplateComponent component{word, {}, line_};
      if (Peek() == '(') {
        ++pos_;
        while (true) {
          SkipBlanks();
          if (pos_ >= text_.size()) Fail("missing ')' after the properties of " + word);
          if (Peek() == ')') {
            ++pos_;
            break;
          }
          TemplateProperty property;
          property.line = line_;
          property.key = Bare("=) ");
          if (property.key.empty() || Peek() != '=') Fail("a property is key=value");
          ++pos_;
          // Kept because a bare value starting with '@' is a reference, while the same text in
          // quotes stays text.
          property.quoted = Peek() == '"';
          // A bare value ends at a blank or ')', so sizeDelta=200,100 needs no quotes but "200,
          // 100" does.
          property.value = property.quoted ? Quoted() : Bare(" )");
          component.properties.push_back(std::move(property));
        }
      }
      if (word == "Transform") node.plain_transform = true;
      node.components.push_back(std::move(component));
    }
    return node;
  }

 private:
  // Past the end this gives '\0', which matches none of the characters it is compared with, so
  // callers need no bounds check.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  // A tab ends the run too, whatever the stops. The result may be empty, which callers check where
  // it matters.
  std::string Bare(std::string_view stops) {
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '\t' && stops.find(text_[pos_]) == std::string_view::npos) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }
  std::string Quoted() {
    ++pos_;  // the opening quote
    std::string out;
    // Quoted text cannot run over a line end, since the parser sees a single line; a line break is
    // written as \n.
    while (true) {
      if (pos_ >= text_.size()) Fail("unterminated text");
      char c = text_[pos_++];
      if (c == '"') return out;
      if (c == '\\') {
        if (pos_ >= text_.size()) Fail("unterminated text");
        char e = text_[pos_++];
        if (e == 'n') out.push_back('\n');
        else if (e == '"' || e == '\\') out.push_back(e);
        else Fail("unknown escape '\\" + std::string(1, e) + "'");
        continue;
      }
      out.push_back(c);
    }
  }

  const std::string& path_;
  int line_;
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::shared_ptr<const Template> Template::Parse(std::string path, std::string_view text) {
  // One entry for each node on the path from the root to the latest node, with indents that
  // strictly grow.
  struct Open {
    size_t indent;
    TemplateNode* node;
  };
  std::optional<TemplateNode> root;
  std::vector<Open> stack;
  int line_number = 0;
  for (std::string_view raw : Platform::Text::Split(text, "\n")) {
    // Counts blank and comment lines too, so that messages match the text.
    ++line_number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    size_t indent = raw.find_first_not_of(' ');
    if (indent == std::string_view::npos) continue;
    // Made before the checks below because their messages need its path and line.
    LineParser parser(path, line_number, raw.substr(indent));
    if (raw[indent] == '\t') parser.Fail("indent with spaces, not tabs");
    if (raw[indent] == '#') continue;
    TemplateNode node = parser.Node();
    while (!stack.empty() && stack.back().indent >= indent) stack.pop_back();
    // Nodes as deep or deeper were just popped, so the top is the nearest line above with a
    // smaller indent. With indents 0, 2, 4, 2 the fourth line pops 4 and 2 and becomes the root's
    // second child.
    if (stack.empty()) {
      if (root) parser.Fail("a template has one root; '" + node.name + "' is a second");
      if (indent != 0) parser.Fail("the root is not indented");
      root = std::move(node);
      stack.push_back({indent, &*root});
    } else {
      // push_back may move the siblings in memory. The stack holds no pointer to them by now,
      // since earlier siblings and their descendants were popped, so its pointers stay valid.
      auto& children = stack.back().node->children;
      children.push_back(std::move(node));
      stack.push_back({indent, &children.back()});
    }
  }
  if (!root) throw FormatException("Template '" + path + "' is empty.");
  // Component types and property names are checked now, so a typo fails at load.
  std::vector<const TemplateNode*> pending{&*root};
  // Runs after the tree is complete, when the node pointers no longer move. It visits last
  // children first, so with several mistakes the one reported need not be the topmost.
  while (!pending.empty()) {
    const TemplateNode* node = pending.back();
    pending.pop_back();
    for (const auto& component : node->components) {
      const ComponentTypes::Type* type = ComponentTypes::Find(component.type);
      if (!type)
        throw FormatException("Template '" + path + "', line " + std::to_string(component.line) +
                              ": unknown component '" + component.type + "'");
      for (const auto& p : component.properties)
        if (!type->properties.count(p.key) && !type->listeners.count(p.key))
          throw FormatException("Template '" + path + "', line " + std::to_string(p.line) + ": " +
                                component.type + " has no property '" + p.key + "'");
    }
    for (const auto& child : node->children) pending.push_back(&child);
  }
  return std::make_shared<Template>(std::move(path), std::move(*root));
}

}  // namespace Platform::UI
