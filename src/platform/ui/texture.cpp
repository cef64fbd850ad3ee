/*
 * Keeps images in memory as one Color32 per pixel, row after row from the bottom. ReadPixels
 * carries pixels from a render target into a texture, taking the active target or, when none is
 * set, the screen buffer. EncodeToPNG and LoadImage convert a texture to and from PNG through
 * libpng, turning the row order round. The active target, the screen buffer and the count of live
 * targets are shared by the whole process.
 */
#include "platform/ui/texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"

namespace Platform::UI {
namespace {

// Runs in the constructors before the pixels are allocated, so a negative size never reaches the
// cast to size_t, where it would become huge.
void CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxTextureSize || height > kMaxTextureSize)
    throw ArgumentException("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is outside 1.." + std::to_string(kMaxTextureSize) + ".",
                            "width");
}

// active shares ownership, so a target stays alive while it is set even if its creator lets go of
// it. live counts the targets not yet released, the screen buffer among them.
struct TargetState {
  std::shared_ptr<RenderTexture> active;
  std::unique_ptr<RenderTexture> screen;
  int live = 0;
};

// A static inside the function is built on first use, so the state is ready whatever order the
// static initialisers run in.
TargetState& Targets() {
  static TargetState state;
  return state;
}

// The callback leaves live alone: dropped targets count themselves down in their destructors, and
// those still held elsewhere must stay counted.
const bool registered = ProcessState::Register("ui.render_targets", [] {
  Targets().active.reset();
  Targets().screen.reset();
}, ProcessState::kPlatform);

}  // namespace

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depth) : width_(width), height_(height), depth_(depth) {
  (void)registered;
  CheckSize(width, height);
  pixels_.assign(static_cast<size_t>(width) * height, Color32{});
  // Comes last because a constructor that throws gets no destructor call; counting earlier would
  // leave live too high.
  ++Targets().live;
}

RenderTexture::~RenderTexture() { Release(); }

// The created_ check makes this count down once, however often it is called before the destructor
// calls it again. Width and height stay readable afterwards, while GetPixel gives an empty colour
// and SetPixel and Fill do nothing.
void RenderTexture::Release() {
  if (!created_) return;
  created_ = false;
  pixels_.clear();
  // clear alone keeps the capacity; this asks for the memory to be given back.
  pixels_.shrink_to_fit();
  --Targets().live;
}

Color32 RenderTexture::GetPixel(int x, int y) const {
  if (!created_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // In a target 4 wide, pixel (1, 2) is at index 2 * 4 + 1 = 9. The cast makes the product size_t
  // rather than int.
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void RenderTexture::SetPixel(int x, int y, Color32 c) {
  if (!created_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void RenderTexture::Fill(Color32 c) {
  if (created_) std::fill(pixels_.begin(), pixels_.end(), c);
}

// The reference is to the shared slot itself, so it shows a later SetActive too; copy the pointer
// to keep a particular target.
const std::shared_ptr<RenderTexture>& RenderTexture::Active() { return Targets().active; }
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) { Targets().active = std::move(target); }

// Built on first use and again whenever the screen's size changes, which loses the old content and
// leaves earlier references dangling. So don't keep the reference.
RenderTexture& RenderTexture::ScreenBuffer() {
  auto& screen = Targets().screen;
  // The clamp keeps the constructor's size check from throwing when the screen reports a size
  // outside the range, such as 0.
  int w = std::clamp(Screen::Width(), 1, kMaxTextureSize), h = std::clamp(Screen::Height(), 1, kMaxTextureSize);
  if (!screen || screen->Width() != w || screen->Height() != h) {
    screen = std::make_unique<RenderTexture>(w, h, 24);
    screen->Fill({0, 0, 0, 255});
  }
  return *screen;
}

// The screen buffer is not something a caller created, so it is taken off: two targets plus the
// screen make live 3 and the result 2. A released screen has already left live and must not be
// subtracted again.
int RenderTexture::LiveCount() {
  const auto& screen = Targets().screen;
  return Targets().live - (screen && screen->IsCreated() ? 1 : 0);
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mip_chain)
    : width_(width), height_(height), format_(format), mip_chain_(mip_chain) {
  CheckSize(width, height);
  // An RGB24 texture has no alpha of its own, so its stored alpha is held at 255 from here on;
  // SetPixel32 and SetPixels32 keep it so.
  Color32 start = format == TextureFormat::RGB24 ? Color32{0, 0, 0, 255} : Color32{};
  pixels_.assign(static_cast<size_t>(width) * height, start);
}

// Reads outside the texture take the nearest edge pixel, so (-1, 5) reads (0, 5), whereas writes
// outside are dropped.
Color32 Texture2D::GetPixel32(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const { return Color::FromColor32(GetPixel32(x, y)); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (format_ == TextureFormat::RGB24) c.a = 255;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, c.ToColor32()); }

std::vector<Color32> Texture2D::GetPixels32() const { return pixels_; }

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
  // Checked before the first write, so a wrong count leaves the texture as it was.
  if (pixels.size() != pixels_.size())
    throw ArgumentException("SetPixels32 needs " + std::to_string(pixels_.size()) + " pixels, got " +
                                std::to_string(pixels.size()) + ".",
                            "pixels");
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels_[i] = pixels[i];
    if (format_ == TextureFormat::RGB24) pixels_[i].a = 255;
  }
}

// Source pixels outside the target and destinations outside the texture are skipped, so the
// texture keeps its old pixels there. With source x -2, width 4 and dest_x 0, columns 0 and 1 stay
// as they were and columns 2 and 3 get target columns 0 and 1.
void Texture2D::ReadPixels(Rect source, int dest_x, int dest_y) {
  const RenderTexture* from = RenderTexture::Active().get();
  if (!from) from = &RenderTexture::ScreenBuffer();
  // floor rather than a plain cast, which would round -0.5 up to 0 instead of down to -1. Width
  // and height are cut to whole pixels.
  int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
  int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  for (int y = 0; y < h; ++y) {
    int ry = sy + y, ty = dest_y + y;
    if (ry < 0 || ry >= from->Height() || ty < 0 || ty >= height_) continue;
    for (int x = 0; x < w; ++x) {
      int rx = sx + x, tx = dest_x + x;
      // Without the check on rx, GetPixel would return an empty colour for the missing pixel and
      // overwrite the texture with it.
      if (rx < 0 || rx >= from->Width() || tx < 0 || tx >= width_) continue;
      SetPixel32(tx, ty, from->GetPixel(rx, ry));
    }
  }
}

std::string Texture2D::EncodeToPNG() const {
  const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
  std::vector<uint8_t> raw(pixels_.size() * channels);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    raw[i * channels] = pixels_[i].r;
    raw[i * channels + 1] = pixels_[i].g;
    raw[i * channels + 2] = pixels_[i].b;
    if (channels == 4) raw[i * channels + 3] = pixels_[i].a;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // PNG rows go top first; ours start at the bottom, so the stride runs backwards.
  const png_int_32 stride = -static_cast<png_int_32>(width_ * channels);
  png_alloc_size_t size = 0;
  // With no output buffer, this call only works out the size; the second call writes. With a
  // negative stride libpng still takes the start of the buffer and finds the last row itself.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), stride, nullptr))
    throw InvalidOperationException(std::string("PNG encoding failed: ") + image.message);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), stride, nullptr))
    throw InvalidOperationException(std::string("PNG encoding failed: ") + image.message);
  // The second call sets size to the bytes it wrote, so the string is cut to that.
  out.resize(size);
  return out;
}

// Gives false for data that is no readable PNG or is too large, and leaves the texture untouched
// then, since the fields are set only after the whole image has been read. On success the size is
// the image's and the format becomes RGBA32, whatever it was before.
bool Texture2D::LoadImage(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_RGBA;
  // The header is known here but no pixels are read yet, so an excessive size is turned down
  // before memory is allocated for it. Stopping between begin and finish means the reader must be
  // freed by hand.
  if (image.width < 1 || image.height < 1 || image.width > kMaxTextureSize || image.height > kMaxTextureSize) {
    png_image_free(&image);
    return false;
  }
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
  // The negative stride stores the PNG's top row last, matching the bottom-first order of pixels_.
  if (!png_image_finish_read(&image, nullptr, raw.data(), -w * 4, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width_ = w;
  height_ = h;
  format_ = TextureFormat::RGBA32;
  pixels_.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels_.size(); ++i)
    pixels_[i] = {raw[i * 4], raw[i * 4 + 1], raw[i * 4 + 2], raw[i * 4 + 3]};
  return true;
}

}  // namespace Platform::UI
