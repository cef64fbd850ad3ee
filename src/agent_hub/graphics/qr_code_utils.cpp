/*
 * Turns text into QR textures and pixels back into text. The generators share one encoding step,
 * paint its matrix pixel by pixel and finish with Apply; the icon form paints over a finished
 * code. Both scan forms end in one reader call. Matrices start at the top row and textures at the
 * bottom one, and each path has to account for that.
 */
#include "agent_hub/graphics/qr_code_utils.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <cstdlib>

#include "platform/base/errors.h"

namespace Halvern {
namespace {

using Platform::UI::Color;
using Platform::UI::Color32;
using Platform::UI::Texture2D;

// The encoder's levels run 0-8; 3 and 4 are M.
constexpr int kEccLevelM = 4;

// A negative ecc_level leaves the writer's own default in place. Every standard exception from the
// encoder becomes an ArgumentException, so callers have one type to catch.
ZXing::BitMatrix Encode(const std::string& content, int width, int height, int ecc_level) {
  ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
  writer.setEncoding(ZXing::CharacterSet::UTF8).setMargin(1);
  if (ecc_level >= 0) writer.setEccLevel(ecc_level);
  try {
    return writer.encode(content, width, height);
  } catch (const std::exception& e) {
    // The content stays out of the message: it can be a payment link.
    throw Platform::ArgumentException(std::string("The QR encoder refused the content: ") + e.what(), "content");
  }
}

// The reader's settings, made once.
const ZXing::DecodeHints& barcodeReader() {
  static const ZXing::DecodeHints hints = [] {
    ZXing::DecodeHints h;
    h.setFormats(ZXing::BarcodeFormat::QRCode);
    h.setTryHarder(true);
    h.setTryRotate(true);
    return h;
  }();
  return hints;
}

}  // namespace

std::shared_ptr<Texture2D> QRCodeUtils::GenerateByBarcodeWriter(const std::string& content, int width, int height) {
  // Made before the encoding, so a size the texture refuses fails here and the encoder never sees
  // it.
  auto texture = std::make_shared<Texture2D>(width, height);
  ZXing::BitMatrix matrix = Encode(content, width, height, -1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The matrix decides its own size, so it is checked before each read; pixels beyond it turn
      // white.
      bool dark = x < matrix.width() && y < matrix.height() && matrix.get(x, y);
      // Row 0 of the matrix is the top; the texture's row 0 is the bottom.
      texture->SetPixel32(x, height - 1 - y, dark ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255});
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> QRCodeUtils::GenerateByMultiFormatWriter(const std::string& content, int width, int height,
                                                                    Color color) {
  // The long form always fills a matrix, so this one gives it a local to discard.
  QrBitMatrix unused;
  return GenerateByMultiFormatWriter(content, width, height, color, unused);
}

std::shared_ptr<Texture2D> QRCodeUtils::GenerateByMultiFormatWriter(const std::string& content, int width, int height,
                                                                    Color color, QrBitMatrix& bitMatrix) {
  ZXing::BitMatrix matrix = Encode(content, width, height, kEccLevelM);
  // Reached only once the encoding succeeded: refused content leaves the caller's matrix
  // untouched. Otherwise the old modules are replaced, row after row, in the layout that Get
  // indexes.
  bitMatrix.width = matrix.width();
  bitMatrix.height = matrix.height();
  bitMatrix.modules.assign(static_cast<size_t>(matrix.width()) * matrix.height(), 0);
  for (int row = 0; row < matrix.height(); ++row)
    for (int column = 0; column < matrix.width(); ++column)
      bitMatrix.modules[static_cast<size_t>(row) * matrix.width() + column] = matrix.get(column, row) ? 1 : 0;

  // Sized by the matrix, not by the request, so the two agree pixel for module.
  auto texture = std::make_shared<Texture2D>(matrix.width(), matrix.height());
  const Color32 ink = color.ToColor32(), white{255, 255, 255, 255};
  for (int x = 0; x < texture->Width(); ++x)
    for (int y = 0; y < texture->Height(); ++y) {
      // Column and row are swapped, hence y is checked against the width. As texture rows count
      // upwards, the code comes out a quarter turn counterclockwise: pixel (0, 0), bottom left,
      // takes the module at the top left. Callers that compare with bitMatrix rely on this
      // mapping.
      bool dark = y < matrix.width() && x < matrix.height() && matrix.get(y, x);
      texture->SetPixel32(x, y, dark ? ink : white);
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> QRCodeUtils::GenerateWithIcon(const std::string& content, Color color,
                                                         const Texture2D& centerIcon) {
  return GenerateWithIcon(content, 256, 256, color, centerIcon);
}

std::shared_ptr<Texture2D> QRCodeUtils::GenerateWithIcon(const std::string& content, int width, int height,
                                                         Color color, const Texture2D& centerIcon) {
  auto texture = GenerateByMultiFormatWriter(content, width, height, color);
  // With a 256 pixel code and a 30 pixel icon the halves are 128 and 15, so code pixel 113 takes
  // icon pixel 0. The loops run over the code's pixels, so an icon larger than the code is cropped
  // at its borders.
  const int half_w = texture->Width() / 2, half_h = texture->Height() / 2;
  const int icon_half_w = centerIcon.Width() / 2, icon_half_h = centerIcon.Height() / 2;
  for (int x = 0; x < texture->Width(); ++x)
    for (int y = 0; y < texture->Height(); ++y)
      if (std::abs(x - half_w) <= icon_half_w && std::abs(y - half_h) <= icon_half_h)
        texture->SetPixel32(x, y, centerIcon.GetPixel32(x - half_w + icon_half_w, y - half_h + icon_half_h));
  // The generator applied its own pixels already; those of the icon need another call.
  texture->Apply();
  return texture;
}

std::optional<std::string> QRCodeUtils::ScanQrCode(const std::vector<Color32>& textureData, int textureDataWidth,
                                                   int textureDataHeight) {
  // Sizes below 1 are refused first, so a negative one never reaches the size_t casts and the row
  // arithmetic below has at least one row.
  if (textureDataWidth < 1 || textureDataHeight < 1 ||
      textureData.size() != static_cast<size_t>(textureDataWidth) * static_cast<size_t>(textureDataHeight))
    throw Platform::ArgumentException("The pixels do not fill " + std::to_string(textureDataWidth) + "x" +
                                          std::to_string(textureDataHeight) + ".",
                                      "textureData");
  // The pixels go to the reader as raw bytes, four to a pixel, so padding in Color32 would shift
  // every channel.
  static_assert(sizeof(Color32) == 4);
  const int stride = textureDataWidth * 4;
  // The reader scans from the top row; ours come bottom row first, so read them backwards.
  const auto* top = reinterpret_cast<const uint8_t*>(textureData.data()) + static_cast<size_t>(textureDataHeight - 1) * stride;
  // For 4 x 4 pixels the stride is 16: the view starts at byte 48 and steps back to byte 0. It
  // copies nothing, so textureData has to stay alive until the read is done.
  ZXing::ImageView image(top, textureDataWidth, textureDataHeight, ZXing::ImageFormat::RGBX, -stride);
  ZXing::Result result = ZXing::ReadBarcode(image, barcodeReader());
  // Finding no readable code is an ordinary outcome, reported as an empty optional and not as an
  // exception.
  if (!result.isValid()) return std::nullopt;
  return result.text();
}

std::optional<std::string> QRCodeUtils::ScanQrCode(const Texture2D& texture) {
  return ScanQrCode(texture.GetPixels32(), texture.Width(), texture.Height());
}

}  // namespace Halvern
