// symbolmasks <header> <symbol> <size>...: writes the symbol's coverage at each size, one byte a
// pixel, as a C++ header.

#include "views/Theme.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdio>

// Returns 2 for bad arguments and 1 for an unknown symbol or a failed write. The whole header is
// built in memory first, so neither a bad size nor an unknown symbol touches the output file.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: symbolmasks <header> <symbol> <size>...\n");
        return 2;
    }
    // No display at build time; the symbol is drawn into an image alone.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString symbol = QString::fromUtf8(argv[2]);
    if (!Theme::hasSymbol(symbol)) {
        std::fprintf(stderr, "symbolmasks: no symbol %s\n", argv[2]);
        return 1;
    }

    QByteArray header = "// Made by tools/symbolmasks from the symbol \"" + symbol.toUtf8() +
                        "\" at build time.\n#pragma once\n\nnamespace SymbolMasks {\n\n";
    QByteArray list;
    for (int i = 3; i < argc; ++i) {
        bool number = false;
        const int size = QByteArray(argv[i]).toInt(&number);
        // toInt clears the flag for text such as "12px" and for values that overflow int. At the
        // top size, 256, an array has 65536 entries.
        if (!number || size <= 0 || size > 256) {
            std::fprintf(stderr, "symbolmasks: not a size: %s\n", argv[i]);
            return 2;
        }
        const QImage drawn = Theme::symbolImage(symbol, size, Qt::black);
        // The size names the array, 16 giving k16, so each size should be passed once.
        const QByteArray name = "k" + QByteArray::number(size);
        header += "inline constexpr unsigned char " + name + "[] = {";
        for (int y = 0; y < size; ++y) {
            header += "\n   ";
            // Only alpha is kept, so the black passed above never reaches the header. Pixel (x, y)
            // lands at y * size + x: at size 16, (3, 2) is entry 35.
            for (int x = 0; x < size; ++x)
                header += ' ' + QByteArray::number(qAlpha(drawn.pixel(x, y))) + ',';
        }
        header += "\n};\n";
        list += "    {" + QByteArray::number(size) + ", " + name + "},\n";
    }
    // The table comes last because its rows name the arrays and need Mask declared.
    header +=
        "\nstruct Mask {\n    int size;\n    const unsigned char* coverage; // size x size, row by row\n};\n"
        "inline constexpr Mask kMasks[] = {\n" +
        list + "};\n\n} // namespace SymbolMasks\n";

    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier header
    // intact.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size() || !file.commit()) {
        std::fprintf(stderr, "symbolmasks: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
