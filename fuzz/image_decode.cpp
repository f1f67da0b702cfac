// Feeds arbitrary bytes to the PNG and JPEG decoders, as colour images and as
// alpha maps. Whatever decodes must have a consistent shape and survive the
// PNG writer: saving and loading again gives the image upside down. Decoded
// in place, blue first, into a buffer of exactly the size the decoder asks
// for, they give the same pixels.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "kq/Exception.h"
#include "kq/image/Image.h"

using kq::image::Image;

namespace {

// Decodes into a buffer of the asked size only, so a write past it is caught.
void check_in_place(const std::string& input, kq::image::ImageType type, const Image* loaded)
{
    std::vector<uint8_t> pixels;
    try {
        std::istringstream stream(input);
        Image::decode_bgra(
            stream, type,
            [&](uint32_t width, uint32_t height, uint32_t channels) {
                if (channels != 4 || !Image::fits_decoder_limits(width, height)) {
                    std::abort();
                }
                pixels.assign(size_t(width) * height * 4, 0);
                return kq::image::PixelTarget{pixels.data(), size_t(width) * 4};
            },
            "fuzz");
    } catch (const kq::Exception&) {
        if (loaded != nullptr) {
            std::abort();
        }
        return;
    }
    if (loaded == nullptr) {
        return;
    }
    if (pixels.size() != loaded->pixels().size()) {
        std::abort();
    }
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const uint8_t* red_first = loaded->pixels().data() + i;
        if (pixels[i] != red_first[2] || pixels[i + 1] != red_first[1] || pixels[i + 2] != red_first[0]
            || pixels[i + 3] != red_first[3]) {
            std::abort();
        }
    }
}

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
            check_in_place(input, type, nullptr);
            continue;
        }
        check_in_place(input, type, &image);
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
