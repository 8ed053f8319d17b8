/*
 * Runs one top-level help window, held by a guarded pointer, with a list of topic titles beside a
 * text browser. WinHelpA creates it on first use, loads the file, fills the list through
 * setDocument and picks a topic with showTopic. The window is placed next to the caller only when
 * it is new or hidden. Picking a row and clicking a link both go through showTopic. The list's
 * signals are blocked while the code changes its rows, so those changes do not call back into
 * showTopic.
 */
#include "help_viewer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>

namespace platform {

namespace {

constexpr int kViewerWidth = 600;
constexpr int kContentsWidth = 170;
constexpr int kViewerMinHeight = 440;
constexpr int kGap = 8;

// The QPointer turns null when the viewer is deleted; with WA_DeleteOnClose, closing does that, so
// the next call builds a fresh one.
QPointer<HelpViewer>& theViewer() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

}  // namespace

HelpViewer* HelpViewer::instance() {
    return theViewer().data();
}

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("helpViewer");
    auto* split = new QSplitter(this);
    contents_ = new QListWidget(split);
    browser_ = new QTextBrowser(split);
    // The browser follows no links itself: the anchorClicked handler maps "topic:n" hrefs, and any
    // other href gives 0 and does nothing.
    browser_->setOpenLinks(false);
    contents_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contents_->setWordWrap(true);
    // The contents pane keeps its width when the window is resized, and the browser takes the
    // rest.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({kContentsWidth, kViewerWidth - kContentsWidth});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows match topic indices because setDocument adds titles in document order.
        if (row >= 0 && row < static_cast<int>(doc_.topics.size()))
            showTopic(doc_.topics[row].context);
    });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (int context = help::contextOfHref(url.toString())) showTopic(context);
    });
}

void HelpViewer::setDocument(help::Document doc) {
    doc_ = std::move(doc);
    current_ = 0;
    setWindowTitle(doc_.title.isEmpty() ? QStringLiteral("Help") : doc_.title);
    // Blocked so that clear and addItem do not fire currentRowChanged and show a topic while the
    // document is being swapped.
    const QSignalBlocker block(contents_);
    contents_->clear();
    for (const help::Topic& t : doc_.topics) contents_->addItem(t.title);
}

bool HelpViewer::showTopic(int context) {
    const help::Topic* topic = help::findTopic(doc_, context);
    if (!topic) return false;
    current_ = context;
    browser_->setHtml(topic->html);
    const QSignalBlocker block(contents_);
    // The row is the topic's index, found from its address in the topics vector.
    contents_->setCurrentRow(static_cast<int>(topic - doc_.topics.data()));
    return true;
}

void HelpViewer::showMessage(const QString& text) {
    current_ = 0;
    browser_->setHtml("<p>" + text.toHtmlEscaped() + "</p>");
}

void HelpViewer::placeBeside(QWidget* beside) {
    QScreen* screen = beside ? beside->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The window frame, known once the window is shown.
    const QSize frame = frameGeometry().size() - geometry().size();
    int height = kViewerMinHeight;
    if (beside) height = std::max(height, beside->frameGeometry().height());
    // The outer height is capped at the screen's, then the frame is taken off to give the client
    // height. Example: a 500-pixel game frame, a 1000-pixel screen and a 30-pixel frame give 470.
    height = std::min(height, avail.height()) - frame.height();
    const int width = std::min(kViewerWidth, avail.width()) - frame.width();
    resize(width, height);
    const QSize outer = QSize(width, height) + frame;

    // move() places the frame's corner.
    if (beside) {
        const QRect game = beside->frameGeometry();
        const int left = game.right() + 1 + kGap;
        // Example: a game frame ending at x 799 puts left at 808; a 600-wide outer window fits if
        // the screen reaches 1408.
        if (left + outer.width() <= avail.right() + 1) {
            const int top =
                std::clamp(game.top(), avail.top(), avail.bottom() + 1 - outer.height());
            move(left, top);
            return;
        }
    }
    move(avail.left() + (avail.width() - outer.width()) / 2,
         avail.top() + (avail.height() - outer.height()) / 2);
}

int WinHelpA(QWidget* window, const std::string& helpFile, unsigned command, uintptr_t data) {
    if (command == HELP_QUIT) {
        // Returns 1 even when no viewer is open.
        if (HelpViewer* v = HelpViewer::instance()) v->close();
        return 1;
    }
    if (command != HELP_CONTEXT) return 0;

    HelpViewer* viewer = HelpViewer::instance();
    const bool fresh = viewer == nullptr;
    if (fresh) {
        viewer = new HelpViewer();
        theViewer() = viewer;
    }
    int result = 0;
    std::optional<help::Document> doc = help::loadHelp(helpFile);
    if (doc && !doc->topics.empty()) {
        viewer->setDocument(std::move(*doc));
        // Values beyond the int range become 0, which no topic has, so the first topic is shown.
        const int context = data <= static_cast<uintptr_t>(INT32_MAX) ? static_cast<int>(data) : 0;
        if (!viewer->showTopic(context)) viewer->showTopic(viewer->document().topics[0].context);
        result = 1;
    } else {
        // An empty document clears the list and sets the title back to "Help".
        viewer->setDocument({});
        viewer->showMessage(
            QString("The help file %1 could not be read.").arg(QString::fromStdString(helpFile)));
    }
    // An open, visible viewer keeps its place, so a window the user moved is not moved back.
    const bool place = fresh || !viewer->isVisible();
    viewer->show();
    if (place) viewer->placeBeside(window);
    viewer->raise();
    viewer->activateWindow();
    return result;
}

}  // namespace platform
