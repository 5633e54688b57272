// The link's windows on the Qt backend, on the offscreen screen of the dpi the command line names
// (--dpi=96 or --dpi=120; 96 when none).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "dpi.h"
#include "screen_walk.h"

int sonvela::testing_dpi::g_dpi = 96;

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dpi=", 6) == 0) sonvela::testing_dpi::g_dpi = std::atoi(argv[i] + 6);
    }
    sonvela::screens::UseScreen(sonvela::testing_dpi::g_dpi);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
