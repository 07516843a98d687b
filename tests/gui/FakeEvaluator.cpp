// A stand-in for the engine: each argument is a step.
//   w:TEXT   write TEXT (\n, \t and \\ escapes) and flush     s:MS   sleep MS milliseconds
//   x:CODE   exit with CODE                                   h      wait until terminated
// SIGTERM ends it at once with status 0, as it ends the engine.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
void onTerm(int) {
    _exit(0);
}

std::string unescape(const char* s) {
    std::string out;
    for (; *s; ++s) {
        if (*s == '\\' && s[1]) {
            ++s;
            out += *s == 'n' ? '\n' : *s == 't' ? '\t' : *s;
        } else {
            out += *s;
        }
    }
    return out;
}
} // namespace

int main(int argc, char** argv) {
    std::signal(SIGTERM, onTerm);
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "w:", 2) == 0) {
            const std::string text = unescape(a + 2);
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        } else if (std::strncmp(a, "s:", 2) == 0) {
            usleep(static_cast<useconds_t>(std::atoi(a + 2)) * 1000);
        } else if (std::strncmp(a, "x:", 2) == 0) {
            return std::atoi(a + 2);
        } else if (std::strcmp(a, "h") == 0) {
            for (;;)
                pause();
        }
    }
    return 0;
}
