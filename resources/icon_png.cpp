// Writes icon 1 as a PNG file for the desktop's icon theme, each pixel of the icon drawn as
// a square of SCALE pixels: icon_png SCALE FILE. Run by the build; the image goes uncompressed
// (stored deflate blocks), which keeps the tool to the standard library.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Rgba {
    unsigned char red, green, blue, alpha;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

constexpr size_t StoredBlockLimit = 65535;

uint32_t Crc32(const Bytes& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t Adler32(const Bytes& bytes)
{
    uint32_t low = 1, high = 0;
    for (unsigned char byte : bytes) {
        low = (low + byte) % 65521;
        high = (high + low) % 65521;
    }
    return high << 16 | low;
}

void PutBig32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(Bytes& png, const char* type, const Bytes& data)
{
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    PutBig32(png, static_cast<uint32_t>(data.size()));
    png.insert(png.end(), typed.begin(), typed.end());
    PutBig32(png, Crc32(typed));
}

void PutLittle16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// A zlib stream of stored blocks: each a "last" flag, its length and the length's complement.
Bytes ZlibStored(const Bytes& raw)
{
    Bytes stream{0x78, 0x01};
    size_t at = 0;
    do {
        size_t count = std::min(StoredBlockLimit, raw.size() - at);
        auto length = static_cast<uint16_t>(count);
        stream.push_back(at + count == raw.size() ? 1 : 0);
        PutLittle16(stream, length);
        PutLittle16(stream, static_cast<uint16_t>(~length));
        auto block = raw.begin() + static_cast<long>(at);
        stream.insert(stream.end(), block, block + static_cast<long>(count));
        at += count;
    } while (at < raw.size());
    PutBig32(stream, Adler32(raw));
    return stream;
}

// The XPM text: "width height colours 1", a line "k c #RRGGBB" or "k c None" per colour,
// then one line of keys per row.
Image ImageOf(const char* const* xpm)
{
    Image image;
    int colours = 0, perPixel = 0;
    std::sscanf(xpm[0], "%d %d %d %d", &image.width, &image.height, &colours, &perPixel);
    Rgba table[256] = {};
    for (int i = 1; i <= colours; ++i) {
        const char* value = std::strstr(xpm[i], " c ") + 3;
        auto key = static_cast<unsigned char>(xpm[i][0]);
        if (*value == '#') {
            unsigned long rgb = std::strtoul(value + 1, nullptr, 16);
            table[key] = {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                          static_cast<unsigned char>(rgb), 255};
        }
    }
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
            image.pixels.push_back(table[static_cast<unsigned char>(xpm[1 + colours + row][column])]);
    return image;
}

// Each row starts with filter type 0 (none).
Bytes ScaledRows(const Image& image, int scale)
{
    Bytes rows;
    for (int y = 0; y < image.height * scale; ++y) {
        rows.push_back(0);
        for (int x = 0; x < image.width * scale; ++x) {
            const Rgba& pixel = image.pixels[static_cast<size_t>((y / scale) * image.width + x / scale)];
            rows.insert(rows.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
        }
    }
    return rows;
}

Bytes PngOf(const Image& image, int scale)
{
    constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr unsigned char EightBitRgba = 6;
    Bytes png(std::begin(Signature), std::end(Signature));
    Bytes header;
    PutBig32(header, static_cast<uint32_t>(image.width * scale));
    PutBig32(header, static_cast<uint32_t>(image.height * scale));
    header.insert(header.end(), {8, EightBitRgba, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibStored(ScaledRows(image, scale)));
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace

int main(int argc, char** argv)
{
    int scale = argc == 3 ? std::atoi(argv[1]) : 0;
    if (scale < 1) {
        std::fputs("usage: icon_png SCALE FILE\n", stderr);
        return 2;
    }
    Bytes png = PngOf(ImageOf(FindIconPicture(ApplicationIconResource)), scale);
    FILE* file = std::fopen(argv[2], "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        std::perror(argv[2]);
    return written ? 0 : 1;
}
