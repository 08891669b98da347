// The floor of the start benchmark: the least a Qt program can do to put a frame on the screen.
// It opens a raster window of the simulator's size, paints it once in black and quits at the end
// of that first paint, as the simulator does with --exit-when-ready.
//   first_paint_window [WIDTHxHEIGHT]   (default 640x1136: the phone at zoom 1)
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QRegularExpression>

namespace {
class FirstPaintWindow : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
    p.end();
    QCoreApplication::exit(0);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QSize size(640, 1136);
  if (argc > 1) {
    const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(QString::fromLocal8Bit(argv[1]));
    if (!m.hasMatch()) return 2;
    size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
  }
  FirstPaintWindow window;
  window.resize(size);
  window.show();
  return QGuiApplication::exec();
}
