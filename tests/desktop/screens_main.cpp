// The saved places' tests run offscreen on three screens of different sizes: the primary
// one away from the origin, a wider one left of it at the origin, a small one below it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/qt/application.h"

namespace {

constexpr char Screens[] = R"({"screens": [
    {"name": "Main", "x": 1600, "y": 0, "width": 1280, "height": 1024},
    {"name": "Side", "x": 0, "y": 0, "width": 1600, "height": 900},
    {"name": "Small", "x": 1600, "y": 1024, "width": 800, "height": 600}
]})";

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir folder;
    std::string config = folder.filePath("screens.json").toStdString();
    std::ofstream(config) << Screens;
    // The first screen of the list is the primary one. Whatever the tester's desktop sets.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    if (!InitPresentation(argc, argv))
        return 1;
    int status = RUN_ALL_TESTS();
    EndPresentation();
    return status;
}
