#pragma once
// The help viewer that stands in for the Windows one: WinHelpA opens a help
// file of ours (see help_file.h) in a window of its own beside the program's
// window. The window is not modal; one viewer serves every call.

#include <QWidget>
#include <cstdint>
#include <string>

#include "help_file.h"

class QListWidget;
class QTextBrowser;

namespace platform {

constexpr unsigned HELP_CONTEXT = 0x0001;
constexpr unsigned HELP_QUIT = 0x0002;

// HELP_CONTEXT: shows the topic whose context number is `data` (the first
// topic when there is none), beside `window` (to its right when the screen
// has room there, else centred on the screen); nonzero when the file was
// read. A file that cannot be read opens the viewer with a line saying so
// and returns 0. HELP_QUIT closes the viewer. Other commands do nothing and
// return 0.
int WinHelpA(QWidget* window, const std::string& helpFile, unsigned command, uintptr_t data);

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // The open viewer, or null.
    static HelpViewer* instance();

    // The topic shown, 0 when none.
    int currentContext() const { return current_; }
    const help::Document& document() const { return doc_; }
    QTextBrowser* browser() const { return browser_; }
    QListWidget* contents() const { return contents_; }

    void setDocument(help::Document doc);
    // Shows the topic; false (and nothing changes) when there is none.
    bool showTopic(int context);
    // Shows a line in place of a topic.
    void showMessage(const QString& text);
    // Places the viewer to the right of `beside`, or centred on the screen.
    void placeBeside(QWidget* beside);

private:
    HelpViewer();
    friend int WinHelpA(QWidget*, const std::string&, unsigned, uintptr_t);

    help::Document doc_;
    QListWidget* contents_;
    QTextBrowser* browser_;
    int current_ = 0;
};

}  // namespace platform
