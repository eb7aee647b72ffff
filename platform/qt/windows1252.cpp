// Windows-1252, the program's 8-bit text, to and from Qt's text. Bytes 0x80 to 0x9F map
// through a table; a character that Windows-1252 does not have becomes "?".
#include "platform/qt/windows1252.h"

#include <QList>

namespace {

// Windows-1252 from 0x80 to 0x9F; the five undefined positions keep their C1 code.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString TextFromWindows1252(const QByteArray& text)
{
    QString result;
    result.reserve(text.size());
    for (char byte : text) {
        auto c = static_cast<unsigned char>(byte);
        result.append(c >= 0x80 && c < 0xA0 ? QChar(HighControls[c - 0x80]) : QChar(c));
    }
    return result;
}

QByteArray Windows1252FromText(const QString& text)
{
    QByteArray result;
    result.reserve(text.size());
    AppendWindows1252(&result, text);
    return result;
}

void AppendWindows1252(QByteArray* result, QStringView text)
{
    qsizetype start = result->size();
    result->resize(start + text.size()); // never more bytes than 16-bit units
    char* out = result->data() + start;
    for (qsizetype at = 0; at < text.size(); ++at) {
        char16_t c = text[at].unicode();
        char byte = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c)) {
            // A character beyond 16 bits is one "?" too.
            if (at + 1 < text.size() && text[at + 1].isLowSurrogate())
                ++at;
        } else {
            for (int i = 0; i < 32; ++i)
                if (HighControls[i] == c)
                    byte = static_cast<char>(0x80 + i);
        }
        *out++ = byte;
    }
    result->truncate(out - result->constData());
}

QString TextOfTitle(const QByteArray& text)
{
    return QByteArrayView(text).isValidUtf8() ? QString::fromUtf8(text) : TextFromWindows1252(text);
}
