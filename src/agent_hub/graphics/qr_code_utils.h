// QR-code textures and QR-code reading, over the platform's QR encoder and reader. Codes are
// UTF-8 with a quiet zone of one module; GenerateByMultiFormatWriter uses error correction
// level M (the pay panels show their payment code with it).
//
// Textures have their origin at the bottom-left like every texture; ScanQrCode reads pixels
// in that order (as GetPixels32 gives them), so what any Generate made scans back.
//
// Errors: content the encoder cannot take (too long for a code) is an ArgumentException
// without the content in its text; a size outside the texture limits too. Main thread only,
// like the textures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/texture.h"

namespace Halvern {

// The encoder's modules: Get(column, row) is true for a dark module, row 0 at the top.
struct QrBitMatrix {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> modules;
  bool Get(int column, int row) const { return modules[static_cast<size_t>(row) * width + column] != 0; }
};

class QRCodeUtils {
 public:
  // Dark modules on white, filling a new width × height texture, upright.
  static std::shared_ptr<Platform::UI::Texture2D> GenerateByBarcodeWriter(const std::string& content, int width,
                                                                          int height);
  // A texture as large as the encoder's matrix for the requested size: pixel (x, y) is color
  // where the module at column y, row x is dark, opaque white elsewhere. Callers pass equal
  // width and height.
  static std::shared_ptr<Platform::UI::Texture2D> GenerateByMultiFormatWriter(const std::string& content, int width,
                                                                              int height, Platform::UI::Color color);
  static std::shared_ptr<Platform::UI::Texture2D> GenerateByMultiFormatWriter(const std::string& content, int width,
                                                                              int height, Platform::UI::Color color,
                                                                              QrBitMatrix& bitMatrix);
  // The code of GenerateByMultiFormatWriter with centerIcon copied over its middle, pixel for
  // pixel without blending; 256 × 256 in the short form.
  static std::shared_ptr<Platform::UI::Texture2D> GenerateWithIcon(const std::string& content,
                                                                   Platform::UI::Color color,
                                                                   const Platform::UI::Texture2D& centerIcon);
  static std::shared_ptr<Platform::UI::Texture2D> GenerateWithIcon(const std::string& content, int width, int height,
                                                                   Platform::UI::Color color,
                                                                   const Platform::UI::Texture2D& centerIcon);

  // The text of the QR code in the pixels (bottom row first), or nothing when none is found.
  // ArgumentException when the pixel count is not width × height.
  static std::optional<std::string> ScanQrCode(const std::vector<Platform::UI::Color32>& textureData,
                                               int textureDataWidth, int textureDataHeight);
  static std::optional<std::string> ScanQrCode(const Platform::UI::Texture2D& texture);
};

}  // namespace Halvern
