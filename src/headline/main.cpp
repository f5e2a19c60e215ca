// tallywick-headline [--json]: what `tallywick --headline` prints, from a binary that loads Qt Core
// and ICU alone. A status bar starts it every few seconds, and most of a start is loading libraries.
#include "base/Version.h"
#include "headline/Headline.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: tallywick-headline [--json]\n"
    "Print the newest post's views (else likes) from Tallywick's last refresh, for a\n"
    "status bar, as `tallywick --headline` does; --json prints waybar's form.\n"
    "\n"
    "  --json          text, tooltip and class \"stale\" for waybar\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n";

// An argument as a terminal may show it: control characters would move the cursor or worse.
std::string printable(const char* argument)
{
    std::string text(argument, std::min<size_t>(std::strlen(argument), 80));
    for (char& character : text) {
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f)
            character = '?';
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tallywick-headline %s\n", Version::text);
            return 0;
        } else {
            std::fprintf(stderr, "tallywick-headline: unknown option %s\n\n%s", printable(argv[i]).c_str(),
                         kUsage);
            return 2;
        }
    }
    // As `tallywick --headline` runs it, so that both print the same.
    QCoreApplication app(argc, argv);
    return Headline::run(json);
}
