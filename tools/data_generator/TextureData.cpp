/*
 * Builds small image files in memory and stores them in the main archive's texture folder. Both
 * encoders take a PixelFunction that writes one pixel's bytes at (x, y), with y counted from the
 * top. png_file fills an engine image and saves it through the engine's encoder. jpeg_file fills a
 * top-down buffer and compresses it with libjpeg into a memory block. add_textures calls them with
 * fixed lambdas, so each texture's bytes depend only on those formulas.
 */
#include "TextureData.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

#include "DataFolders.h"
#include "ResourceData.h"
#include "kq/image/Image.h"

namespace kq::data_generator {

// The engine's PNG writer stores the image's last row first, so the rows are
// laid in bottom up: the file then reads back the right way up.
std::string png_file(int32_t width, int32_t height, uint8_t bytes_per_pixel, const PixelFunction& pixel)
{
    image::Image picture(width, height, bytes_per_pixel);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Row y from the top goes to buffer row height - 1 - y; with height 4, for example, y
            // = 0 lands in row 3.
            pixel(x, y, picture.pixel_data() + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * bytes_per_pixel);
        }
    }
    std::ostringstream out;
    image::Image::save(out, picture);
    // A failed stream state becomes an exception, so an empty or partial texture is never stored.
    if (!out) {
        throw std::runtime_error("cannot encode a PNG texture");
    }
    return out.str();
}

// Without chroma subsampling, at a fixed quality, so the bytes are the same
// on every run.
std::string jpeg_file(int32_t width, int32_t height, int components, const PixelFunction& pixel)
{
    // Rows run top down here, the order in which libjpeg consumes scanlines, unlike the PNG path.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(components));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixel(x, y, pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(components));
        }
    }
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the block itself and sets buffer and size when compression finishes; the
    // block is freed after it has been copied.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // Any count other than 1 is declared RGB, so only 1 or 3 matches the layout the fill loop
    // writes.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must follow the colour and size settings and
    // come before the quality and sampling overrides.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Setting every component to 1x1 sampling keeps full chroma resolution, where the defaults
    // would subsample chroma for RGB input.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.data() + size_t(info.next_scanline) * size_t(width) * size_t(components);
        // One scanline per call; next_scanline advances by the lines written, which ends the loop.
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}

namespace {

void add_texture(DataSet& data, const std::string& name, const std::string& bytes)
{
    data.add_archive_entry(main_archive, texture_folder + name, bytes);
}

} // namespace

void add_textures(DataSet& data)
{
    // Every pixel gets its own alpha, because x + 8y is distinct; pixel (7, 3), for example, gives
    // (224, 192, 31, 255 - 7 * 31 = 38).
    add_texture(data, "sample_pattern.png", png_file(8, 4, 4, [](int32_t x, int32_t y, uint8_t* p) {
                    p[0] = uint8_t(32 * x);
                    p[1] = uint8_t(64 * y);
                    p[2] = uint8_t(255 - 32 * x);
                    p[3] = uint8_t(255 - 7 * (x + 8 * y));
                }));
    // The colour edge at x = 8 falls on the 8x8 block boundary, so each JPEG block is flat.
    add_texture(data, "sample_photo.jpg", jpeg_file(16, 8, 3, [](int32_t x, int32_t /*y*/, uint8_t* p) {
                    const bool left = x < 8;
                    p[0] = left ? 200 : 40;
                    p[1] = 40;
                    p[2] = left ? 40 : 200;
                }));
    add_texture(data, "sample_panel_diffuse.png", png_file(8, 8, 3, [](int32_t x, int32_t y, uint8_t* p) {
                    p[0] = uint8_t(32 * x);
                    p[1] = 128;
                    p[2] = uint8_t(32 * y);
                }));
    add_texture(data, "sample_panel_alpha.png",
                png_file(8, 8, 1, [](int32_t x, int32_t y, uint8_t* p) { p[0] = uint8_t(32 * x + y); }));
    add_texture(data, "sample_glow_diffuse.jpg", jpeg_file(16, 16, 3, [](int32_t, int32_t, uint8_t* p) {
                    p[0] = 255;
                    p[1] = 200;
                    p[2] = 64;
                }));
    add_texture(data, "sample_glow_alpha.jpg",
                jpeg_file(16, 16, 1, [](int32_t x, int32_t, uint8_t* p) { p[0] = x < 8 ? 255 : 0; }));
}

} // namespace kq::data_generator
