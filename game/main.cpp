#include <QApplication>

#include "game/engine/main_screen.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vindrel::sprite_form().load();
    vindrel::Main_Screen screen;
    screen.Form_Load();
    screen.show();
    return app.exec();
}
