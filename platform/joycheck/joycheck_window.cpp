/*
 * Shows joystick 0 live. A timer calls refresh every 50 ms, and refresh reads joystickState. When
 * the reported axis or button counts change, it rebuilds the grids of axis progress bars and
 * button labels; otherwise it only updates their values and colours. When no stick is connected,
 * the grids are emptied.
 */
#include "platform/joycheck/joycheck_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/joystick.h"

namespace platform {

namespace {
constexpr int kRefreshMs = 50;
constexpr int kButtonsPerRow = 8;
}  // namespace

JoyCheckWindow::JoyCheckWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Joystick"));
    auto* layout = new QVBoxLayout(this);
    nameLabel = new QLabel(this);
    layout->addWidget(nameLabel);
    auto* axesBox = new QGroupBox(QStringLiteral("Axes"), this);
    axesGrid = new QGridLayout(axesBox);
    layout->addWidget(axesBox);
    auto* buttonsBox = new QGroupBox(QStringLiteral("Buttons"), this);
    buttonsGrid = new QGridLayout(buttonsBox);
    layout->addWidget(buttonsBox);
    resize(360, 280);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &JoyCheckWindow::refresh);
    timer->start(kRefreshMs);
    // Called once here so the first frame shows the stick before the first timer tick.
    refresh();
}

void JoyCheckWindow::rebuild(int axes, int buttons) {
    for (QGridLayout* grid : {axesGrid, buttonsGrid}) {
        // takeAt(0) until null empties the grid; each item's widget is deleted along with the
        // item.
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    axisBars.clear();
    buttonLabels.clear();
    for (int a = 0; a < axes; ++a) {
        axesGrid->addWidget(new QLabel(QStringLiteral("Axis %1").arg(a + 1)), a, 0);
        auto* bar = new QProgressBar;
        // The same signed range that SDL reports for an axis, shown by "%v" as the raw value
        // rather than a percentage.
        bar->setRange(-32768, 32767);
        bar->setFormat(QStringLiteral("%v"));
        axesGrid->addWidget(bar, a, 1);
        axisBars.push_back(bar);
    }
    for (int b = 0; b < buttons; ++b) {
        auto* label = new QLabel(QString::number(b + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumSize(28, 24);
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        // Without this the label would not paint the Window colour that refresh sets.
        label->setAutoFillBackground(true);
        // Eight labels per row: button 10 (b = 9) goes to row 1, column 1.
        buttonsGrid->addWidget(label, b / kButtonsPerRow, b % kButtonsPerRow);
        buttonLabels.push_back(label);
    }
}

void JoyCheckWindow::refresh() {
    const JoystickState s = joystickState();
    if (!s.connected) {
        nameLabel->setText(QStringLiteral("No joystick is connected."));
        // Rebuilt only when widgets exist, so repeated ticks without a stick leave the layout
        // alone.
        if (!axisBars.empty() || !buttonLabels.empty()) rebuild(0, 0);
        return;
    }
    nameLabel->setText(QStringLiteral("Joystick: %1").arg(QString::fromStdString(s.name)));
    if (axisBars.size() != s.axes.size() || buttonLabels.size() != s.buttons.size())
        rebuild(static_cast<int>(s.axes.size()), static_cast<int>(s.buttons.size()));
    for (size_t a = 0; a < s.axes.size(); ++a) axisBars[a]->setValue(s.axes[a]);
    for (size_t b = 0; b < s.buttons.size(); ++b) {
        QLabel* label = buttonLabels[b];
        label->setFrameShadow(s.buttons[b] ? QFrame::Sunken : QFrame::Raised);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window,
                     s.buttons[b] ? QColor(0x30, 0xA0, 0x30) : palette().color(QPalette::Window));
        label->setPalette(pal);
    }
}

}  // namespace platform
