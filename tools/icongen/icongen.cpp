// Makes the desktop's icons from the game's own 32 x 32 icon: one PNG a size, scaled nearest
// neighbour so the pixel art stays crisp (never smoothed into a blur).
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: icongen ICON.bmp OUT_DIR SIZE...\n");
    return 2;
  }
  QImage icon(QString::fromLocal8Bit(argv[1]), "BMP");
  if (icon.isNull()) {
    std::fprintf(stderr, "icongen: %s: not a readable bitmap\n", argv[1]);
    return 1;
  }
  const std::string out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) return 2;
    QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const std::string path = out + "/" + std::to_string(size) + ".png";
    if (!scaled.save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
