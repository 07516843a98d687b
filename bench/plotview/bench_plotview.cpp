// Drawing a huge data curve, for 10^4 to 10^7 points:
// - frames of the plot view (the whole drawing pass, the curve reduced to what each pixel column shows) in
//   full view and zoomed to 1/100 of the x range, median and worst of 15, against the 16 ms frame budget
//   and against a plain QPainter polyline through every point; and the time the plot takes to be shown
//   (when its curve is indexed);
// - how far the reduced frame differs from one drawn through every point;
// - the vector exports (PDF, SVG): time and size, and how far their reduced curve, rasterised, differs
//   from every point drawn at the same resolution.
#include "Curve.h"
#include "PlotView.h"
#include "RecordKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <QFileInfo>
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

// The median and the worst of 15 frames, in milliseconds.
std::pair<double, double> frames(PlotView& view) {
    QImage frame(view.size(), QImage::Format_RGB32);
    std::vector<double> times;
    for (int r = 0; r < 15; ++r) {
        QElapsedTimer timer;
        timer.start();
        QPainter p(&frame);
        view.drawPlot(p, PlotView::Output::Bitmap, 1.0);
        p.end();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[7], times.back()};
}

QImage drawn(PlotView& view, PlotView::Output output, double scale) {
    QImage image(view.size() * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.scale(scale, scale);
    view.drawPlot(p, output, scale);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it is measured
    PlotView view;
    view.resize(viewWidth, viewHeight);
    constexpr double budget = 16.0;

    std::printf("Frames of a huge data curve in a %d x %d view (milliseconds; frame budget %.0f ms)\n",
                viewWidth, viewHeight, budget);
    std::printf("%10s %12s %12s %12s %12s %12s %8s %10s\n", "points", "plain", "full median", "full worst",
                "1/100 median", "1/100 worst", "budget", "shown");
    // The first frame of a process loads the fonts: drawn before any is timed.
    view.displayPlot(noisyPlot(100));
    frames(view);
    for (int n : {10000, 100000, 1000000, 10000000}) {
        auto plot = noisyPlot(n);
        // Showing the plot indexes its curve once, so that no frame pays for it.
        QElapsedTimer shown;
        shown.start();
        view.displayPlot(plot);
        const double showTime = shown.nsecsElapsed() / 1e6;
        const Rect whole = view.viewRect();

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
            n >= 10000000 ? 1 : 3);

        const auto [fullMedian, fullWorst] = frames(view);
        view.setViewRect(
            Rect(whole.minX() + whole.width() * 0.45, whole.minY(), whole.width() / 100, whole.height()));
        const auto [zoomMedian, zoomWorst] = frames(view);
        view.setViewRect(whole);
        const bool met = std::max(fullWorst, zoomWorst) <= budget;
        std::printf("%10d %12.2f %12.2f %12.2f %12.2f %12.2f %8s %10.2f\n", n, plainTime, fullMedian,
                    fullWorst, zoomMedian, zoomWorst, met ? "met" : "MISSED", showTime);
    }

    std::printf(
        "\nThe reduced frame against every point drawn (pixels >25%%: share of the view's pixels where some\n"
        "channel differs by more than a quarter; mean diff: mean difference per pixel, 0-255)\n");
    std::printf("%10s %12s %12s\n", "points", "pixels >25%", "mean diff");
    for (int n : {10000, 1000000}) {
        view.displayPlot(noisyPlot(n));
        const QImage frame = drawn(view, PlotView::Output::Bitmap, 1.0);
        const QImage full = drawn(view, PlotView::Output::BitmapEveryPoint, 1.0);
        const auto [differing, mean] = difference(frame, full);
        std::printf("%10d %11.3f%% %12.3f\n", n, differing, mean);
        if (argc > 1 && n == 1000000) {
            frame.save(QString("%1/reduced.png").arg(argv[1]));
            full.save(QString("%1/every-point.png").arg(argv[1]));
        }
    }

    std::printf(
        "\nVector exports (best of 3; target at 10^7 points: under 500 ms and 2 MB). The picture: the\n"
        "exported curve rasterised at %.0fx against every point drawn at %.0fx\n",
        PlotView::rasterScale, PlotView::rasterScale);
    std::printf("%10s %10s %10s %10s %10s %12s %12s\n", "points", "PDF ms", "PDF MB", "SVG ms", "SVG MB",
                "pixels >25%", "mean diff");
    QTemporaryDir dir;
    for (int n : {1000000, 10000000}) {
        view.displayPlot(noisyPlot(n));
        const QString pdf = dir.filePath("curve.pdf"), svg = dir.filePath("curve.svg");
        const double pdfTime = timeOf([&] { view.savePlotAsPDF(pdf); }, 3);
        const double svgTime = timeOf([&] { view.savePlotAsSVG(svg); }, 3);
        std::pair<double, double> picture{-1, -1};
        if (n == 1000000)
            picture = difference(drawn(view, PlotView::Output::Vector, PlotView::rasterScale),
                                 drawn(view, PlotView::Output::BitmapEveryPoint, PlotView::rasterScale));
        std::printf("%10d %10.1f %10.2f %10.1f %10.2f", n, pdfTime, QFileInfo(pdf).size() / 1e6, svgTime,
                    QFileInfo(svg).size() / 1e6);
        if (picture.first >= 0)
            std::printf(" %11.3f%% %12.3f\n", picture.first, picture.second);
        else
            std::printf(" %12s %12s\n", "-", "-");
    }
    return 0;
}
