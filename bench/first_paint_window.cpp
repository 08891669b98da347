// The floor of the start benchmark: the least a Qt program can do to put a frame on the screen.
// It opens a raster window of the simulator's size, paints it once in black and, once that
// frame has been flushed to the window system, prints "first-frame-ns N" (CLOCK_MONOTONIC in ns)
// and quits, as the simulator does with --exit-when-ready.
//   first_paint_window [WIDTHxHEIGHT]   (default 640x1136: the phone at zoom 1)
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QRegularExpression>
#include <cstdio>
#include <ctime>

namespace {
class FirstPaintWindow : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
    p.end();
    painted_ = true;
  }
  // The paint is drawn and flushed inside the base class's handling of the event.
  bool event(QEvent* event) override {
    const bool handled = QRasterWindow::event(event);
    if (painted_ && !reported_) {
      reported_ = true;
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::printf("first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fflush(stdout);
      QCoreApplication::exit(0);
    }
    return handled;
  }

 private:
  bool painted_ = false;
  bool reported_ = false;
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
