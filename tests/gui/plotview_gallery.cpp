// Renders a few typical plots to PNG files for a person to look at: a data curve, each special curve,
// a logarithmic axis, a grid, a zoomed range, large numbers, and a shown window under a real display.
// Usage: plotview_gallery OUTPUT_FOLDER [--window]   (--window shows a window and zooms in it: run it under
// xvfb-run and take screenshots)
#include "Curve.h"
#include "PlotView.h"
#include "PlotViewZoomTool.h"
#include "QtPicture.h"
#include "RecordKeys.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace orvane;

namespace {

DictionaryPtr plotRecord(const char* title, const char* x, const char* y, int xTicks, int yTicks) {
    auto p = makeDictionary();
    p->set(keys::longTitle, title);
    p->set(keys::shortTitle, title);
    p->set(keys::xAxisLabel, x);
    p->set(keys::yAxisLabel, y);
    p->set(keys::xTicks, xTicks);
    p->set(keys::yTicks, yTicks);
    p->set(keys::curves, makeList());
    return p;
}

void add(const DictionaryPtr& plot, const DictionaryPtr& curve) {
    plot->get(keys::curves).list()->push_back(Value(curve));
}

DictionaryPtr logistic(double r, double K, double n0, int steps, Color c) {
    auto t = makeColumn(), n = makeColumn();
    double x = n0;
    for (int i = 0; i <= steps; ++i) {
        t->push_back(i);
        n->push_back(x);
        x += r * x * (1 - x / K);
    }
    auto curve = Curve::curveWithX(Value(t), Value(n), c, "N");
    curve->set(keys::yPadding, 0.1);
    return curve;
}

QImage target() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.drawLine(QPointF(8, 0), QPointF(8, 16));
    p.drawLine(QPointF(0, 8), QPointF(16, 8));
    return img;
}

void save(PlotView& view, const QString& folder, const QString& name, double scale = 1.0) {
    view.renderImage(scale).save(folder + "/" + name + ".png");
}

// A real window: the plot with its zoom buttons; after a second a drag zooms into the middle, and a
// second and a half later the zoom-out button is clicked, then the drawing-parameters panel opens.
// Screenshots are for the caller to take.
int showWindow(QApplication& app) {
    auto growth = plotRecord("Population v Time", "Time", "Population Size", 10, 10);
    add(growth, logistic(0.3, 100, 2, 50, Color{0, 0, 1, 1}));
    add(growth, logistic(0.15, 80, 2, 50, Color{0.8, 0, 0, 1}));
    QWidget frame;
    frame.setWindowTitle("Plot");
    auto* layout = new QVBoxLayout(&frame);
    auto* buttons = new QHBoxLayout;
    auto* zoomOutButton = new QPushButton("Zoom Out");
    auto* unzoomButton = new QPushButton("Zoom All the Way Out");
    buttons->addWidget(zoomOutButton);
    buttons->addWidget(unzoomButton);
    buttons->addStretch();
    PlotView shown;
    layout->addWidget(&shown);
    layout->addLayout(buttons);
    PlotViewZoomTool tool;
    tool.setPlotView(&shown);
    tool.setZoomOutButton(zoomOutButton);
    tool.setUnzoomButton(unzoomButton);
    shown.displayPlot(growth);
    shown.toggleDisplayGrid();
    frame.resize(520, 440);
    frame.show();
    QTimer::singleShot(1000, &shown, [&] {
        const QPoint from(shown.width() / 4, shown.height() / 4), to(shown.width() / 2, shown.height() / 2);
        QTest::mousePress(&shown, Qt::LeftButton, {}, from);
        QTest::mouseMove(&shown, (from + to) / 2);
        QTest::mouseMove(&shown, to);
        QTest::mouseRelease(&shown, Qt::LeftButton, {}, to);
    });
    QTimer::singleShot(2500, zoomOutButton, &QPushButton::click);
    QTimer::singleShot(3200, &shown, &PlotView::editDrawingParameters);
    QTimer::singleShot(4500, &app, &QApplication::quit);
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    const bool window = argc > 2 && QString(argv[2]) == "--window";

    PlotView view;
    view.resize(500, 375);
    if (window)
        return showWindow(app);
    PlotViewZoomTool zoom;
    zoom.setPlotView(&view);

    // A data curve.
    auto growth = plotRecord("Population v Time", "Time", "Population Size", 10, 10);
    add(growth, logistic(0.3, 100, 2, 50, Color{0, 0, 1, 1}));
    add(growth, logistic(0.15, 80, 2, 50, Color{0.8, 0, 0, 1}));
    view.displayPlot(growth);
    save(view, folder, "1-data");
    save(view, folder, "1-data-export", PlotView::rasterScale);
    view.savePlotAsPDF(folder + "/1-data.pdf");
    view.savePlotAsSVG(folder + "/1-data.svg");
    view.savePlotAsTIFF(folder + "/1-data.tif");

    // Every special curve, with a data curve for scale.
    auto special = plotRecord("Special Curves", "Prey", "Predators", 10, 10);
    special->set(keys::xMin, 0.0);
    special->set(keys::xMax, 100.0);
    special->set(keys::yMin, 0.0);
    special->set(keys::yMax, 60.0);
    add(special, Curve::lineWithSlope(0.4, 5, Color{0, 0.6, 0, 1}, "line"));
    add(special, Curve::vLineWithX(30, Color{0.6, 0, 0.6, 1}, "vLine"));
    auto parabola = makeDictionary();
    parabola->set(keys::specialCurve, "parabola");
    parabola->set(keys::a, -0.02);
    parabola->set(keys::b, 2.0);
    parabola->set(keys::c, 0.0);
    parabola->set(keys::color, Color{0.9, 0.5, 0, 1});
    add(special, parabola);
    auto holling = makeDictionary();
    holling->set(keys::specialCurve, "Holling II isocline");
    holling->set(keys::K, 100.0);
    holling->set(keys::a, 1.0);
    holling->set(keys::m, 0.5);
    holling->set(keys::w, 0.1);
    holling->set(keys::color, Color{0, 0, 1, 1});
    add(special, holling);
    add(special, Curve::imageWithImage(QtPicture::fromImage(target()), 60, 40, 8, 8, 0.5));
    view.displayPlot(special);
    save(view, folder, "2-special");

    // A logarithmic axis with a grid.
    auto expo = plotRecord("Exponential Growth", "Generation", "N", 10, 10);
    auto t = makeColumn(), n = makeColumn();
    for (int i = 0; i <= 40; ++i) {
        t->push_back(i);
        n->push_back(5 * std::pow(1.4, i));
    }
    add(expo, Curve::curveWithX(Value(t), Value(n), Color{0, 0, 0, 1}));
    view.displayPlot(expo);
    save(view, folder, "3-linear-large-numbers");
    view.toggleLogLinearYAxis();
    save(view, folder, "4-log");
    view.toggleDisplayGrid();
    save(view, folder, "5-log-grid");
    view.toggleLogLinearYAxis();
    save(view, folder, "6-linear-grid");
    view.toggleDisplayGrid();

    // A zoomed range, with the red rectangle of a drag.
    view.displayPlot(growth);
    zoom.setAnimateZooming(false);
    zoom.zoomToRect(Rect(10, 20, 15, 50));
    save(view, folder, "7-zoomed");
    view.setZoomRect(Rect(14, 40, 5, 20));
    view.setZoomRectEnabled(true);
    save(view, folder, "8-zoom-rectangle");
    view.setZoomRectEnabled(false);

    // Wide labels in a small view: negative values above 1000 and long integers.
    auto wide = plotRecord("Deviation from the Mean", "Generation", "Difference", 10, 10);
    add(wide, Curve::curveWithX(Value(makeColumn({-150000, 0, 150000})),
                                Value(makeColumn({-100900, -100000, -100500})), Color{0, 0.5, 0, 1}));
    view.resize(320, 240);
    view.displayPlot(wide);
    save(view, folder, "10-wide-labels-small-view");
    view.resize(500, 375);

    // A noisy million-point curve, drawn reduced and in full.
    auto noisy = plotRecord("A Million Points", "t", "x", 10, 10);
    auto nt = makeColumn(), nx = makeColumn();
    std::uint64_t s = 12345;
    double walk = 0;
    for (int i = 0; i < 1000000; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        walk += (static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5);
        nt->push_back(i);
        nx->push_back(walk + 40 * std::sin(i / 50000.0));
    }
    add(noisy, Curve::curveWithX(Value(nt), Value(nx), Color{0, 0, 0.8, 1}));
    view.displayPlot(noisy);
    save(view, folder, "9-million-reduced");
    {
        QImage full(view.size(), QImage::Format_RGB32);
        QPainter p(&full);
        view.drawPlot(p, PlotView::Output::Vector, 1.0);
        p.end();
        full.save(folder + "/9-million-full.png");
    }

    return 0;
}
