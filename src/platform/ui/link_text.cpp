#include "platform/ui/link_text.h"

#include "platform/base/text.h"
#include "platform/ui/camera.h"
#include "platform/ui/transform.h"

namespace Platform::UI {
namespace {

std::string Unquoted(std::string_view id) {
  id = Platform::Text::Trim(id);
  if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
    id = id.substr(1, id.size() - 2);
  return std::string(id);
}

}  // namespace

void LinkText::SetTextPreprocessor(std::shared_ptr<TextPreprocessor> preprocessor) {
  preprocessor_ = std::move(preprocessor);
  SetVerticesDirty();
}

const std::string& LinkText::ParsedText() {
  Mesh();
  return parsed_;
}

const std::vector<LinkInfo>& LinkText::Links() {
  Mesh();
  return links_;
}

void LinkText::OnPopulateMesh(UIMesh& mesh) {
  const std::string source = preprocessor_ ? preprocessor_->PreprocessText(GetText()) : GetText();
  parsed_.clear();
  links_.clear();
  constexpr std::string_view kOpen = "<link", kClose = "</link>";
  size_t at = 0;
  while (at < source.size()) {
    const size_t open = source.find(kOpen, at);
    const size_t open_end = open == std::string::npos ? std::string::npos : source.find('>', open);
    const size_t equals = open_end == std::string::npos ? std::string::npos : source.find('=', open);
    if (open == std::string::npos || open_end == std::string::npos || equals == std::string::npos ||
        equals > open_end) {
      parsed_ += source.substr(at);
      break;
    }
    parsed_ += source.substr(at, open - at);
    const size_t close = source.find(kClose, open_end);
    LinkInfo link;
    link.id = Unquoted(std::string_view(source).substr(equals + 1, open_end - equals - 1));
    link.text = source.substr(open_end + 1, close == std::string::npos ? std::string::npos : close - open_end - 1);
    link.first_quad = QuadCount(parsed_, SupportRichText());
    link.quad_count = QuadCount(link.text, SupportRichText());
    parsed_ += link.text;
    links_.push_back(std::move(link));
    at = close == std::string::npos ? source.size() : close + kClose.size();
  }
  PopulateTextMesh(parsed_, mesh);
}

int LinkText::FindIntersectingLink(Vector2 screen_point, const Camera* camera) {
  RectTransform* placement = GetRectTransform();
  if (!placement) return -1;
  Vector2 world = screen_point;
  if (camera) {
    const Vector3 w = camera->ScreenToWorldPoint({screen_point.x, screen_point.y, 0});
    world = {w.x, w.y};
  }
  const Vector2 local = placement->WorldToLocal(world);
  const UIMesh& mesh = Mesh();
  for (size_t i = 0; i < links_.size(); ++i) {
    for (size_t q = links_[i].first_quad; q < links_[i].first_quad + links_[i].quad_count; ++q) {
      if (4 * q + 3 >= mesh.vertices.size()) break;
      const Vector3& top_left = mesh.vertices[4 * q];
      const Vector3& bottom_right = mesh.vertices[4 * q + 2];
      if (local.x >= top_left.x && local.x <= bottom_right.x && local.y <= top_left.y && local.y >= bottom_right.y)
        return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace Platform::UI
