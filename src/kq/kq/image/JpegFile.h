#pragma once

#include <istream>
#include <string>

#include "kq/image/RawPixels.h"

namespace kq::image {

// Decodes a JPEG stream to grey (1 channel) or RGB (3 channels). Every
// failure (damaged or truncated data, unsupported colour space, too large)
// throws the engine exception; `name` only labels the message.
RawPixels read_jpeg(std::istream& stream, DecodeMode mode, const std::string& name);

} // namespace kq::image
