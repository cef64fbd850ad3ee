// Pixel images: Texture2D (RGB24 or RGBA32, origin at the bottom-left like the engine's),
// RenderTexture (an off-screen target cameras draw into) and the PNG form of a texture
// (libpng). Main thread only, like the engine's graphics.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"

namespace Platform::UI {

enum class TextureFormat { RGB24 = 3, RGBA32 = 4 };

// Largest side of a texture or render target.
inline constexpr int kMaxTextureSize = 16384;

class RenderTexture {
 public:
  // ArgumentException for a side below 1 or above kMaxTextureSize.
  RenderTexture(int width, int height, int depth = 0);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Depth() const { return depth_; }
  // False once released.
  bool IsCreated() const { return created_; }
  // Frees the pixels; a released target reads as transparent black.
  void Release();

  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  void Fill(Color32 c);

  // The target reads go to (ReadPixels); null is the screen.
  static const std::shared_ptr<RenderTexture>& Active();
  static void SetActive(std::shared_ptr<RenderTexture> target);
  // The screen's own buffer, as large as the screen (remade when the screen's size changed).
  static RenderTexture& ScreenBuffer();
  // Targets made and not yet released, the screen's own not counted.
  static int LiveCount();

 private:
  int width_, height_, depth_;
  bool created_ = true;
  std::vector<Color32> pixels_;
};

class Texture2D {
 public:
  // ArgumentException for a side below 1 or above kMaxTextureSize. The pixels start as
  // transparent black (opaque black for RGB24).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mip_chain = true);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  bool MipChain() const { return mip_chain_; }

  // Coordinates outside the texture are clamped to its edge, as the clamp wrap mode reads.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Outside the texture: ignored. RGB24 keeps no alpha (it reads 1).
  void SetPixel(int x, int y, Color c);
  void SetPixel32(int x, int y, Color32 c);
  // Row by row from the bottom-left; ArgumentException when the count is not width × height.
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(std::span<const Color32> pixels);

  // Copies source (a rectangle of the active render target, or of the screen when none is
  // active, in pixels from its bottom-left) to (dest_x, dest_y); parts outside either image
  // are skipped.
  void ReadPixels(Rect source, int dest_x, int dest_y);
  // Uploads the pixels; counted, so tests can see a texture was applied.
  void Apply() { ++apply_count_; }
  int ApplyCount() const { return apply_count_; }

  std::string EncodeToPNG() const;
  // Replaces size, format (RGBA32) and pixels with a PNG image; false, leaving the texture
  // unchanged, when bytes are no readable PNG.
  bool LoadImage(std::string_view bytes);

 private:
  int width_, height_;
  TextureFormat format_;
  bool mip_chain_;
  int apply_count_ = 0;
  std::vector<Color32> pixels_;
};

}  // namespace Platform::UI
