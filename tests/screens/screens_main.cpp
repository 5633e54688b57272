// sonvela-screens: draws every window, page and tab of the program, with the device simulator's
// factory data, into PNG files: <folder>/<window>-<dpi>dpi.png, at 96 and at 120 dots per inch.
//
//   sonvela-screens build/screens        (one run per dpi: --dpi=96 or --dpi=120)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "screen_walk.h"

int main(int argc, char** argv) {
    int dpi = 96;
    std::string folder = "build/screens";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dpi=", 6) == 0) {
            dpi = std::atoi(argv[i] + 6);
        } else if (argv[i][0] != '-') {
            folder = argv[i];
        }
    }
    sonvela::screens::UseScreen(dpi);
    QApplication app(argc, argv);
    QDir().mkpath(QString::fromStdString(folder));
    int faults = 0;
    sonvela::screens::WalkWindows([&](const sonvela::screens::Sight& sight) {
        const QString file = QDir(QString::fromStdString(folder))
                                 .filePath(QStringLiteral("%1-%2dpi.png").arg(QString::fromStdString(sight.name)).arg(dpi));
        // A dialog over the window it opens from, where it stands: as a person sees it.
        if (!sonvela::screens::AsSeen(sight).save(file)) std::fprintf(stderr, "cannot write %s\n", file.toUtf8().constData());
        std::printf("%s\n", file.toUtf8().constData());
        std::vector<std::string> notes;
        for (const std::string& f : sonvela::screens::AuditWindow(sight, &notes)) {
            std::printf("  %s\n", f.c_str());
            ++faults;
        }
        for (const std::string& n : notes) std::printf("  note: %s\n", n.c_str());
    });
    std::printf("%d faults\n", faults);
    return 0;
}
