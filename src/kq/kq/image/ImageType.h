#pragma once

#include <cstdint>
#include <string>

namespace kq::image {

// The file formats a texture can come in, chosen from the file name.
enum ImageType : int32_t
{
    it_png = 0,
    it_jpeg = 1,
    it_tga = 2, // recognised, but no decoder exists
};

// The type named by the last three characters of a resource name ("png",
// "jpg", "tga", case-sensitive). Any other ending, or a shorter name, throws.
ImageType image_type(const std::string& name);

} // namespace kq::image
