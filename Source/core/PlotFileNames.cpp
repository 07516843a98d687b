/*
 * Builds the proposed file name from a title chosen by kind, a fixed word and the file type. The
 * switches have no default branch, so a new kind needs a case in both.
 */
#include "PlotFileNames.h"

#include <algorithm>

namespace orvane {

const char* plotSaveFileType(PlotSaveKind kind) {
    switch (kind) {
    case PlotSaveKind::Parameters:
    case PlotSaveKind::Results:
        return "txt";
    case PlotSaveKind::TIFF:
        return "tif";
    case PlotSaveKind::PDF:
        return "pdf";
    case PlotSaveKind::SVG:
        return "svg";
    case PlotSaveKind::PNG:
        return "png";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

std::string fileNameSafe(std::string_view title) {
    std::string name(title);
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

std::string plotSaveFileName(PlotSaveKind kind, std::string_view longTitle, std::string_view plotTitle) {
    std::string name;
    switch (kind) {
    case PlotSaveKind::Parameters:
        name = std::string(longTitle) + " Parameters";
        break;
    case PlotSaveKind::Results:
        name = std::string(longTitle) + " Results";
        break;
    case PlotSaveKind::TIFF:
    case PlotSaveKind::PDF:
    case PlotSaveKind::SVG:
    case PlotSaveKind::PNG:
        name = std::string(plotTitle) + " Plot";
        break;
    }
    // The slash replacement covers the title and the added word: "a/b" saved as Results gives "a-b
    // Results.txt".
    return fileNameSafe(name) + "." + plotSaveFileType(kind);
}

} // namespace orvane
