/*
 * Checks camera capture and QR codes on a test engine that each test creates first. Painted
 * cameras give every pixel a predictable colour, so a capture or a saved PNG can be verified at
 * single pixels. Generated QR codes are verified by passing them back through the scanner.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "agent_hub/graphics/camera_capturer.h"
#include "agent_hub/graphics/qr_code_utils.h"
#include "platform/base/errors.h"
#include "platform/engine/application.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern {
namespace {

using Platform::Testing::TestEngine;
using Platform::UI::Camera;
using Platform::UI::Color;
using Platform::UI::Color32;
using Platform::UI::RenderTexture;
using Platform::UI::Texture2D;

// Paints every pixel with its own coordinates and the camera's mark in blue.
std::shared_ptr<Camera> PatternCamera(uint8_t mark, std::vector<uint8_t>* order = nullptr) {
  auto camera = Platform::SceneObject::Create("Camera")->AddComponent<Camera>();
  // Mark 1 fills the whole target, while another mark paints just the pixels with an even x + y
  // and leaves an earlier camera's pixels showing between them. The order vector is held by
  // pointer, so it must outlive every render.
  camera->SetPainter([mark, order](const Camera&, RenderTexture& target) {
    if (order) order->push_back(mark);
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x)
        if (mark == 1 || (x + y) % 2 == 0)
          target.SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), mark, 255});
  });
  return camera;
}

TEST(CameraCapturer, RendersTheCamerasInOrderAndRestoresThem) {
  TestEngine engine;
  std::vector<uint8_t> order;
  auto first = PatternCamera(1, &order);
  auto second = PatternCamera(2, &order);  // paints every other pixel over the first
  // Counted before the capture, so the comparison at the end shows that the capture's own target
  // is gone, whatever else was alive.
  int live = RenderTexture::LiveCount();
  auto texture = CameraCapturer::CaptureCamera({0, 0, 16.9f, 8}, {first, second});
  EXPECT_EQ(order, (std::vector<uint8_t>{1, 2}));
  ASSERT_EQ(texture->Width(), 16);
  EXPECT_EQ(texture->Height(), 8);
  EXPECT_EQ(texture->Format(), Platform::UI::TextureFormat::RGB24);
  EXPECT_FALSE(texture->MipChain());
  EXPECT_EQ(texture->ApplyCount(), 1);
  // 3 + 5 is even, so the second camera painted over this pixel; 4 + 5 is odd, so the next one
  // keeps the first camera's blue of 1.
  EXPECT_EQ(texture->GetPixel32(3, 5), (Color32{3, 5, 2, 255}));
  EXPECT_EQ(texture->GetPixel32(4, 5), (Color32{4, 5, 1, 255}));
  EXPECT_EQ(first->TargetTexture(), nullptr);
  EXPECT_EQ(second->TargetTexture(), nullptr);
  EXPECT_EQ(RenderTexture::Active(), nullptr);
  EXPECT_EQ(RenderTexture::LiveCount(), live);
}

TEST(CameraCapturer, WithoutCamerasTheTextureStillHasTheRectanglesSize) {
  TestEngine engine;
  auto texture = CameraCapturer::CaptureCamera({0, 0, 32, 20}, {});
  EXPECT_EQ(texture->Width(), 32);
  EXPECT_EQ(texture->Height(), 20);
  EXPECT_THROW(CameraCapturer::CaptureCamera({0, 0, 4, 4}, {nullptr}), Platform::ArgumentNullException);
  // A width of 0.5 truncates to 0 pixels, and the engine's refusal has to reach the caller.
  EXPECT_THROW(CameraCapturer::CaptureCamera({0, 0, 0.5f, 4}, {}), Platform::ArgumentException);
}

TEST(CameraCapturer, SavesThePngOnlyBelowThePersistentPath) {
  TestEngine engine;
  Platform::Testing::LogCapture log;
  auto camera = PatternCamera(1);
  std::string inside = engine.PersistentPath() + "/shots/shot.png";
  auto texture = CameraCapturer::CaptureCameraAndSave(inside, {0, 0, 8, 8}, {camera});
  // Decoding the file again tests the pixels without depending on the exact bytes of the PNG
  // encoding.
  std::ifstream file(inside, std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(file)), {});
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.GetPixel32(7, 2), (Color32{7, 2, 1, 255}));

  std::string outside = engine.Dir() / "elsewhere.png";
  // A refused write does not cost the caller the capture: the texture is still returned.
  EXPECT_NE(CameraCapturer::CaptureCameraAndSave(outside, {0, 0, 8, 8}, {camera}), nullptr);
  EXPECT_FALSE(std::filesystem::exists(outside));
  // Exactly one error for two saves, so the one inside the path logged no such message.
  EXPECT_EQ(log.Count(Platform::LogType::Error, "无法在非编辑器平台中向persistentDataPath以外的路径写入数据"), 1u);
}

TEST(QRCodeUtils, GeneratedCodesScanBack) {
  TestEngine engine;
  const Color kInk{0.1f, 0.2f, 0.6f, 1};
  // The second text holds multi-byte characters, so the round trip also covers the UTF-8 encoding.
  for (const std::string content : {"https://pay.example/o?id=123&sig=abc", "支付宝扫码支付 ¥12.00"}) {
    auto plain = QRCodeUtils::GenerateByBarcodeWriter(content, 200, 200);
    EXPECT_EQ(plain->Width(), 200);
    EXPECT_EQ(QRCodeUtils::ScanQrCode(*plain), content);

    QrBitMatrix matrix;
    auto coloured = QRCodeUtils::GenerateByMultiFormatWriter(content, 256, 256, kInk, matrix);
    // Fatal checks, because the loops below use the matrix's size to address the texture.
    ASSERT_EQ(coloured->Width(), matrix.width);
    ASSERT_EQ(coloured->Height(), matrix.height);
    // Column y, row x of the matrix makes pixel (x, y).
    for (int x = 0; x < matrix.width; x += 7)
      for (int y = 0; y < matrix.height; y += 5)
        EXPECT_EQ(coloured->GetPixel32(x, y), matrix.Get(y, x) ? kInk.ToColor32() : (Color32{255, 255, 255, 255}));
    EXPECT_EQ(QRCodeUtils::ScanQrCode(coloured->GetPixels32(), coloured->Width(), coloured->Height()), content);

    Texture2D icon(30, 30);
    // Alpha climbs by 8 per column up to 29 * 8 = 232, which still fits a byte, so each icon
    // column can be told apart and blending would show.
    for (int x = 0; x < 30; ++x)
      for (int y = 0; y < 30; ++y) icon.SetPixel32(x, y, {255, 0, 0, static_cast<uint8_t>(x * 8)});
    auto with_icon = QRCodeUtils::GenerateWithIcon(content, kInk, icon);
    EXPECT_EQ(with_icon->Width(), 256);
    // The centre is 256 / 2 = 128 and half the icon is 15, so pixel 113 is icon column 0 with
    // alpha 0. Pixel 142 on the next line is column 29.
    EXPECT_EQ(with_icon->GetPixel32(128 - 15, 128 - 15), (Color32{255, 0, 0, 0}));  // not blended
    EXPECT_EQ(with_icon->GetPixel32(128 + 14, 128), (Color32{255, 0, 0, 29 * 8}));
    // The icon hides some modules, and error correction has to recover them.
    EXPECT_EQ(QRCodeUtils::ScanQrCode(*with_icon), content);
  }
}

TEST(QRCodeUtils, NothingToReadAndBadInput) {
  TestEngine engine;
  Texture2D blank(64, 64);
  EXPECT_EQ(QRCodeUtils::ScanQrCode(blank), std::nullopt);
  // 4 x 4 needs 16 pixels and only 10 are given.
  EXPECT_THROW(QRCodeUtils::ScanQrCode(std::vector<Color32>(10), 4, 4), Platform::ArgumentException);
  try {
    // 8000 bytes are more than the largest QR code can hold.
    QRCodeUtils::GenerateByMultiFormatWriter(std::string(8000, 'x'), 256, 256, Color::Black());
    ADD_FAILURE();
  } catch (const Platform::ArgumentException& e) {
    // The content must not leak into the error text, so not even a short run of it may appear.
    EXPECT_EQ(e.Message().find("xxxx"), std::string::npos);
  }
}

}  // namespace
}  // namespace Halvern
