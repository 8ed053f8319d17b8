// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to show a window (an application object and one empty top-level of
// the title window's size), built and linked as the game is.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(648, 488);
    window.show();
    return app.exec();
}
