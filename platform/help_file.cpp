/*
 * Reads help text line by line. It skips ';' lines and requires an "@help" line first. It then
 * gathers each "@topic" block's lines, with their line numbers, into a RawTopic and records each
 * title by context number. After the whole file is read, renderTopic turns each topic's lines into
 * HTML blocks, and InlineRenderer converts the bold and link markup inside them, adding its
 * problems to the same Document. loadHelp reads a size-limited file before parsing, and the href
 * helpers let the viewer map clicked links back to topics.
 */
#include "help_file.h"

#include <map>

#include "files.h"

namespace platform::help {

namespace {

// A topic as gathered, with its body lines kept raw together with their 1-based line numbers for
// problem messages.
struct RawTopic {
    int context;
    QString title;
    std::vector<std::pair<int, QString>> lines;  // line number, text
};

// The context number of "@topic <n> <title>"; 0 when it is not a positive number.
int parseContext(const QString& word) {
    // Text such as "12a", an empty word, zero or a negative number all give 0, which no topic can
    // have.
    bool ok = false;
    const int n = word.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// Holds references to the title map and problem list owned by parseHelp, so it must not outlive
// them.
class InlineRenderer {
public:
    InlineRenderer(const std::map<int, QString>& titles, QStringList& problems)
        : titles_(titles), problems_(problems) {}

    QString render(const QString& s, int lineNo) {
        QString out;
        // The first "]]" at or after the last search: openings that never close
        // must not search the rest of the text again each (hours on a large file).
        int close = -2;  // not searched yet
        int i = 0;
        while (i < s.size()) {
            if (s.mid(i, 2) == "[[") {
                // The cached "]]" is reused while it still lies ahead. In "[[1]] and [[2]]", the
                // search at 0 finds 3; at 10 that is behind, so it searches again and finds 13. A
                // -1 stays -1, so every later "[[" is plain text.
                if (close != -1 && close < i + 2) close = s.indexOf("]]", i + 2);
                const int end = close;
                if (end >= 0) {
                    out += link(s.mid(i + 2, end - i - 2), lineNo);
                    i = end + 2;
                    continue;
                }
            } else if (s.mid(i, 2) == "**") {
                const int end = s.indexOf("**", i + 2);
                // The text between the markers must not be empty, so "****" stays literal
                // asterisks. The inside is rendered again, so links work within bold.
                if (end > i + 2) {
                    out += "<b>" + render(s.mid(i + 2, end - i - 2), lineNo) + "</b>";
                    i = end + 2;
                    continue;
                }
            }
            // Characters are escaped one at a time, so "<" in the text comes out as "&lt;".
            out += QString(s.at(i)).toHtmlEscaped();
            ++i;
        }
        return out;
    }

private:
    const std::map<int, QString>& titles_;
    QStringList& problems_;

    QString link(const QString& inner, int lineNo) {
        // "[[2|see here]]" links to topic 2 showing "see here"; "[[2]]" shows topic 2's title.
        const int bar = inner.indexOf('|');
        const QString target = (bar >= 0 ? inner.left(bar) : inner).trimmed();
        QString words = bar >= 0 ? inner.mid(bar + 1).trimmed() : QString();
        const int context = parseContext(target);
        auto it = titles_.find(context);
        // Context 0 is never a key, so a malformed target also lands here and is shown as escaped
        // plain text.
        if (it == titles_.end()) {
            problems_ << QString("line %1: link to no topic: %2").arg(lineNo).arg(target);
            return (words.isEmpty() ? inner : words).toHtmlEscaped();
        }
        if (words.isEmpty()) words = it->second;
        return QString("<a href=\"%1\">%2</a>").arg(topicHref(context), words.toHtmlEscaped());
    }
};

// Walks the lines while tracking the open block and the gathered text. flushText writes that text
// as <li> inside a list and as <p> otherwise, and close also ends the list.
QString renderTopic(const RawTopic& raw, InlineRenderer& inl) {
    QString html = "<h2>" + raw.title.toHtmlEscaped() + "</h2>\n";
    enum class Block { None, Paragraph, List };
    Block open = Block::None;
    QString text;  // the paragraph or list item being gathered
    int textLine = 0;

    auto flushText = [&] {
        if (text.isEmpty()) return;
        const QString body = inl.render(text, textLine);
        html += open == Block::List ? "<li>" + body + "</li>\n" : "<p>" + body + "</p>\n";
        text.clear();
    };
    auto close = [&] {
        flushText();
        if (open == Block::List) html += "</ul>\n";
        open = Block::None;
    };

    for (const auto& [lineNo, line] : raw.lines) {
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            close();
        } else if (t.startsWith("==")) {
            close();
            html += "<h3>" + inl.render(t.mid(2).trimmed(), lineNo) + "</h3>\n";
        } else if (t.startsWith("- ") && !line.at(0).isSpace()) {
            flushText();
            if (open != Block::List) {
                close();
                html += "<ul>\n";
                open = Block::List;
            }
            text = t.mid(2).trimmed();
            textLine = lineNo;
        } else if (line.at(0).isSpace() && !text.isEmpty()) {
            text += ' ' + t;  // continues the item or paragraph above
        } else {
            // An unindented line ends a list. Inside a paragraph it joins it, so adjacent lines
            // make one paragraph.
            if (open == Block::List) close();
            if (open == Block::None) {
                open = Block::Paragraph;
                textLine = lineNo;
            }
            text += text.isEmpty() ? t : ' ' + t;
        }
    }
    close();
    return html;
}

}  // namespace

QString topicHref(int context) {
    return QString("topic:%1").arg(context);
}

int contextOfHref(const QString& href) {
    if (!href.startsWith("topic:")) return 0;
    return parseContext(href.mid(6));
}

Document parseHelp(const QByteArray& bytes) {
    Document doc;
    const QStringList lines = QString::fromUtf8(bytes).split('\n');
    std::vector<RawTopic> raws;
    std::map<int, QString> titles;
    bool skipping = false;  // inside a topic that was refused
    bool straySeen = false;

    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        // Splitting on '\n' and dropping a trailing '\r' reads CRLF files too.
        if (line.endsWith('\r')) line.chop(1);
        // Comment lines are skipped everywhere: before the header, between topics and inside them.
        if (line.startsWith(';')) continue;
        if (!doc.isHelpFile) {
            if (line.trimmed().isEmpty()) continue;
            // The first real line decides: anything but "@help" ends parsing with one problem,
            // isHelpFile false and no topics.
            if (!line.startsWith("@help")) {
                doc.problems << QString("line %1: not a help file").arg(lineNo);
                return doc;
            }
            doc.isHelpFile = true;
            doc.title = line.mid(5).trimmed();
            continue;
        }
        // Checked before skipping, so a new topic line ends the skipping of a refused one.
        if (line.startsWith("@topic")) {
            const QString rest = line.mid(6).trimmed();
            const int space = rest.indexOf(' ');
            // "@topic 12 Getting started" gives 12 and "Getting started"; "@topic 12" alone is
            // titled "12".
            const int context = parseContext(space >= 0 ? rest.left(space) : rest);
            const QString title = space >= 0 ? rest.mid(space + 1).trimmed() : QString();
            if (context == 0) {
                doc.problems << QString("line %1: a topic needs a number from 1 up").arg(lineNo);
                skipping = true;
            } else if (titles.count(context)) {
                doc.problems << QString("line %1: topic %2 comes twice").arg(lineNo).arg(context);
                skipping = true;
            } else {
                raws.push_back({context, title.isEmpty() ? QString::number(context) : title, {}});
                titles[context] = raws.back().title;
                skipping = false;
            }
            continue;
        }
        if (skipping) continue;
        if (raws.empty()) {
            // Only the first stray line is reported.
            if (!line.trimmed().isEmpty() && !straySeen) {
                doc.problems << QString("line %1: text before the first topic").arg(lineNo);
                straySeen = true;
            }
            continue;
        }
        raws.back().lines.emplace_back(lineNo, line);
    }

    if (!doc.isHelpFile) {
        doc.problems << "not a help file: it is empty";
        return doc;
    }
    // Rendering waits until every title is known, so links to later topics resolve.
    InlineRenderer inl(titles, doc.problems);
    for (const RawTopic& raw : raws)
        doc.topics.push_back({raw.context, raw.title, renderTopic(raw, inl)});
    return doc;
}

std::optional<Document> loadHelp(const std::string& path) {
    // Never waits on a pipe or device of that name: it is no help file.
    const ReadResult read = readFileBounded(path, static_cast<size_t>(kMaxHelpFileBytes));
    // A file longer than the limit is refused rather than parsed in part.
    if (read.status != ReadStatus::Ok || read.longer) return std::nullopt;
    return parseHelp(QByteArray(reinterpret_cast<const char*>(read.bytes.data()),
                                static_cast<qsizetype>(read.bytes.size())));
}

const Topic* findTopic(const Document& doc, int context) {
    for (const Topic& t : doc.topics)
        if (t.context == context) return &t;
    return nullptr;
}

}  // namespace platform::help
