// The batch mode: runs documents without windows through the same documents, engine and drawing as the
// application, and writes their plots, reports and trial tables into a folder.
//
//   Orvane --batch [--output DIR] [--format LIST] [--size WxH] [--set NAME=VALUE]...
//                  [--setting KEY=VALUE]... (FILE | --new KIND)...
//
// Exit status 0 when every document calculated and every file was written; 1 after failures (one line
// each on standard error, the rest still tried); 2 for wrong options (with the usage text).
#pragma once

#include <QStringList>

class QTextStream;

namespace BatchRunner {

// The usage text.
QString usage();

// Runs the batch; args are the words after "--batch". Needs a QApplication (offscreen is enough).
int run(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace BatchRunner
