// A second game at its end, for the tests of two games sharing one data
// folder: enters a score into the table there as the game does, the name box
// answered with the name given. Every message box is answered OK and printed
// on the standard output as "message: <text>".
//
//   highscore_entrant <data folder> <score> <name>
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "game/engine/game_state.h"
#include "game/frontend/data_folder.h"
#include "game/frontend/high_scores.h"
#include "platform/msgbox.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: highscore_entrant <data folder> <score> <name>\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    vindrel::DataFolder = argv[1];
    vindrel::game.Score = std::atoi(argv[2]);
    vindrel::game.CurrentLevel = 5;
    vindrel::game.CurrentStage = 2;
    const QString name = QString::fromLocal8Bit(argv[3]);
    platform::setInputBoxHandler([&](const platform::MsgBoxRequest&) { return name; });
    platform::setMsgBoxHandler([](const platform::MsgBoxRequest& r) {
        std::printf("message: %s\n", r.prompt.toLocal8Bit().constData());
        return static_cast<int>(platform::vbOK);
    });
    vindrel::CheckHighScore();
    std::fflush(stdout);
    return 0;
}
