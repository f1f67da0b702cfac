// Feeds arbitrary bytes to the PNG and JPEG decoders, as colour images and as
// alpha maps. Whatever decodes must have a consistent shape and survive the
// PNG writer: saving and loading again gives the image upside down.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "kq/Exception.h"
#include "kq/image/Image.h"

using kq::image::Image;

namespace {

void check_round_trip(const Image& image)
{
    std::stringstream file;
    Image::save(file, image);
    std::istringstream in(file.str());
    Image back;
    Image::load(in, kq::image::it_png, back);
    if (back.width() != image.width() || back.height() != image.height()) {
        std::abort();
    }
    const size_t row = size_t(image.width()) * 4;
    for (int32_t y = 0; y < image.height(); ++y) {
        const uint8_t* expected = image.pixels().data() + size_t(image.height() - 1 - y) * row;
        if (std::memcmp(back.pixels().data() + size_t(y) * row, expected, row) != 0) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const kq::image::ImageType type : {kq::image::it_png, kq::image::it_jpeg}) {
        Image image;
        try {
            std::istringstream stream(input);
            Image::load(stream, type, image, "fuzz");
        } catch (const kq::Exception&) {
            continue;
        }
        if (image.width() <= 0 || image.height() <= 0
            || !Image::fits_decoder_limits(uint64_t(image.width()), uint64_t(image.height()))
            || image.bytes_per_pixel() != 4
            || image.pixels().size() != size_t(image.width()) * size_t(image.height()) * 4) {
            std::abort();
        }
        try {
            std::istringstream stream(input);
            Image::load(stream, image, type, "fuzz_alpha");
        } catch (const kq::Exception&) {
        }
        if (size_t(image.width()) * size_t(image.height()) <= 256 * 256) {
            check_round_trip(image);
        }
    }
    return 0;
}
