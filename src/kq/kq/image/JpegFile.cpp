#include "kq/image/JpegFile.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <iterator>

#include "kq/Exception.h"
#include "kq/image/Image.h"

namespace kq::image {

namespace {

// libjpeg's standard error handler ends the process; ours jumps back to the
// function that called setjmp instead. Those functions keep nothing with a
// destructor in their frames; the decompressor is freed by a guard in the
// caller, outside the jumps.

struct ErrorManager
{
    jpeg_error_mgr m_base;
    std::jmp_buf m_jump;
    char m_text[JMSG_LENGTH_MAX];
};

struct JpegReadState
{
    jpeg_decompress_struct m_info;
    ErrorManager m_error;
    jpeg_source_mgr m_source;
    DecodeMode m_mode;
    bool m_too_large;
};

void on_jpeg_error(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->m_text);
    std::longjmp(manager->m_jump, 1);
}

void on_message(j_common_ptr)
{
}

void on_init_source(j_decompress_ptr)
{
}

// The whole file is in the buffer from the start: asking for more means the
// data ended early.
boolean on_fill_input_buffer(j_decompress_ptr info)
{
    ERREXIT(info, JERR_INPUT_EOF);
    return TRUE;
}

void on_skip_input_data(j_decompress_ptr info, long count)
{
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr& source = *info->src;
    const size_t skipped = size_t(count) < source.bytes_in_buffer ? size_t(count) : source.bytes_in_buffer;
    source.next_input_byte += skipped;
    source.bytes_in_buffer -= skipped;
}

void on_term_source(j_decompress_ptr)
{
}

bool read_jpeg_header(JpegReadState& s, const uint8_t* data, size_t size)
{
    s.m_info.err = jpeg_std_error(&s.m_error.m_base);
    s.m_error.m_base.error_exit = on_jpeg_error;
    s.m_error.m_base.output_message = on_message;
    s.m_source.init_source = on_init_source;
    s.m_source.fill_input_buffer = on_fill_input_buffer;
    s.m_source.skip_input_data = on_skip_input_data;
    s.m_source.resync_to_restart = jpeg_resync_to_restart;
    s.m_source.term_source = on_term_source;
    s.m_source.next_input_byte = data;
    s.m_source.bytes_in_buffer = size;
    if (setjmp(s.m_error.m_jump)) {
        return false;
    }
    jpeg_create_decompress(&s.m_info);
    s.m_info.src = &s.m_source;
    jpeg_read_header(&s.m_info, TRUE);
    // Checked before jpeg_start_decompress, which sizes its buffers (the
    // whole image, for progressive files) by the header.
    if (!Image::fits_decoder_limits(s.m_info.image_width, s.m_info.image_height)) {
        s.m_too_large = true;
        return false;
    }
    // Grey stays grey; everything else is converted to RGB (libjpeg refuses
    // the conversions it cannot make, CMYK for example).
    // Colour comes out as the four bytes an image holds (alpha 255): no second,
    // widened copy of the picture.
    if (s.m_mode == dm_bgra) {
        s.m_info.out_color_space = JCS_EXT_BGRA;
    } else {
        s.m_info.out_color_space =
            s.m_mode == dm_grey || s.m_info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_RGBA;
    }
    jpeg_start_decompress(&s.m_info);
    return true;
}

bool read_jpeg_rows(JpegReadState& s, uint8_t* pixels, size_t row_bytes)
{
    if (setjmp(s.m_error.m_jump)) {
        return false;
    }
    while (s.m_info.output_scanline < s.m_info.output_height) {
        JSAMPROW row = pixels + size_t(s.m_info.output_scanline) * row_bytes;
        if (jpeg_read_scanlines(&s.m_info, &row, 1) != 1) {
            std::snprintf(s.m_error.m_text, sizeof s.m_error.m_text, "no progress");
            return false;
        }
    }
    jpeg_finish_decompress(&s.m_info);
    return true;
}

struct JpegReadGuard
{
    JpegReadState& m_state;
    ~JpegReadGuard() { jpeg_destroy_decompress(&m_state.m_info); }
};

// In one block where the stream tells its length, byte by byte where it does not.
std::vector<uint8_t> read_all(std::istream& stream)
{
    const std::istream::pos_type start = stream.tellg();
    if (start != std::istream::pos_type(-1) && stream.seekg(0, std::ios::end)) {
        const std::istream::pos_type end = stream.tellg();
        stream.seekg(start);
        if (end != std::istream::pos_type(-1) && end >= start && stream) {
            std::vector<uint8_t> data(size_t(end - start));
            stream.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
            data.resize(size_t(stream.gcount()));
            return data;
        }
    }
    stream.clear();
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

[[noreturn]] void jpeg_fail(const std::string& name, const char* reason)
{
    KQ_THROW_UNREACHABLE("JPEG " + (name.empty() ? std::string() : name + " ") + "not decoded: " + reason);
}

} // namespace

void decode_jpeg(std::istream& stream, DecodeMode mode, const PixelTargetOf& target_of, const std::string& name)
{
    const std::vector<uint8_t> data = read_all(stream);

    JpegReadState state;
    std::memset(&state, 0, sizeof state);
    state.m_mode = mode;
    const JpegReadGuard guard{state};
    if (!read_jpeg_header(state, data.data(), data.size())) {
        jpeg_fail(name, state.m_too_large ? "too large" : state.m_error.m_text);
    }
    const jpeg_decompress_struct& info = state.m_info;
    const uint32_t expected_channels = mode == dm_grey ? 1 : mode == dm_bgra ? 4 : 0;
    if (info.output_width == 0 || info.output_height == 0
        || !Image::fits_decoder_limits(info.output_width, info.output_height)
        || (info.output_components != 1 && info.output_components != 4)
        || (expected_channels != 0 && uint32_t(info.output_components) != expected_channels)) {
        jpeg_fail(name, "unsupported layout");
    }
    const PixelTarget target = target_of(info.output_width, info.output_height, uint32_t(info.output_components));
    if (!read_jpeg_rows(state, target.m_bytes, target.m_pitch)) {
        jpeg_fail(name, state.m_error.m_text);
    }
}

RawPixels read_jpeg(std::istream& stream, DecodeMode mode, const std::string& name)
{
    RawPixels raw;
    decode_jpeg(stream, mode,
                [&raw](uint32_t width, uint32_t height, uint32_t channels) {
                    raw.m_width = width;
                    raw.m_height = height;
                    raw.m_channels = channels;
                    raw.m_bytes.resize(size_t(width) * height * channels);
                    return PixelTarget{raw.m_bytes.data(), size_t(width) * channels};
                },
                name);
    return raw;
}

} // namespace kq::image
