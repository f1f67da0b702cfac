#pragma once

#include <istream>
#include <string>

#include "kq/image/RawPixels.h"

namespace kq::image {

// Decodes a JPEG stream to grey (1 channel) or four bytes a pixel (alpha
// 255) into the target it asks for. Every failure (damaged or truncated
// data, unsupported colour space, too large) throws the engine exception;
// `name` only labels the message.
void decode_jpeg(std::istream& stream, DecodeMode mode, const PixelTargetOf& target_of, const std::string& name);

// The same into a buffer of its own.
RawPixels read_jpeg(std::istream& stream, DecodeMode mode, const std::string& name);

} // namespace kq::image
