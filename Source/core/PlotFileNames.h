// The file names a plot's saves propose, and titles made fit to stand in a file name.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// What a plot view saves: its two reports as text, its picture in four formats.
enum class PlotSaveKind { Parameters, Results, TIFF, PDF, SVG, PNG };

// The file type of a save: "txt", "tif", "pdf", "svg" or "png".
const char* plotSaveFileType(PlotSaveKind kind);

// A title as part of a file name: a slash would make the name a path into another folder, so each one
// becomes "-". Anything else stays as it is.
std::string fileNameSafe(std::string_view title);

// The reports are named after the record's long title ("<long title> Parameters.txt", "<long title>
// Results.txt"), the pictures after the title as drawn ("<plot title> Plot.tif", .pdf, .svg, .png).
std::string plotSaveFileName(PlotSaveKind kind, std::string_view longTitle, std::string_view plotTitle);

} // namespace orvane
