/*
 * Checks that texture pixels survive a PNG round trip, that reads and writes outside the image
 * behave differently, and that a camera's painted target can be copied region by region. Each test
 * starts its own TestEngine before touching any graphics. The active render target is static
 * state, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/ui/camera.h"
#include "platform/ui/texture.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;

TEST(Texture, PngKeepsTheBottomLeftOriginAndTheFormat) {
  TestEngine engine;
  for (auto format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    Texture2D texture(3, 2, format, false);
    // The half alpha tells the formats apart: RGBA32 gives back 128, RGB24 gives 255.
    texture.SetPixel32(0, 0, {255, 0, 0, 128});  // bottom-left
    texture.SetPixel32(2, 1, {0, 0, 255, 255});  // top-right
    std::string png = texture.EncodeToPNG();
    ASSERT_EQ(png.substr(1, 3), "PNG");
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    uint8_t alpha = format == TextureFormat::RGB24 ? 255 : 128;
    EXPECT_EQ(back.GetPixel32(0, 0), (Color32{255, 0, 0, alpha}));
    EXPECT_EQ(back.GetPixel32(2, 1), (Color32{0, 0, 255, 255}));
  }
  Texture2D untouched(2, 2);
  EXPECT_FALSE(untouched.LoadImage("not a png"));
  // These eight bytes are the PNG signature alone, so a check of the signature is not enough to
  // pass.
  EXPECT_FALSE(untouched.LoadImage(std::string("\x89PNG\r\n\x1a\n", 8)));
  EXPECT_EQ(untouched.Width(), 2);
}

TEST(Texture, PixelAccessClampsReadsAndIgnoresWritesOutside) {
  TestEngine engine;
  Texture2D texture(2, 2);
  texture.SetPixel(1, 1, Color{1, 0.5f, 0, 1});
  // (5, 9) clamps to (1, 1); the green 0.5 is 127.5 of 255 and is stored as 128.
  EXPECT_EQ(texture.GetPixel32(5, 9), (Color32{255, 128, 0, 255}));
  texture.SetPixel(-1, 0, Color::White());
  EXPECT_EQ(texture.GetPixel32(0, 0), (Color32{}));
  EXPECT_THROW(texture.SetPixels32(std::vector<Color32>(3)), ArgumentException);
  EXPECT_THROW(Texture2D(0, 5), ArgumentException);
  EXPECT_THROW(RenderTexture(kMaxTextureSize + 1, 1), ArgumentException);
}

TEST(Texture, ACameraPaintsItsTargetAndReadPixelsCopiesARegion) {
  TestEngine engine;
  auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->SetPainter([](const Camera&, RenderTexture& target) {
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x)
        target.SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
  });
  auto target = std::make_shared<RenderTexture>(8, 8);
  camera->SetTargetTexture(target);
  camera->Render();
  EXPECT_EQ(camera->RenderCount(), 1);

  RenderTexture::SetActive(target);
  Texture2D copy(4, 4, TextureFormat::RGB24, false);
  copy.ReadPixels({2, 3, 4, 4}, 0, 0);
  EXPECT_EQ(copy.GetPixel32(0, 0), (Color32{2, 3, 7, 255}));
  // Offset (3, 3) in a region starting at (2, 3) is target pixel (5, 6).
  EXPECT_EQ(copy.GetPixel32(3, 3), (Color32{5, 6, 7, 255}));
  // A region partly outside the target copies what lies inside.
  Texture2D edge(4, 4, TextureFormat::RGBA32, false);
  edge.ReadPixels({6, 6, 4, 4}, 0, 0);
  // (6 + 1, 6 + 1) is the 8 × 8 target's last pixel; (2, 2) would need (8, 8), so it keeps its
  // transparent black.
  EXPECT_EQ(edge.GetPixel32(1, 1), (Color32{7, 7, 7, 255}));
  EXPECT_EQ(edge.GetPixel32(2, 2), (Color32{}));
  RenderTexture::SetActive(nullptr);

  int live = RenderTexture::LiveCount();
  target->Release();
  EXPECT_EQ(RenderTexture::LiveCount(), live - 1);
}

}  // namespace
}  // namespace Platform::UI
