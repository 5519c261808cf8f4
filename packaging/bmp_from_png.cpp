// Writes a PNG image as a 24-bit BMP file, the form the reports' bitmaps take. The build draws
// the shipped logos as SVG, renders them to PNG and writes them with this.
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fputs("usage: bmp-from-png IN.png OUT.bmp\n", stderr);
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QImage image(in, "PNG");
    if (image.isNull()) {
        std::fprintf(stderr, "bmp-from-png: cannot read %s as PNG\n", argv[1]);
        return 1;
    }
    if (!image.convertToFormat(QImage::Format_RGB888).save(out, "BMP")) {
        std::fprintf(stderr, "bmp-from-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
