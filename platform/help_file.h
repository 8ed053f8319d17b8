#pragma once
// The help file format read by the help viewer: plain UTF-8 text.
//
//   @help Window Title          first line that is not blank or a comment
//   ; a comment line
//   @topic 1 Title of the topic   a topic and its context number (1 and up)
//   A paragraph runs over one or more lines
//   and ends at a blank line.
//   == A heading
//   - an item of a list; consecutive items make one list,
//     and an indented line continues the item (or paragraph) above it.
//
// Within text: **bold**, [[2]] a link to topic 2 showing its title, and
// [[2|some words]] a link showing those words.
//
// A damaged file never fails as a whole: what cannot be read is listed in
// `problems` and left out (a topic with a bad number, text before the first
// topic, a link to no topic, a second topic with the same number).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace platform::help {

struct Topic {
    int context = 0;
    QString title;
    QString html;  // the topic rendered for a text browser, title included
};

struct Document {
    QString title;
    std::vector<Topic> topics;  // in file order
    QStringList problems;       // one line each, with the line number
    // False when the text does not start like a help file.
    bool isHelpFile = false;
};

// Files larger than this are not help files of ours and are not read.
constexpr qint64 kMaxHelpFileBytes = 4 * 1024 * 1024;

Document parseHelp(const QByteArray& text);
// Nothing when the file cannot be read or is too large.
std::optional<Document> loadHelp(const std::string& path);

// The topic with that context number, or null.
const Topic* findTopic(const Document& doc, int context);

// The href of a link to a topic, and the context number of such an href
// (0 when it is not one).
QString topicHref(int context);
int contextOfHref(const QString& href);

}  // namespace platform::help
