/*
 * Decodes PNG streams through libpng into memory the caller supplies, and encodes images as PNG.
 * decode_png checks the 8-byte signature itself, read_header sets up libpng with a stream
 * callback, size limits and the transformations for the requested mode, then decode_png checks the
 * resulting layout, asks target_of for a destination and lets read_rows fill it. write_png checks
 * the image and hands it to write_all, which emits the rows last first. Each stage that can
 * longjmp has its own setjmp, a guard frees the libpng structures on every exit, and failures
 * become the engine exception carrying the stored text.
 */
#include "kq/image/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "kq/Exception.h"
#include "kq/image/Image.h"

namespace kq::image {

namespace {

// libpng reports errors by longjmp. The functions that call setjmp below keep
// nothing with a destructor in their frames, and the callbacks call png_error
// only once their own C++ work is over, so a longjmp skips no destructor. The
// structures are freed by guards in the callers, outside the jumps.

constexpr size_t error_text_size = 256;

void store_error(char* target, const char* text)
{
    // Truncates to 255 characters plus the terminator; a null message becomes a placeholder so the
    // text is never empty.
    std::snprintf(target, error_text_size, "%s", text != nullptr ? text : "unknown error");
}

void on_error(png_structp png, png_const_charp message)
{
    // The error pointer is the state's m_error array given at creation, so the text is still there
    // after the jump back to the setjmp, whose function then returns false.
    store_error(static_cast<char*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp)
{
}

[[noreturn]] void fail(const std::string& name, const char* reason)
{
    // With an empty name the text reads "PNG not decoded: too large"; with a name, "PNG a.png not
    // decoded: too large".
    KQ_THROW_UNREACHABLE("PNG " + (name.empty() ? std::string() : name + " ") + "not decoded: " + reason);
}

// Reading -------------------------------------------------------------------

struct ReadState
{
    png_structp m_png;
    png_infop m_info;
    std::istream* m_stream;
    DecodeMode m_mode;
    png_uint_32 m_width;
    png_uint_32 m_height;
    int m_channels;
    int m_bit_depth;
    size_t m_row_bytes;
    char m_error[error_text_size];
};

// Called from inside libpng, so no exception may leave it. Asking for 8 bytes when 5 remain gives
// gcount 5 and false.
bool read_exactly(std::istream& stream, void* data, size_t length) noexcept
{
    try {
        stream.read(static_cast<char*>(data), std::streamsize(length));
        return size_t(stream.gcount()) == length;
    } catch (...) {
        return false;
    }
}

// The io pointer is the ReadState registered by png_set_read_fn.
void on_read(png_structp png, png_bytep data, size_t length)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (!read_exactly(*state->m_stream, data, length)) {
        png_error(png, "unexpected end of data");
    }
}

bool read_header(ReadState& s)
{
    s.m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s.m_error, on_error, on_warning);
    if (s.m_png == nullptr) {
        store_error(s.m_error, "no reader");
        return false;
    }
    s.m_info = png_create_info_struct(s.m_png);
    if (s.m_info == nullptr) {
        store_error(s.m_error, "no reader");
        return false;
    }
    // Any png_error from here to the end of this function, header reading included, lands here.
    if (setjmp(png_jmpbuf(s.m_png))) {
        return false;
    }
    png_set_read_fn(s.m_png, &s, on_read);
    // decode_png has already consumed the 8 signature bytes, so libpng must not expect them again.
    png_set_sig_bytes(s.m_png, 8);
    // libpng refuses a wider or taller header during png_read_info; the total pixel count is
    // checked later in decode_png.
    png_set_user_limits(s.m_png, Image::max_side, Image::max_side);
    png_read_info(s.m_png, s.m_info);

    // Everything arrives as 8-bit samples: palettes become RGB, short grey
    // samples are widened, transparency chunks become alpha (or, for grey
    // output, are dropped with the alpha).
    if (s.m_mode == dm_grey) {
        png_set_palette_to_rgb(s.m_png);
        png_set_expand_gray_1_2_4_to_8(s.m_png);
        png_set_strip_alpha(s.m_png);
        if ((png_get_color_type(s.m_png, s.m_info) & PNG_COLOR_MASK_COLOR) != 0) {
            // PNG_ERROR_ACTION_NONE converts colour to grey without complaint; -1, -1 keeps
            // libpng's default weights.
            png_set_rgb_to_gray_fixed(s.m_png, PNG_ERROR_ACTION_NONE, -1, -1);
        }
    } else {
        png_set_expand(s.m_png);
        // Four bytes a pixel as an image holds them (grey fills red, green and
        // blue; alpha 255 where there is none): no second, widened copy.
        png_set_gray_to_rgb(s.m_png);
        // Only images without alpha get the filler byte, 255, after their colour bytes.
        png_set_add_alpha(s.m_png, 0xFF, PNG_FILLER_AFTER);
        if (s.m_mode == dm_bgra) {
            // Swaps red and blue, so each pixel becomes blue, green, red, alpha.
            png_set_bgr(s.m_png);
        }
    }
    // 16-bit samples are scaled down to 8, which the bit depth check in decode_png expects.
    png_set_scale_16(s.m_png);
    // Lets png_read_image run all passes of an interlaced file itself.
    png_set_interlace_handling(s.m_png);
    // After this call the getters below report the layout after the transformations, not as
    // stored.
    png_read_update_info(s.m_png, s.m_info);

    s.m_width = png_get_image_width(s.m_png, s.m_info);
    s.m_height = png_get_image_height(s.m_png, s.m_info);
    s.m_channels = png_get_channels(s.m_png, s.m_info);
    s.m_bit_depth = png_get_bit_depth(s.m_png, s.m_info);
    s.m_row_bytes = png_get_rowbytes(s.m_png, s.m_info);
    return true;
}

bool read_rows(ReadState& s, png_bytepp rows)
{
    // A setjmp of its own: read_header has returned, so the jump buffer it set no longer points at
    // a live frame.
    if (setjmp(png_jmpbuf(s.m_png))) {
        return false;
    }
    png_read_image(s.m_png, rows);
    return true;
}

struct ReadGuard
{
    ReadState& m_state;
    ~ReadGuard()
    {
        if (m_state.m_png != nullptr) {
            // m_png is null when creation failed; m_info may still be null when only the info
            // structure failed.
            png_destroy_read_struct(&m_state.m_png, m_state.m_info != nullptr ? &m_state.m_info : nullptr, nullptr);
        }
    }
};

// Writing -------------------------------------------------------------------

struct WriteState
{
    png_structp m_png;
    png_infop m_info;
    std::ostream* m_stream;
    const uint8_t* m_pixels;
    png_uint_32 m_width;
    png_uint_32 m_height;
    int m_color_type;
    size_t m_row_bytes;
    char m_error[error_text_size];
};

bool write_exactly(std::ostream& stream, const void* data, size_t length) noexcept
{
    try {
        stream.write(static_cast<const char*>(data), std::streamsize(length));
        // Any failure bit makes the write count as failed.
        return stream.good();
    } catch (...) {
        return false;
    }
}

void flush_stream(std::ostream& stream) noexcept
{
    try {
        // A failed flush marks the stream bad so the caller can still see it after libpng returns.
        if (!stream.flush()) {
            stream.setstate(std::ios::badbit);
        }
    } catch (...) {
    }
}

void on_write(png_structp png, png_bytep data, size_t length)
{
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    if (!write_exactly(*state->m_stream, data, length)) {
        png_error(png, "the stream takes no more data");
    }
}

void on_flush(png_structp png)
{
    flush_stream(*static_cast<WriteState*>(png_get_io_ptr(png))->m_stream);
}

bool write_all(WriteState& s)
{
    s.m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, s.m_error, on_error, on_warning);
    if (s.m_png == nullptr) {
        store_error(s.m_error, "no writer");
        return false;
    }
    s.m_info = png_create_info_struct(s.m_png);
    if (s.m_info == nullptr) {
        store_error(s.m_error, "no writer");
        return false;
    }
    if (setjmp(png_jmpbuf(s.m_png))) {
        return false;
    }
    png_set_write_fn(s.m_png, &s, on_write, on_flush);
    // Always 8 bits per sample, no interlacing; the colour type comes from the image's byte depth.
    png_set_IHDR(s.m_png, s.m_info, s.m_width, s.m_height, 8, s.m_color_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.m_png, s.m_info);
    // Last row first: the files are read back bottom-up (font textures).
    for (png_uint_32 row = s.m_height; row-- > 0;) {
        // For a height of 3 the rows go out in the order 2, 1, 0.
        png_write_row(s.m_png, s.m_pixels + size_t(row) * s.m_row_bytes);
    }
    png_write_end(s.m_png, nullptr);
    return true;
}

struct WriteGuard
{
    WriteState& m_state;
    ~WriteGuard()
    {
        if (m_state.m_png != nullptr) {
            png_destroy_write_struct(&m_state.m_png, m_state.m_info != nullptr ? &m_state.m_info : nullptr);
        }
    }
};

} // namespace

void decode_png(std::istream& stream, DecodeMode mode, const PixelTargetOf& target_of, const std::string& name)
{
    png_byte signature[8];
    // Checked before any libpng structure exists; a stream shorter than 8 bytes fails here.
    if (!read_exactly(stream, signature, sizeof signature) || png_sig_cmp(signature, 0, sizeof signature) != 0) {
        fail(name, "no PNG signature");
    }

    ReadState state;
    // Zeroed so the guard sees null pointers when creation fails before they are set.
    std::memset(&state, 0, sizeof state);
    state.m_stream = &stream;
    state.m_mode = mode;
    // Declared after the state, so it is destroyed first and frees libpng on every exit, a
    // throwing target_of included.
    const ReadGuard guard{state};
    if (!read_header(state)) {
        fail(name, state.m_error);
    }

    // Each side may pass max_side and the total still fail: 8192 x 8192 is about 67 million pixels
    // against a limit of about 16.7 million.
    if (!Image::fits_decoder_limits(state.m_width, state.m_height)) {
        fail(name, "too large");
    }
    // Zero means dm_as_stored, which accepts any count from 1 to 4.
    const uint32_t expected_channels = mode == dm_grey ? 1 : mode == dm_bgra ? 4 : 0;
    // Each libpng row must be exactly width x channels bytes, the size the target's rows are
    // given.
    if (state.m_width == 0 || state.m_height == 0 || state.m_bit_depth != 8 || state.m_channels < 1
        || state.m_channels > 4 || (expected_channels != 0 && uint32_t(state.m_channels) != expected_channels)
        || state.m_row_bytes != size_t(state.m_width) * size_t(state.m_channels)) {
        fail(name, "unsupported layout");
    }

    const PixelTarget target = target_of(state.m_width, state.m_height, uint32_t(state.m_channels));
    // One pointer per row, m_pitch apart: with a pitch of 400, row 2 starts at byte 800.
    std::vector<png_bytep> rows(state.m_height);
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = target.m_bytes + y * target.m_pitch;
    }
    if (!read_rows(state, rows.data())) {
        fail(name, state.m_error);
    }
}

RawPixels read_png(std::istream& stream, DecodeMode mode, const std::string& name)
{
    RawPixels raw;
    decode_png(stream, mode,
               [&raw](uint32_t width, uint32_t height, uint32_t channels) {
                   raw.m_width = width;
                   raw.m_height = height;
                   raw.m_channels = channels;
                   // Sizes the buffer from the checked header: 100 x 50 pixels of 4 channels take
                   // 20000 bytes, pitch 400.
                   raw.m_bytes.resize(size_t(width) * height * channels);
                   return PixelTarget{raw.m_bytes.data(), size_t(width) * channels};
               },
               name);
    return raw;
}


void write_png(std::ostream& stream, const Image& image)
{
    const uint32_t bytes_per_pixel = image.bytes_per_pixel();
    const int color_type = int(byte_depth_to_png_color_type(bytes_per_pixel));
    const size_t row_bytes = size_t(image.width()) * bytes_per_pixel;
    // An RGB image 10 wide and 2 high must hold exactly 60 bytes.
    if (image.width() <= 0 || image.height() <= 0 || image.pixels().size() != row_bytes * size_t(image.height())) {
        KQ_THROW_UNREACHABLE("PNG not written: the image is empty or its pixels do not match its size");
    }

    WriteState state;
    std::memset(&state, 0, sizeof state);
    state.m_stream = &stream;
    state.m_pixels = image.pixels().data();
    state.m_width = png_uint_32(image.width());
    state.m_height = png_uint_32(image.height());
    state.m_color_type = color_type;
    state.m_row_bytes = row_bytes;
    const WriteGuard guard{state};
    if (!write_all(state)) {
        // m_error holds libpng's message or the creation failure text.
        KQ_THROW_UNREACHABLE(std::string("PNG not written: ") + state.m_error);
    }
}

} // namespace kq::image
