#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "kq/image/RawPixels.h"

namespace kq::image {

class Image;

// Decodes a PNG stream to 8 bits per channel: palettes, fewer than 8 and 16
// bits per sample are converted, transparency chunks become alpha. Every
// failure (bad signature, damaged or truncated data, too large) throws the
// engine exception; `name` only labels the message. The pixels go to the
// target it asks for.
void decode_png(std::istream& stream, DecodeMode mode, const PixelTargetOf& target_of, const std::string& name);

// The same into a buffer of its own.
RawPixels read_png(std::istream& stream, DecodeMode mode, const std::string& name);

// Writes the image as an 8-bit PNG, its last row first. Throws on failure.
void write_png(std::ostream& stream, const Image& image);

} // namespace kq::image
