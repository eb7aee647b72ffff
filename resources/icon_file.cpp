// Writes icon 1 for the desktop's icon theme: icon_file SIZE FILE writes a PNG file of SIZE by
// SIZE pixels (the icon's picture at its own size, its drawing at any other), icon_file svg
// FILE its drawing as SVG. Run by the build; the images go uncompressed (stored deflate
// blocks), which keeps the tool to the standard library.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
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

// Whether the shape covers the point (x, y) of the drawing's square.
bool Covers(const IconShape& shape, float x, float y)
{
    if (shape.kind == IconShape::Box) {
        // Within the box, and within the rounding's reach of the box it rounds.
        float r = shape.size;
        float dx = std::max({shape.x1 + r - x, 0.f, x - (shape.x2 - r)});
        float dy = std::max({shape.y1 + r - y, 0.f, y - (shape.y2 - r)});
        return x >= shape.x1 && x <= shape.x2 && y >= shape.y1 && y <= shape.y2 && dx * dx + dy * dy <= r * r;
    }
    // Within half the width of the line's nearest point.
    float vx = shape.x2 - shape.x1, vy = shape.y2 - shape.y1;
    float length = vx * vx + vy * vy;
    float along = length > 0 ? std::clamp(((x - shape.x1) * vx + (y - shape.y1) * vy) / length, 0.f, 1.f) : 0.f;
    float ex = shape.x1 + along * vx - x, ey = shape.y1 + along * vy - y;
    return ex * ex + ey * ey <= shape.size * shape.size / 4;
}

// Each pixel is the mean of 4 by 4 samples, each the colour of the topmost shape there or
// nothing.
Image ImageOfDrawing(std::span<const IconShape> drawing, int size)
{
    constexpr int Samples = 4;
    Image image{size, size, {}};
    float unit = 32.f / static_cast<float>(size * Samples); // the square's units per sample
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned red = 0, green = 0, blue = 0, covered = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    float px = (static_cast<float>(x * Samples + sx) + 0.5f) * unit;
                    float py = (static_cast<float>(y * Samples + sy) + 0.5f) * unit;
                    auto top = std::find_if(drawing.rbegin(), drawing.rend(),
                                            [&](const IconShape& shape) { return Covers(shape, px, py); });
                    if (top == drawing.rend())
                        continue;
                    red += top->rgb >> 16 & 0xFF;
                    green += top->rgb >> 8 & 0xFF;
                    blue += top->rgb & 0xFF;
                    ++covered;
                }
            auto mean = [&](unsigned sum) { return static_cast<unsigned char>(covered ? (sum + covered / 2) / covered : 0); };
            image.pixels.push_back({mean(red), mean(green), mean(blue),
                                    static_cast<unsigned char>((covered * 255 + Samples * Samples / 2) / (Samples * Samples))});
        }
    return image;
}

// Each row starts with filter type 0 (none).
Bytes RowsOf(const Image& image)
{
    Bytes rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const Rgba& pixel = image.pixels[static_cast<size_t>(y * image.width + x)];
            rows.insert(rows.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
        }
    }
    return rows;
}

Bytes PngOf(const Image& image)
{
    constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr unsigned char EightBitRgba = 6;
    Bytes png(std::begin(Signature), std::end(Signature));
    Bytes header;
    PutBig32(header, static_cast<uint32_t>(image.width));
    PutBig32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, EightBitRgba, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibStored(RowsOf(image)));
    PutChunk(png, "IEND", {});
    return png;
}

std::string ColourOf(unsigned rgb)
{
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06X", rgb & 0xFFFFFF);
    return colour;
}

Bytes SvgOf(std::span<const IconShape> drawing)
{
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    for (const IconShape& shape : drawing) {
        char element[200];
        if (shape.kind == IconShape::Box)
            std::snprintf(element, sizeof element, "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n",
                          shape.x1, shape.y1, shape.x2 - shape.x1, shape.y2 - shape.y1, shape.size,
                          ColourOf(shape.rgb).c_str());
        else
            std::snprintf(element, sizeof element,
                          "  <line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"%s\" stroke-width=\"%g\" "
                          "stroke-linecap=\"round\"/>\n",
                          shape.x1, shape.y1, shape.x2, shape.y2, ColourOf(shape.rgb).c_str(), shape.size);
        svg += element;
    }
    svg += "</svg>\n";
    return Bytes(svg.begin(), svg.end());
}

// The file's bytes for the first argument, or none when it names neither a size nor "svg".
Bytes FileOf(std::string_view kind)
{
    std::span<const IconShape> drawing = FindIconDrawing(ApplicationIconResource);
    if (kind == "svg")
        return SvgOf(drawing);
    int size = std::atoi(std::string(kind).c_str());
    if (size < 1 || size > 1024)
        return {};
    Image picture = ImageOf(FindIconPicture(ApplicationIconResource));
    return PngOf(size == picture.width ? picture : ImageOfDrawing(drawing, size));
}

} // namespace

int main(int argc, char** argv)
{
    Bytes bytes = argc == 3 ? FileOf(argv[1]) : Bytes();
    if (bytes.empty()) {
        std::fputs("usage: icon_file SIZE|svg FILE\n", stderr);
        return 2;
    }
    FILE* file = std::fopen(argv[2], "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        std::perror(argv[2]);
    return written ? 0 : 1;
}
