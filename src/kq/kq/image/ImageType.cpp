/*
 * Picks an image format from the last three characters of a resource name, throwing the engine
 * exception when none matches.
 */
#include "kq/image/ImageType.h"

#include "kq/Exception.h"

namespace kq::image {

ImageType image_type(const std::string& name)
{
    // Names shorter than three characters go straight to the throw.
    if (name.size() >= 3) {
        const std::string ending = name.substr(name.size() - 3);
        if (ending == "png") {
            return it_png;
        }
        if (ending == "jpg") {
            return it_jpeg;
        }
        if (ending == "tga") {
            return it_tga;
        }
    }
    KQ_THROW_UNREACHABLE("const ImageType image_type");
}

} // namespace kq::image
