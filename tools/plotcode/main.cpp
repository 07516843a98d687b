// plotcode FILE...: reads plot-code files, in order, into one root and prints the root as JSON.

#include "PlotCodeJson.h"
#include "PlotCodeParser.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A raw literal, so the quotes and the \r in it are printed as typed.
const char* const kHelp =
    R"(Usage: plotcode [--] FILE...
Reads the plot-code files in the order given into one root dictionary, as a
results window reads the engine's output, the run's generated code and the
plot template, and prints the root as JSON on standard output. A FILE of "-"
is standard input. Later files see, and may replace, what earlier ones defined.

JSON form of the values:
  string       "text"               (bytes kept; JSON escapes, a CR shows as \r)
  INT          {"int": 17}
  DBL          {"dbl": 0.25}        (17 significant digits; "nan", "inf", "-inf")
  CLR          {"clr": "#ff0000"}
  LIST         [ ... ]
  DICTIONARY   { "key": ... }       (keys in byte order)
  MATRIX       {"matrix": [["cell", ...], ...]}
  data column  {"column": [0, 10, 5]}
A value reached through a REF is printed in full at each place it stands.
A REF that cannot be followed is "", so a misspelt key shows up as "".

Options:
  -h, --help   show this text
  --           the remaining arguments are files

Exit status: 0 on success, 2 when a file cannot be read or the arguments are
wrong, 1 when the output cannot be written.
)";

// Appends to text, keeping zero bytes, as the length comes from fread and not from a terminator.
// fread gives 0 both at the end and on an error; ferror tells them apart.
bool readAll(std::FILE* file, std::string& text) {
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return !std::ferror(file);
}

// Reads the file named path; on failure says why on standard error.
bool readFile(const std::string& path, std::string& text) {
    if (path == "-") {
        if (readAll(stdin, text))
            return true;
        std::fprintf(stderr, "plotcode: cannot read standard input: %s\n", std::strerror(errno));
        return false;
    }
    // Binary mode, so no platform translates line ends and a CR reaches the parser.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "plotcode: cannot read '%s': %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // Cleared so that an old error is not reported as the reason for this one.
    errno = 0;
    const bool ok = readAll(file, text);
    // Kept before fclose, which may change errno. If the failed read left it at 0, the message
    // falls back to EIO.
    const int error = errno;
    std::fclose(file);
    if (!ok)
        std::fprintf(stderr, "plotcode: cannot read '%s': %s\n", path.c_str(),
                     std::strerror(error ? error : EIO));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Arguments are handled from left to right: help wins over files named before it, but an
        // unknown option standing earlier ends the program first.
        if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The length test lets a lone "-" through as a file name, meaning standard input. After
        // "--" this test is off, so "plotcode -- -x" reads a file called -x.
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "plotcode: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
        files.emplace_back(arg);
    }
    if (files.empty()) {
        std::fputs("Usage: plotcode [--] FILE...  (try --help)\n", stderr);
        return 2;
    }

    // One root for all files, so each is parsed into what the earlier ones left there. Printing
    // waits until the last file is parsed; if any cannot be read, the program ends with 2 and no
    // JSON is printed.
    auto root = orvane::makeDictionary();
    for (const std::string& path : files) {
        std::string text;
        if (!readFile(path, text))
            return 2;
        orvane::parsePlotCode(text, *root);
    }
    // stdout is buffered, so an error such as a full disk may show only at the flush; without it
    // the program could return 0 after losing output.
    if (!orvane::writePlotCodeJson(orvane::Value(root), stdout) || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "plotcode: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
