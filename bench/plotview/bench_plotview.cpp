// Drawing a huge data curve: a frame of the plot view (whole drawing pass, the curve reduced to what each
// pixel column shows) against a plain QPainter polyline through every point, for 10^4, 10^5 and 10^6
// points, with how far the two pictures differ.
#include "Curve.h"
#include "PlotView.h"
#include "RecordKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace orvane;

namespace {

constexpr int viewWidth = 800;
constexpr int viewHeight = 600;

// A random walk around a slow wave: every pixel column holds a dense zigzag.
DictionaryPtr noisyPlot(int n) {
    auto t = makeColumn(), x = makeColumn();
    t->reserve(n);
    x->reserve(n);
    std::uint64_t s = 12345;
    double walk = 0;
    for (int i = 0; i < n; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        walk += (static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5) * 1000.0 / std::sqrt(n);
        t->push_back(i);
        x->push_back(walk + 20 * std::sin(i * 12.0 / n));
    }
    auto plot = makeDictionary();
    plot->set(keys::longTitle, "bench");
    plot->set(keys::xAxisLabel, "t");
    plot->set(keys::yAxisLabel, "x");
    plot->set(keys::xTicks, 10);
    plot->set(keys::yTicks, 10);
    auto curves = makeList();
    curves->push_back(Value(Curve::curveWithX(Value(t), Value(x), Color{0, 0, 0.8, 1})));
    plot->set(keys::curves, curves);
    return plot;
}

// Best of a few runs, in milliseconds.
template <class F> double timeOf(F&& f, int runs) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Pixels where some channel differs by more than a quarter of its range, and the mean difference.
std::pair<double, double> difference(const QImage& a, const QImage& b) {
    long long differing = 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = std::abs(qRed(pa[x]) - qRed(pb[x]));
            const int dg = std::abs(qGreen(pa[x]) - qGreen(pb[x]));
            const int db = std::abs(qBlue(pa[x]) - qBlue(pb[x]));
            sum += (dr + dg + db) / 3.0;
            if (std::max({dr, dg, db}) > 64)
                ++differing;
        }
    }
    const double pixels = static_cast<double>(a.width()) * a.height();
    return {100.0 * differing / pixels, sum / pixels};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PlotView view;
    view.resize(viewWidth, viewHeight);
    std::printf("Huge data curve in a %d x %d view (best of several frames, milliseconds)\n", viewWidth,
                viewHeight);
    std::printf("%10s %14s %14s %8s %12s %12s\n", "points", "plain (ms)", "plot view (ms)", "ratio",
                "pixels >25%", "mean diff");
    std::printf(
        "(pixels >25%%: share of the view's pixels where the reduced frame and a frame of every point\n"
        " differ by more than a quarter in some channel; mean diff: mean difference per pixel, 0-255)\n");
    for (int n : {10000, 100000, 1000000}) {
        auto plot = noisyPlot(n);
        view.displayPlot(plot);
        const int runs = n >= 1000000 ? 3 : 10;

        QImage frame(view.size(), QImage::Format_RGB32);
        const double viewTime = timeOf(
            [&] {
                QPainter p(&frame);
                view.drawPlot(p, PlotView::Output::Bitmap, 1.0);
            },
            runs);

        // The plain way: map every point, one antialiased polyline, same pen and clip.
        const Dictionary& curve = *(*plot->get(keys::curves).list())[0].dictionary();
        const Column& xs = *curve.get(keys::xData).column();
        const Column& ys = *curve.get(keys::yData).column();
        const PlotGeometry& g = view.geometry();
        QImage plain(view.size(), QImage::Format_RGB32);
        std::vector<QPointF> points(static_cast<std::size_t>(n));
        const double plainTime = timeOf(
            [&] {
                plain.fill(Qt::white);
                QPainter p(&plain);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(QColor(0, 0, 204), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
                for (int i = 0; i < n; ++i) {
                    const Point q = g.pixelPointFromDataPoint({xs[i], ys[i]});
                    points[i] = QPointF(q.x + 0.5, viewHeight - q.y + 0.5);
                }
                p.drawPolyline(points.data(), n);
            },
            runs);

        // The picture: the same pass with every point against the reduced one.
        QImage full(view.size(), QImage::Format_RGB32);
        {
            QPainter p(&full);
            view.drawPlot(p, PlotView::Output::BitmapEveryPoint, 1.0);
        }
        const auto [differing, mean] = difference(frame, full);
        std::printf("%10d %14.2f %14.2f %8.3f %11.3f%% %12.3f\n", n, plainTime, viewTime,
                    viewTime / plainTime, differing, mean);
        if (argc > 1 && n == 1000000) {
            frame.save(QString("%1/reduced.png").arg(argv[1]));
            full.save(QString("%1/every-point.png").arg(argv[1]));
        }
    }
    std::printf("target at 10^6 points: ratio <= 0.100\n");
    return 0;
}
